/*
 * Writes a comparison as one JSON object. Optional values go through pairOrNull(), which gives
 * null or an "a" and "b" pair, and the lists of palette entries, groups and frames become arrays
 * that are empty when nothing differs. Every helper returns finished JSON text, which the next
 * level puts in unchanged.
 */
#include "cli/diff_report.h"

#include "cli/json_text.h"
#include "cli/report_text.h"

namespace spritel::cli {

namespace {

std::string boxObject(const FrameBox& box)
{
    return jsonObject({jsonField("width", box.width), jsonField("height", box.height), jsonField("leftMargin", box.left),
                       jsonField("topMargin", box.top)});
}

// {"a": A, "b": B} with each value written by `write`, or null where the values do not differ.
template <typename T, typename Write>
std::string pairOrNull(const std::optional<Differing<T>>& values, Write write)
{
    // An unset optional means that the files agree here, so null stands for "no difference", not
    // for a missing value.
    if (!values)
        return "null";
    return jsonObject({jsonField("a", write(values->a)), jsonField("b", write(values->b))});
}

// Shorthand for plain numbers; the lambda hands jsonNumber() the value in its own type T.
template <typename T>
std::string pairOrNull(const std::optional<Differing<T>>& values)
{
    return pairOrNull(values, [](const T& v) { return jsonNumber(v); });
}

} // namespace

std::string diffReportJson(const DefComparison& c, const std::string& nameA, const std::string& nameB)
{
    std::vector<std::string> palette, groups, frames;
    for (const auto& entry : c.palette)
        palette.push_back(jsonObject({jsonField("index", entry.index), jsonField("a", jsonString(colourText(entry.colours.a))),
                                      jsonField("b", jsonString(colourText(entry.colours.b)))}));
    const auto count = [](std::size_t v) { return jsonNumber(v); };
    // Groups and frames are counted from 0 in the comparison and from 1 in the report, so group 0
    // is printed as 1. Palette indices and pixel positions are printed unshifted, from 0.
    for (const auto& group : c.groups)
        groups.push_back(jsonObject({jsonField("group", group.group + 1), jsonField("number", pairOrNull(group.number)),
                                     jsonField("frames", pairOrNull(group.frameCount, count))}));
    for (const auto& frame : c.frames) {
        // A frame can be listed for its name, format or box alone. Its pixel count is then 0 and
        // there is no first position to give, so "first" is null rather than a misleading 0, 0.
        const std::string first = frame.differingPixels == 0
            ? "null"
            : jsonObject({jsonField("x", frame.firstX), jsonField("y", frame.firstY)});
        frames.push_back(jsonObject(
            {jsonField("group", frame.group + 1), jsonField("frame", frame.frame + 1),
             jsonField("name", pairOrNull(frame.name, jsonNameString)), jsonField("format", pairOrNull(frame.format)),
             jsonField("box", pairOrNull(frame.box, boxObject)),
             jsonField("pixels", jsonObject({jsonField("count", frame.differingPixels), jsonField("first", first)}))}));
    }
    // "same" comes from the comparison itself and is written as a bare true or false, without
    // quotes.
    return jsonBlock({jsonField("a", jsonString(nameA)), jsonField("b", jsonString(nameB)),
                      jsonField("same", c.same() ? "true" : "false"), jsonField("typeCode", pairOrNull(c.typeCode)),
                      jsonField("width", pairOrNull(c.width)), jsonField("height", pairOrNull(c.height)),
                      jsonField("palette", jsonArray(palette, "  ")),
                      jsonField("groupCount", pairOrNull(c.groupCount, count)),
                      jsonField("groups", jsonArray(groups, "  ")), jsonField("frames", jsonArray(frames, "  "))})
        + "\n";
}

} // namespace spritel::cli
