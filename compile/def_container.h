#pragma once

#include "core/bitmap.h"
#include "core/bytes.h"
#include "core/group_names.h"
#include "encode/def_layout.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace spritel {

// One group block: its number and the names of its frames. Groups own consecutive frames.
struct DefGroupBlock {
    std::uint32_t number = 0;
    std::vector<FrameNameField> names;
};

// Where a DEF file's bytes go while it is made: the frame records one after another, and the
// header and group blocks, whose size is known from the start, written over the region reserved
// for them at the end.
class DefSink {
public:
    virtual ~DefSink() = default;
    virtual void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
    // Bytes written before.
    virtual void readAt(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
};

// The whole DEF file in memory, in pieces of a few MiB: it grows without being moved.
class MemoryDefSink final : public DefSink {
public:
    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
    void readAt(std::uint64_t offset, std::span<std::uint8_t> into) override;
    // The file's bytes in order.
    const std::vector<Bytes>& pieces() const { return pieces_; }
    Bytes joined() const;

private:
    std::vector<Bytes> pieces_; // each kPieceSize long but the last
};

// The DEF file: header with the palette (as red, green, blue), the group blocks with the start
// of every frame, then the frame records back to back, written front to back as the records come
// and the front last. Records must number as many as the groups' names. With `shareIdentical`,
// records that are byte for byte the same as an earlier one are not written again and every frame
// that has one points at the first copy (found by a hash of each record, then compared with the
// bytes written). A file whose offsets would pass 2^32 - 1, or with more groups or frames in a
// group than the DEF limits of core/limits.h, is an Error: the limits before anything is written.
class DefWriter {
public:
    DefWriter(DefSink& sink, std::uint32_t typeCode, std::int32_t width, std::int32_t height, const Palette& palette,
              const std::vector<DefGroupBlock>& groups, bool shareIdentical);

    // The next frame's record, in list order.
    void addRecord(std::span<const std::uint8_t> record);
    // Writes the header and group blocks; returns the file's size.
    std::uint64_t finish();

private:
    struct Written {
        std::uint64_t start = 0;
        std::uint64_t size = 0;
    };
    bool sameAsWritten(const Written& earlier, std::span<const std::uint8_t> record);

    DefSink& sink_;
    Bytes front_;                          // header and group blocks, offsets filled in by finish()
    std::vector<std::size_t> offsetFields_; // where each frame's offset goes in front_
    std::vector<std::uint32_t> starts_;    // each frame's record start
    std::uint64_t position_ = 0;           // where the next record starts
    bool shareIdentical_ = false;
    std::unordered_multimap<std::size_t, Written> byHash_;
    Bytes compared_;
};

// The DEF file of `records` in memory (DefWriter's layout and errors).
Bytes assembleDef(std::uint32_t typeCode, std::int32_t width, std::int32_t height, const Palette& palette,
                  const std::vector<DefGroupBlock>& groups, const std::vector<Bytes>& records,
                  bool shareIdentical = false);

} // namespace spritel
