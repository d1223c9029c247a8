/*
 * Turns the differences compareDefs finds between two DEF files into readable lines on a
 * RoundTripOutcome. Differences in structure and pixels go to losses; a changed frame name goes to
 * unlistedNames instead, so names alone do not make keepsPictures false. Lines are appended, and
 * whatever the outcome already held stays.
 */
#include "tests/support/round_trip_comparison.h"

#include "core/group_names.h"
#include "decode/def_comparison.h"
#include "decode/def_reader.h"

#include <algorithm>
#include <cstdio>

namespace spritel::test {

namespace {

// Takes the bytes before the first zero, or the whole field when it holds no zero, since a full
// field has no terminator.
std::string storedName(const FrameNameField& field)
{
    return std::string(field.begin(), std::find(field.begin(), field.end(), std::uint8_t{0}));
}

std::string hex(std::uint32_t value)
{
    // The longest text, "0x" with eight digits and the terminator, takes 11 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string boxText(const FrameBox& box)
{
    return std::to_string(box.width) + "x" + std::to_string(box.height) + " at " + std::to_string(box.left) + ","
           + std::to_string(box.top);
}

} // namespace

void compareRebuild(const std::filesystem::path& original, const std::filesystem::path& rebuilt,
                    const std::vector<std::string>& changedNames, RoundTripOutcome& outcome)
{
    // The original is `a` and the rebuild `b`, which is why every message below reads from a to b.
    DefRecordReader a(original);
    DefRecordReader b(rebuilt);
    const DefComparison c = compareDefs(a, b);
    auto& losses = outcome.losses;
    if (c.typeCode)
        losses.push_back("type code " + hex(c.typeCode->a) + " became " + hex(c.typeCode->b));
    // Either dimension differing prints both, so the message gives whole sizes.
    if (c.width || c.height)
        losses.push_back("DEF size " + std::to_string(a.outline().width) + "x" + std::to_string(a.outline().height)
                         + " became " + std::to_string(b.outline().width) + "x" + std::to_string(b.outline().height));
    if (!c.palette.empty())
        losses.push_back(std::to_string(c.palette.size()) + " palette entries differ, the first at index "
                         + std::to_string(c.palette.front().index));
    if (c.groupCount)
        losses.push_back(std::to_string(c.groupCount->a) + " groups became " + std::to_string(c.groupCount->b));
    for (const auto& group : c.groups) {
        // Positions count from 0 in the comparison and from 1 in the text: index 0 reads "group
        // 1". The group's own number is a separate value, reported unshifted.
        const std::string where = "group " + std::to_string(group.group + 1) + ": ";
        if (group.number)
            losses.push_back(where + "number " + std::to_string(group.number->a) + " became "
                             + std::to_string(group.number->b));
        if (group.frameCount)
            losses.push_back(where + std::to_string(group.frameCount->a) + " frames became "
                             + std::to_string(group.frameCount->b));
    }
    for (const auto& frame : c.frames) {
        const std::string where
            = "group " + std::to_string(frame.group + 1) + " frame " + std::to_string(frame.frame + 1) + ": ";
        if (frame.format)
            losses.push_back(where + "format " + std::to_string(frame.format->a) + " became "
                             + std::to_string(frame.format->b));
        if (frame.box)
            losses.push_back(where + "box " + boxText(frame.box->a) + " became " + boxText(frame.box->b));
        if (frame.differingPixels > 0)
            losses.push_back(where + std::to_string(frame.differingPixels) + " pixels differ, the first at "
                             + std::to_string(frame.firstX) + "," + std::to_string(frame.firstY));
        if (frame.name) {
            // The lookup uses the original's name, so `changedNames` must hold names as they were
            // before extraction, spelled exactly. A listed name is accepted whatever it became.
            const std::string before = storedName(frame.name->a);
            if (std::find(changedNames.begin(), changedNames.end(), before) == changedNames.end())
                outcome.unlistedNames.push_back(where + "'" + frameNameText(frame.name->a) + "' became '"
                                                + frameNameText(frame.name->b) + "'");
        }
    }
}

} // namespace spritel::test
