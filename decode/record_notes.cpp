/*
 * Turns a set of note bits into readable texts by going through one fixed table.
 */
#include "decode/record_notes.h"

#include <array>
#include <utility>

namespace spritel {

std::vector<std::string> recordNoteTexts(RecordNotes notes, std::uint32_t format)
{
    // Any format other than 3 gets the row wording.
    const std::string parts = format == 3 ? "blocks" : "rows";
    const std::string part = format == 3 ? "block" : "row";
    // The table's order is the order of the output, and a note without an entry here would be
    // dropped silently.
    const std::array<std::pair<RecordNote, std::string>, 9> texts{{
        {RecordNote::SharedData, parts + " share data"},
        {RecordNote::OtherOrder, parts + " stand in another order than the table"},
        {RecordNote::UnreachedBytes, "bytes no " + part + " reaches"},
        {RecordNote::LowIndexLiteral, "literal holds low indices"},
        {RecordNote::LongRun, "run longer than 254 pixels"},
        {RecordNote::LongLiteral, "literal longer than 255 pixels"},
        {RecordNote::SplitSegments, "adjacent segments of one kind"},
        {RecordNote::LastEntry, "last table entry is not the data's end"},
        {RecordNote::PaddingPixels, "pixels past the width are not index 0"},
    }};
    std::vector<std::string> out;
    // Bits 0 and 8 set with format 3 give "blocks share data", then "pixels past the width are not
    // index 0"; an empty set gives an empty list.
    for (const auto& [note, text] : texts)
        if (notes.has(note))
            out.push_back(text);
    return out;
}

} // namespace spritel
