#include "cli/def_report.h"

#include <cstdio>
#include <map>

namespace spritel::cli {

namespace {

// A JSON string literal; our texts are ASCII apart from what frameNameText() already escaped,
// and a file name may hold UTF-8, which JSON takes as it is.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string field(const char* key, const std::string& value) { return std::string("\"") + key + "\": " + value; }

template <typename Number>
std::string field(const char* key, Number value)
{
    return field(key, std::to_string(value));
}

std::string frameObject(const std::string& name, std::uint32_t offset, const FrameHeader& h)
{
    return "{" + field("name", quoted(name)) + ", " + field("offset", offset) + ", " + field("format", h.format) + ", "
        + field("fullWidth", h.fullWidth) + ", " + field("fullHeight", h.fullHeight) + ", " + field("width", h.width)
        + ", " + field("height", h.height) + ", " + field("leftMargin", h.leftMargin) + ", "
        + field("topMargin", h.topMargin) + ", " + field("dataSize", h.dataSize) + "}";
}

} // namespace

std::string defReportJson(const DefOutline& info, const std::string& name)
{
    std::map<std::uint32_t, const FrameHeader*> records;
    for (const auto& record : info.records)
        records[record.offset] = &record.header;

    std::string json = "{\n  " + field("file", quoted(name)) + ",\n  " + field("fileSize", info.fileSize) + ",\n  "
        + field("typeCode", info.typeCode) + ",\n  " + field("width", info.width) + ",\n  "
        + field("height", info.height) + ",\n  " + field("frameRecords", info.records.size()) + ",\n  \"groups\": [";
    for (std::size_t g = 0; g < info.groups.size(); ++g) {
        const auto& group = info.groups[g];
        json += g == 0 ? "\n" : ",\n";
        json += "    {" + field("number", group.number) + ", \"frames\": [";
        for (std::size_t f = 0; f < group.names.size(); ++f) {
            json += f == 0 ? "\n" : ",\n";
            json += "      " + frameObject(frameNameText(group.names[f]), group.offsets[f],
                                          *records.at(group.offsets[f]));
        }
        json += group.names.empty() ? "]}" : "\n    ]}";
    }
    json += info.groups.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return json;
}

} // namespace spritel::cli
