/*
 * Builds the JSON report from the inside out: notes go into frame objects, frames into groups,
 * groups into the one outer object. A frame holds only the offset of its record, so the records
 * are first indexed by offset, and frames with the same offset show the same record.
 */
#include "cli/def_report.h"

#include "cli/json_text.h"

#include <map>
#include <vector>

namespace spritel::cli {

namespace {

std::string notesArray(const DefRecordInfo& record)
{
    std::vector<std::string> notes;
    for (const auto& note : recordNoteTexts(record.notes, record.header.format))
        notes.push_back(jsonString(note));
    return jsonInlineArray(notes);
}

std::string frameObject(const FrameNameField& name, std::uint32_t offset, const DefRecordInfo& record)
{
    const FrameHeader& h = record.header;
    // A text given to jsonField() must already be JSON, hence jsonNameString() for the name, while
    // numbers go in as they are.
    return jsonObject({jsonField("name", jsonNameString(name)), jsonField("offset", offset), jsonField("format", h.format),
                       jsonField("fullWidth", h.fullWidth), jsonField("fullHeight", h.fullHeight),
                       jsonField("width", h.width), jsonField("height", h.height), jsonField("leftMargin", h.leftMargin),
                       jsonField("topMargin", h.topMargin), jsonField("dataSize", h.dataSize),
                       jsonField("notes", notesArray(record))});
}

} // namespace

std::string defReportJson(const DefOutline& info, const std::string& name)
{
    // The pointers lead into `info.records`, which outlives this map.
    std::map<std::uint32_t, const DefRecordInfo*> records;
    for (const auto& record : info.records)
        records[record.offset] = &record;

    std::vector<std::string> groups;
    for (const auto& group : info.groups) {
        std::vector<std::string> frames;
        // `names` and `offsets` run in parallel, one entry each per frame. An offset without a
        // record makes at() throw std::out_of_range.
        for (std::size_t f = 0; f < group.names.size(); ++f)
            frames.push_back(frameObject(group.names[f], group.offsets[f], *records.at(group.offsets[f])));
        groups.push_back(jsonObject({jsonField("number", group.number), jsonField("frames", jsonArray(frames, "    "))}));
    }
    return jsonBlock({jsonField("file", jsonString(name)), jsonField("fileSize", info.fileSize),
                      jsonField("typeCode", info.typeCode), jsonField("width", info.width),
                      jsonField("height", info.height), jsonField("frameRecords", info.records.size()),
                      jsonField("groups", jsonArray(groups, "  "))})
        + "\n";
}

} // namespace spritel::cli
