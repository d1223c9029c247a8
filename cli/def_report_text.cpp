/*
 * Writes the readable report: a summary line for the file, then each group's heading with its
 * frames and their notes. Records are indexed by offset first, because a frame refers to its
 * record only that way and several frames may share one.
 */
#include "cli/def_report.h"

#include "cli/report_text.h"
#include "core/ascii_text.h"

#include <map>

namespace spritel::cli {

namespace {

// Longer text is returned whole, never cut. The test also keeps the unsigned subtraction from
// wrapping round: "12345" at width 8 gets 3 blanks, a text of 10 characters none.
std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// The padding lines up the columns for names up to 18 characters and offsets up to 8 digits;
// longer ones push the rest of their line to the right.
std::string frameLine(const std::string& name, std::uint32_t offset, const DefRecordInfo& record)
{
    const FrameHeader& h = record.header;
    return "  " + padded(name, 18) + " offset " + padded(std::to_string(offset), 8) + " format "
        + std::to_string(h.format) + "  full " + std::to_string(h.fullWidth) + " x " + std::to_string(h.fullHeight)
        + "  box " + std::to_string(h.width) + " x " + std::to_string(h.height) + "  margins "
        + std::to_string(h.leftMargin) + ", " + std::to_string(h.topMargin) + "  data "
        + std::to_string(h.dataSize) + " bytes\n";
}

// What the record does otherwise than our encoders, a line each under its frame's line.
std::string noteLines(const DefRecordInfo& record)
{
    std::string text;
    for (const auto& note : recordNoteTexts(record.notes, record.header.format))
        text += "    note: " + note + "\n";
    return text;
}

} // namespace

std::string defReportText(const DefOutline& info, const std::string& name)
{
    std::map<std::uint32_t, const DefRecordInfo*> records;
    for (const auto& record : info.records)
        records[record.offset] = &record;

    // The last number counts the records, not the frames listed below, so it can be smaller than
    // the groups' frame counts added up.
    std::string text = name + ": " + counted(info.fileSize, "byte", "bytes") + ", type code " + hexCode(info.typeCode)
        + ", canvas " + std::to_string(info.width) + " x " + std::to_string(info.height) + ", "
        + counted(info.groups.size(), "group", "groups") + ", "
        + counted(info.records.size(), "frame record", "frame records") + "\n";
    for (std::size_t g = 0; g < info.groups.size(); ++g) {
        const auto& group = info.groups[g];
        // By its number, as `preview --group` takes it; its place in the file after it.
        text += "group " + std::to_string(group.number) + " (position " + std::to_string(g + 1) + "): "
            + counted(group.names.size(), "frame", "frames") + "\n";
        for (std::size_t f = 0; f < group.names.size(); ++f) {
            // Throws std::out_of_range for an offset that has no record in the outline.
            const DefRecordInfo& record = *records.at(group.offsets[f]);
            text += frameLine(frameNameText(group.names[f]), group.offsets[f], record) + noteLines(record);
        }
    }
    return text;
}

} // namespace spritel::cli
