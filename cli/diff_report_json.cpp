#include "cli/diff_report.h"

#include "cli/json_text.h"

#include <cstdio>

namespace spritel::cli {

namespace {

std::string field(const char* key, const std::string& value) { return std::string("\"") + key + "\": " + value; }

std::string number(std::int64_t value) { return std::to_string(value); }
std::string number(std::uint64_t value) { return std::to_string(value); }
std::string number(std::uint32_t value) { return std::to_string(value); }
std::string number(std::int32_t value) { return std::to_string(value); }

std::string colour(const std::array<std::uint8_t, 3>& rgb)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\"#%02X%02X%02X\"", rgb[0], rgb[1], rgb[2]);
    return buffer;
}

std::string boxObject(const FrameBox& box)
{
    return "{" + field("width", number(box.width)) + ", " + field("height", number(box.height)) + ", "
        + field("leftMargin", number(box.left)) + ", " + field("topMargin", number(box.top)) + "}";
}

// {"a": A, "b": B} with each value written by `write`, or null where the values do not differ.
template <typename T, typename Write>
std::string pairOrNull(const std::optional<Differing<T>>& values, Write write)
{
    if (!values)
        return "null";
    return "{" + field("a", write(values->a)) + ", " + field("b", write(values->b)) + "}";
}

template <typename T>
std::string pairOrNull(const std::optional<Differing<T>>& values)
{
    return pairOrNull(values, [](const T& v) { return number(v); });
}

std::string list(const std::vector<std::string>& items, const std::string& indent)
{
    if (items.empty())
        return "[]";
    std::string json = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        json += (i == 0 ? "\n" : ",\n") + indent + "  " + items[i];
    return json + "\n" + indent + "]";
}

} // namespace

std::string diffReportJson(const DefComparison& c, const std::string& nameA, const std::string& nameB)
{
    std::vector<std::string> palette, groups, frames;
    for (const auto& entry : c.palette)
        palette.push_back("{" + field("index", number(std::uint64_t{entry.index})) + ", " + field("a", colour(entry.colours.a))
                          + ", " + field("b", colour(entry.colours.b)) + "}");
    const auto count = [](std::size_t v) { return number(std::uint64_t{v}); };
    for (const auto& group : c.groups)
        groups.push_back("{" + field("group", count(group.group + 1)) + ", " + field("number", pairOrNull(group.number))
                         + ", " + field("frames", pairOrNull(group.frameCount, count)) + "}");
    for (const auto& frame : c.frames) {
        const std::string first = frame.differingPixels == 0
            ? "null"
            : "{" + field("x", number(frame.firstX)) + ", " + field("y", number(frame.firstY)) + "}";
        frames.push_back("{" + field("group", count(frame.group + 1)) + ", " + field("frame", count(frame.frame + 1))
                         + ", " + field("name", pairOrNull(frame.name, jsonNameString)) + ", "
                         + field("format", pairOrNull(frame.format)) + ", " + field("box", pairOrNull(frame.box, boxObject))
                         + ", " + field("pixels", "{" + field("count", number(frame.differingPixels)) + ", "
                                                      + field("first", first) + "}")
                         + "}");
    }
    return "{\n  " + field("a", jsonString(nameA)) + ",\n  " + field("b", jsonString(nameB)) + ",\n  "
        + field("same", c.same() ? "true" : "false") + ",\n  " + field("typeCode", pairOrNull(c.typeCode)) + ",\n  "
        + field("width", pairOrNull(c.width)) + ",\n  " + field("height", pairOrNull(c.height)) + ",\n  "
        + field("palette", list(palette, "  ")) + ",\n  " + field("groupCount", pairOrNull(c.groupCount, count))
        + ",\n  " + field("groups", list(groups, "  ")) + ",\n  " + field("frames", list(frames, "  ")) + "\n}\n";
}

} // namespace spritel::cli
