#include "cli/def_report.h"

#include "cli/json_text.h"

#include <map>

namespace spritel::cli {

namespace {

std::string quoted(const std::string& text) { return jsonString(text); }

std::string field(const char* key, const std::string& value) { return std::string("\"") + key + "\": " + value; }

template <typename Number>
std::string field(const char* key, Number value)
{
    return field(key, std::to_string(value));
}

std::string notesArray(const DefRecordInfo& record)
{
    std::string json = "[";
    for (const auto& note : recordNoteTexts(record.notes, record.header.format))
        json += (json.size() > 1 ? ", " : "") + quoted(note);
    return json + "]";
}

std::string frameObject(const FrameNameField& name, std::uint32_t offset, const DefRecordInfo& record)
{
    const FrameHeader& h = record.header;
    return "{" + field("name", jsonNameString(name)) + ", " + field("offset", offset) + ", " + field("format", h.format) + ", "
        + field("fullWidth", h.fullWidth) + ", " + field("fullHeight", h.fullHeight) + ", " + field("width", h.width)
        + ", " + field("height", h.height) + ", " + field("leftMargin", h.leftMargin) + ", "
        + field("topMargin", h.topMargin) + ", " + field("dataSize", h.dataSize) + ", "
        + field("notes", notesArray(record)) + "}";
}

} // namespace

std::string defReportJson(const DefOutline& info, const std::string& name)
{
    std::map<std::uint32_t, const DefRecordInfo*> records;
    for (const auto& record : info.records)
        records[record.offset] = &record;

    std::string json = "{\n  " + field("file", quoted(name)) + ",\n  " + field("fileSize", info.fileSize) + ",\n  "
        + field("typeCode", info.typeCode) + ",\n  " + field("width", info.width) + ",\n  "
        + field("height", info.height) + ",\n  " + field("frameRecords", info.records.size()) + ",\n  \"groups\": [";
    for (std::size_t g = 0; g < info.groups.size(); ++g) {
        const auto& group = info.groups[g];
        json += g == 0 ? "\n" : ",\n";
        json += "    {" + field("number", group.number) + ", \"frames\": [";
        for (std::size_t f = 0; f < group.names.size(); ++f) {
            json += f == 0 ? "\n" : ",\n";
            json += "      " + frameObject(group.names[f], group.offsets[f],
                                          *records.at(group.offsets[f]));
        }
        json += group.names.empty() ? "]}" : "\n    ]}";
    }
    json += info.groups.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return json;
}

} // namespace spritel::cli
