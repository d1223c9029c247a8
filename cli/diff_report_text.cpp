/*
 * Turns a finished DEF comparison into plain text, with the a value before each slash and the b
 * value after it. The lines run from the header values through the palette and the groups to the
 * frames. Nothing is compared here: a line appears when the comparison filled in the matching
 * member, and an empty member adds nothing.
 */
#include "cli/diff_report.h"

#include "cli/report_text.h"

#include <algorithm>

namespace spritel::cli {

namespace {

template <typename T>
std::string pair(const Differing<T>& values)
{
    return std::to_string(values.a) + " / " + std::to_string(values.b);
}

std::string boxText(const FrameBox& box)
{
    return std::to_string(box.width) + " x " + std::to_string(box.height) + " at " + std::to_string(box.left) + ", "
        + std::to_string(box.top);
}

// Groups and frames are counted from 0 in the comparison but from 1 in the text: group 0, frame 2
// reads "group 1, frame 3: ".
std::string framePart(const FrameComparison& frame)
{
    return "group " + std::to_string(frame.group + 1) + ", frame " + std::to_string(frame.frame + 1) + ": ";
}

// The palette entries that differ, the first few with their colours.
constexpr std::size_t kPaletteEntriesShown = 8;

} // namespace

std::string diffReportText(const DefComparison& c)
{
    // Equal files get a word of their own here, since the parts below add text only for
    // differences.
    if (c.same())
        return "same\n";
    std::string text;
    if (c.typeCode)
        text += "type code: " + hexCode(c.typeCode->a) + " / " + hexCode(c.typeCode->b) + "\n";
    if (c.width || c.height) {
        text += "canvas: " + std::to_string(c.width ? c.width->a : 0) + " x " + std::to_string(c.height ? c.height->a : 0)
            + " / " + std::to_string(c.width ? c.width->b : 0) + " x " + std::to_string(c.height ? c.height->b : 0)
            + "\n";
    }
    if (!c.palette.empty()) {
        const std::size_t n = c.palette.size();
        text += "palette: " + std::to_string(n) + (n == 1 ? " entry differs:" : " entries differ:");
        // The count in front is the full one, while the list stops at kPaletteEntriesShown: 10
        // differing entries print 8 and then ", ...", and exactly 8 print without the dots.
        for (std::size_t i = 0; i < std::min(n, kPaletteEntriesShown); ++i) {
            const PaletteEntryDifference& entry = c.palette[i];
            text += std::string(i == 0 ? " " : ", ") + std::to_string(entry.index) + " " + colourText(entry.colours.a)
                + " / " + colourText(entry.colours.b);
        }
        text += n > kPaletteEntriesShown ? ", ...\n" : "\n";
    }
    if (c.groupCount)
        text += "groups: " + pair(*c.groupCount) + "\n";
    for (const auto& group : c.groups) {
        const std::string part = "group " + std::to_string(group.group + 1) + ": ";
        if (group.number)
            text += part + "number " + pair(*group.number) + "\n";
        if (group.frameCount)
            text += part + pair(*group.frameCount) + " frames\n";
    }
    for (const auto& frame : c.frames) {
        const std::string part = framePart(frame);
        if (frame.name)
            text += part + "name " + frameNameText(frame.name->a) + " / " + frameNameText(frame.name->b) + "\n";
        if (frame.format)
            text += part + "format " + pair(*frame.format) + "\n";
        if (frame.box)
            text += part + "box " + boxText(frame.box->a) + " / " + boxText(frame.box->b) + "\n";
        // This is a plain count, not an optional, so 0 stands for no line. The coordinates are
        // printed as they are, without the 1 added to group and frame.
        if (frame.differingPixels > 0)
            text += part + std::to_string(frame.differingPixels)
                + (frame.differingPixels == 1 ? " pixel differs" : " pixels differ") + ", first at "
                + std::to_string(frame.firstX) + ", " + std::to_string(frame.firstY) + "\n";
    }
    return text;
}

} // namespace spritel::cli
