/*
 * Compares the palettes of a frame list with that of its first indexed frame and words each
 * departure for the user. A frame is judged in two stages: farOff decides by the chosen rule
 * whether it is reported at all, and only then are its entries compared one by one to fill in the
 * details. The build's check goes through the same search with the sum rule, so a palette can have
 * other colours and still pass there.
 */
#include "preprocess/palette_check.h"

#include "core/error.h"
#include "core/file_io.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>

namespace spritel {

namespace {

// Leaves the reserved byte out although paletteSum counts it, so a palette can fail the sum rule
// without one differing colour.
bool sameColour(const PaletteEntry& a, const PaletteEntry& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

std::string hexColour(const PaletteEntry& entry)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", entry.red, entry.green, entry.blue);
    return text;
}

bool farOff(const Palette& palette, const Palette& reference, PaletteRule rule)
{
    if (rule == PaletteRule::ExactColours) {
        for (std::size_t i = 0; i < palette.size(); ++i)
            if (!sameColour(palette[i], reference[i]))
                return true;
        return false;
    }
    // Signed 64-bit, because subtracting the unsigned sums would wrap when the reference is
    // larger. Sums of 5000 and 6024 differ by exactly 1024 and pass; 6025 is reported.
    const std::int64_t difference = std::int64_t{paletteSum(palette)} - std::int64_t{paletteSum(reference)};
    constexpr std::int64_t tolerance = kPaletteTolerance;
    return difference > tolerance || difference < -tolerance;
}

} // namespace

std::uint32_t paletteSum(const Palette& palette)
{
    std::uint32_t sum = 0;
    for (const PaletteEntry& entry : palette)
        sum += entry.blue + entry.green + entry.red + entry.reserved;
    return sum;
}

std::vector<PaletteMismatch> findPaletteMismatches(const FrameList& list, const std::filesystem::path& entryBase,
                                                   PaletteRule rule)
{
    if (list.empty())
        throw Error("palette check: the frame list is empty");
    // Refused even though the loop below skips separators further down the list.
    if (list[0].isSeparator())
        throw Error("palette check: the frame list starts with a separator entry, so there is no first palette to compare with");

    // True-colour frames have no palette of their own: they are mapped onto the project's.
    std::optional<Palette> reference;
    std::vector<PaletteMismatch> mismatches;
    std::map<std::string, BitmapInfo> infoOf; // a frame listed again is read once
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].isSeparator())
            continue;
        PaletteMismatch mismatch{i + 1, list[i].text, frameSource(entryBase, list[i].text), {}, 0};
        auto known = infoOf.find(list[i].text);
        // Keyed by the entry's text. A repeated frame reuses the palette read earlier but still
        // gets a mismatch of its own, with its own position.
        if (known == infoOf.end())
            known = infoOf.emplace(list[i].text, readFrameInfo(mismatch.source)).first;
        const BitmapInfo& info = known->second;
        if (!info.indexed)
            continue;
        // The first indexed frame becomes the reference, which need not be entry 1; with no
        // indexed frame at all the result is empty.
        if (!reference) {
            reference = info.palette;
            continue;
        }
        if (!farOff(info.palette, *reference, rule))
            continue;
        for (std::size_t index = 0; index < info.palette.size(); ++index) {
            if (sameColour(info.palette[index], (*reference)[index]))
                continue;
            // The list stops at the cap while the count below goes on, which lets the message say
            // how many were left out.
            if (mismatch.differences.size() < kListedPaletteDifferences)
                mismatch.differences.push_back({index, (*reference)[index], info.palette[index]});
            ++mismatch.differenceCount;
        }
        mismatches.push_back(std::move(mismatch));
    }
    return mismatches;
}

std::vector<PaletteMismatch> paletteCheckStops(const Project& project)
{
    if (!project.settings.paletteCheck)
        return {};
    return findPaletteMismatches(project.frames, project.folder, PaletteRule::SumTolerance);
}

std::string paletteMismatchText(const PaletteMismatch& mismatch)
{
    std::string text = mismatch.source.name() + " (entry " + std::to_string(mismatch.position)
                       + "): another palette than the first frame's";
    // Reached under the sum rule: reserved bytes of 5 instead of 0 in all 256 entries shift the
    // sum by 1280, past the tolerance, with equal colours.
    if (mismatch.differenceCount == 0)
        return text + " (only the bytes after the colours differ)";
    text += ":";
    for (std::size_t i = 0; i < mismatch.differences.size(); ++i) {
        const auto& d = mismatch.differences[i];
        text += (i == 0 ? " colour " : ", colour ") + std::to_string(d.index) + " is " + hexColour(d.found)
                + " instead of " + hexColour(d.expected);
    }
    // With 10 differing entries, four are spelled out and the text ends in "and 6 more".
    if (mismatch.differenceCount > mismatch.differences.size())
        text += " and " + std::to_string(mismatch.differenceCount - mismatch.differences.size()) + " more";
    return text;
}

} // namespace spritel
