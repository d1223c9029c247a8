/*
 * Builds the text listing that goes with a DEF extracted as pictures only. It walks the groups and
 * their entries in stored order, finds each entry's picture and record header by its offset, and
 * appends one line per frame to a string. Nothing is written to disk here.
 */
#include "extract/def_listing.h"

#include "core/ascii_text.h"
#include "core/printable_text.h"

#include <cstdio>

namespace spritel {

namespace {

std::string hexCode(std::uint32_t value)
{
    // The longest result, "0xFFFFFFFF" with its closing zero byte, takes 11 of the 16 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

} // namespace

std::string defListing(const DefOutline& def, const std::string& defName, const std::string& reason,
                       const std::map<std::uint32_t, ListedPicture>& pictures)
{
    std::string text = terminalText(defName) + ": its frames as pictures, without a project";
    text += reason.empty() ? "\n" : " (" + reason + ")\n";
    text += "type code " + hexCode(def.typeCode) + ", size " + std::to_string(def.width) + " x "
            + std::to_string(def.height) + ", " + counted(def.groups.size(), "group", "groups") + "\n";
    // Not reset per group: after a first group of 3 entries, the second starts at frame 4.
    std::size_t frame = 0;
    for (std::size_t g = 0; g < def.groups.size(); ++g) {
        const DefGroupInfo& group = def.groups[g];
        text += "\ngroup " + std::to_string(group.number) + " (position " + std::to_string(g + 1) + "): "
                + counted(group.offsets.size(), "frame", "frames") + "\n";
        for (std::size_t e = 0; e < group.offsets.size(); ++e) {
            const std::uint32_t offset = group.offsets[e];
            // at() throws for an offset the map lacks, so the caller must supply a picture for
            // every offset the groups list.
            const ListedPicture& picture = pictures.at(offset);
            const FrameHeader& h = recordAt(def, offset)->header;
            // The canvas origin is the box's place less its margin: a box at picture column 0 with
            // left margin -3 puts canvas column 0 at picture column 3.
            text += "  frame " + std::to_string(++frame) + "  '" + frameNameText(group.names[e]) + "'  "
                    + terminalText(picture.file) + "  record at byte " + std::to_string(offset) + "  format "
                    + std::to_string(h.format) + "  full " + std::to_string(h.fullWidth) + " x "
                    + std::to_string(h.fullHeight) + "  box " + std::to_string(h.width) + " x "
                    + std::to_string(h.height) + "  margins " + std::to_string(h.leftMargin) + ", "
                    + std::to_string(h.topMargin) + "  canvas origin in the picture "
                    + std::to_string(picture.placement.boxLeft - h.leftMargin) + ", "
                    + std::to_string(picture.placement.boxTop - h.topMargin) + "\n";
        }
    }
    return text;
}

} // namespace spritel
