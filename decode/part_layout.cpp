#include "decode/payload_decoding.h"

#include <algorithm>
#include <numeric>

namespace spritel::detail {

std::size_t partStart(const RecordView& record, std::uint32_t entry, std::size_t entryAt, std::size_t tableEnd,
                      std::size_t dataEnd, const std::string& entryName)
{
    const std::string fault = entryName + " is " + std::to_string(entry) + ", ";
    if (entry > dataEnd - kFrameHeaderSize)
        record.fail(fault + "past the end of the data", entryAt);
    if (kFrameHeaderSize + std::size_t{entry} < tableEnd)
        record.fail(fault + "inside the table, which ends at " + std::to_string(tableEnd - kFrameHeaderSize), entryAt);
    return kFrameHeaderSize + entry;
}

void notePartLayout(const std::vector<PartSpan>& spans, std::size_t dataStart, std::size_t dataEnd, RecordNotes& notes)
{
    // Table positions ordered by where their data start; equal starts keep table order.
    std::vector<std::size_t> order(spans.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // std::sort with the position as tie-break: stable_sort's temporary buffer trips the
    // address sanitizer of the libstdc++ we build with.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return spans[a].start != spans[b].start ? spans[a].start < spans[b].start : a < b;
    });

    std::size_t reached = dataStart;         // bytes before this are used by a part (or the table)
    std::size_t lastFirstUse = 0;            // table position of the previous distinct start
    bool anyStart = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const PartSpan& span = spans[order[i]];
        const bool newStart = i == 0 || span.start != spans[order[i - 1]].start;
        if (newStart) {
            // Ours writes each part's data after the previous one's: a distinct start first used
            // by an earlier table position than the previous start's is out of order.
            if (anyStart && order[i] < lastFirstUse)
                notes.add(RecordNote::OtherOrder);
            lastFirstUse = order[i];
            anyStart = true;
        }
        if (span.start < reached && span.end > span.start && i > 0)
            notes.add(RecordNote::SharedData);
        if (span.start > reached)
            notes.add(RecordNote::UnreachedBytes);
        reached = std::max(reached, span.end);
    }
    if (reached < dataEnd)
        notes.add(RecordNote::UnreachedBytes);
}

} // namespace spritel::detail
