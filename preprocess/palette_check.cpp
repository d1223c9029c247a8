#include "preprocess/palette_check.h"

#include "core/error.h"
#include "core/file_io.h"

#include <cstdint>

namespace spritel {

namespace {

std::uint32_t paletteSumOf(const std::filesystem::path& base, const std::string& entry)
{
    const std::filesystem::path path = pathFromText(entry);
    return paletteSum(readBitmapInfo(path.is_absolute() ? path : base / path).palette);
}

} // namespace

std::uint32_t paletteSum(const Palette& palette)
{
    std::uint32_t sum = 0;
    for (const PaletteEntry& entry : palette)
        sum += entry.blue + entry.green + entry.red + entry.reserved;
    return sum;
}

bool reportPaletteMismatches(const FrameList& list, const std::filesystem::path& entryBase,
                     const std::function<void(const std::string&)>& report)
{
    if (list.empty())
        throw Error("palette check: the frame list is empty");
    if (list[0].isSeparator())
        throw Error("palette check: the frame list starts with a separator entry, so there is no first palette to compare with");

    const std::int64_t reference = paletteSumOf(entryBase, list[0].text);
    bool reported = false;
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i].isSeparator())
            continue;
        const std::int64_t difference = paletteSumOf(entryBase, list[i].text) - reference;
        constexpr std::int64_t tolerance = kPaletteTolerance;
        if (difference > tolerance || difference < -tolerance) {
            report("Wrong palette in " + std::to_string(i + 1) + " Frame");
            reported = true;
        }
    }
    return reported;
}

} // namespace spritel
