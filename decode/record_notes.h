#pragma once

// What a decoded frame record does otherwise than our own encoders, though its meaning is plain.
// The reader takes such records; `inspect` shows these notes so that a file's oddities are seen.

#include <cstdint>
#include <string>
#include <vector>

namespace spritel {

enum class RecordNote : std::uint16_t {
    SharedData = 1u << 0,       // several rows (blocks) decoded from the same bytes
    OtherOrder = 1u << 1,       // the rows' (blocks') data stand in another order than the table
    UnreachedBytes = 1u << 2,   // payload bytes no row (block) reaches: gaps or bytes after the last
    LowIndexLiteral = 1u << 3,  // a literal carries an index that ours writes as a run
    LongRun = 1u << 4,          // a row-segment run of 255 or 256 pixels
    LongLiteral = 1u << 5,      // a row-segment literal of 256 pixels
    SplitSegments = 1u << 6,    // two segments of one kind side by side where ours has one
    LastEntry = 1u << 7,        // the block table's last entry is not where the data ends
    PaddingPixels = 1u << 8,    // block columns past the width hold other indices than 0
};

// A set of notes, empty for every record our encoders write.
struct RecordNotes {
    std::uint16_t bits = 0;

    void add(RecordNote note) { bits |= static_cast<std::uint16_t>(note); }
    bool has(RecordNote note) const { return (bits & static_cast<std::uint16_t>(note)) != 0; }
    bool empty() const { return bits == 0; }
    bool operator==(const RecordNotes&) const = default;
};

// The notes as short texts, in a fixed order, worded for the record's format ("rows share data"
// for format 1, "blocks share data" for format 3).
std::vector<std::string> recordNoteTexts(RecordNotes notes, std::uint32_t format);

} // namespace spritel
