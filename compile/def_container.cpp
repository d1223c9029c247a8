/*
 * Builds the bytes of a DEF file and hands them to a sink. DefWriter's constructor makes the
 * header and group blocks with zeros for the frame offsets and writes them at the start of the
 * sink; addRecord() appends records behind them in the order of the groups' names, and finish()
 * fills in the offsets and writes the same region again. A file is complete only once finish() has
 * returned. MemoryDefSink keeps the bytes in fixed-size pieces, and assembleDef() runs the whole
 * sequence on it.
 */
#include "compile/def_container.h"

#include "core/error.h"
#include "core/limits.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string_view>

namespace spritel {

namespace {

// 4 MiB, 4194304 bytes. Offset / size picks the piece and offset % size the place in it, so each
// piece but the last must be exactly this long.
constexpr std::size_t kPieceSize = std::size_t{4} << 20;

} // namespace

// Splits the bytes at piece boundaries: 10 bytes at offset 4194300 put 4 at the end of piece 0 and
// 6 at the start of piece 1.
void MemoryDefSink::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const auto index = static_cast<std::size_t>(offset / kPieceSize);
        const auto at = static_cast<std::size_t>(offset % kPieceSize);
        while (pieces_.size() <= index) {
            if (!pieces_.empty())
                pieces_.back().resize(kPieceSize); // a gap reads zero
            pieces_.emplace_back();
        }
        // Taken only after the loop above: emplace_back() may move the pieces' Bytes objects and
        // would leave an earlier reference dangling.
        Bytes& piece = pieces_[index];
        const std::size_t count = std::min(bytes.size(), kPieceSize - at);
        // A piece grows as the DEF does, doubling up to its full size: a DEF of a few KiB takes
        // a few KiB, not a whole piece.
        if (const std::size_t needed = at + count; piece.capacity() < needed)
            piece.reserve(std::min(kPieceSize, std::max(needed, 2 * piece.capacity())));
        // How many bytes replace existing ones; the rest are appended. In a piece of 100 bytes, 50
        // bytes written at 80 give over = 20, and the other 30 grow the piece to 130.
        const std::size_t over = std::min(count, piece.size() > at ? piece.size() - at : 0);
        if (piece.size() < at)
            piece.resize(at);
        std::copy_n(bytes.begin(), over, piece.begin() + static_cast<std::ptrdiff_t>(at));
        piece.insert(piece.end(), bytes.begin() + static_cast<std::ptrdiff_t>(over),
                     bytes.begin() + static_cast<std::ptrdiff_t>(count));
        bytes = bytes.subspan(count);
        offset += count;
    }
}

// The range must lie within bytes already written, since copy_n() relies on each piece reaching
// that far. DefWriter keeps to this by reading back only records it has written.
void MemoryDefSink::readAt(std::uint64_t offset, std::span<std::uint8_t> into)
{
    while (!into.empty()) {
        const Bytes& piece = pieces_.at(static_cast<std::size_t>(offset / kPieceSize));
        const auto at = static_cast<std::size_t>(offset % kPieceSize);
        const std::size_t count = std::min(into.size(), kPieceSize - at);
        std::copy_n(piece.begin() + static_cast<std::ptrdiff_t>(at), count, into.begin());
        into = into.subspan(count);
        offset += count;
    }
}

Bytes MemoryDefSink::joined() const
{
    Bytes all;
    std::size_t size = 0;
    for (const auto& piece : pieces_)
        size += piece.size();
    all.reserve(size);
    for (const auto& piece : pieces_)
        appendBytes(all, piece);
    return all;
}

DefWriter::DefWriter(DefSink& sink, std::uint32_t typeCode, std::int32_t width, std::int32_t height,
                     const Palette& palette, const std::vector<DefGroupBlock>& groups, bool shareIdentical)
    : sink_(sink), shareIdentical_(shareIdentical)
{
    // Nothing is written that the DEF reader would refuse.
    if (groups.size() > kMaxDefGroups)
        throw Error("the DEF file would hold " + std::to_string(groups.size()) + " groups; a DEF file may hold at most "
                    + std::to_string(kMaxDefGroups));
    std::size_t frames = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].names.size() > kMaxDefFramesPerGroup)
            throw Error("group " + std::to_string(g + 1) + " would hold " + std::to_string(groups[g].names.size())
                        + " frames; a group may hold at most " + std::to_string(kMaxDefFramesPerGroup));
        frames += groups[g].names.size();
    }

    // Records start right behind the front, so the frames of all groups must be counted first. If
    // front_ outgrew this size, finish() would overwrite the first record.
    position_ = defDataStart(groups.size(), frames);
    front_.reserve(static_cast<std::size_t>(position_));
    offsetFields_.reserve(frames);
    starts_.reserve(frames);
    appendU32(front_, typeCode);
    appendI32(front_, width);
    appendI32(front_, height);
    appendU32(front_, static_cast<std::uint32_t>(groups.size()));
    for (const auto& e : palette) {
        front_.push_back(e.red);
        front_.push_back(e.green);
        front_.push_back(e.blue);
    }
    for (const auto& group : groups) {
        appendU32(front_, group.number);
        appendU32(front_, static_cast<std::uint32_t>(group.names.size()));
        appendU32(front_, 0);
        appendU32(front_, 0);
        for (const auto& name : group.names) {
            appendBytes(front_, name);
            front_.push_back(0);
        }
        for (std::size_t i = 0; i < group.names.size(); ++i) {
            // Remembers the field's place in front_. The list runs on across groups, so its index
            // is the frame's number: groups of 2 and 3 names take indexes 0-1 and 2-4.
            offsetFields_.push_back(front_.size());
            appendU32(front_, 0);
        }
    }
    // The front's place, filled in by finish().
    sink_.writeAt(0, front_);
}

bool DefWriter::sameAsWritten(const Written& earlier, std::span<const std::uint8_t> record)
{
    // An equal hash does not prove equal bytes. The size is compared first because it spares
    // reading the record back from the sink.
    if (earlier.size != record.size())
        return false;
    compared_.resize(record.size());
    sink_.readAt(earlier.start, compared_);
    return std::equal(record.begin(), record.end(), compared_.begin());
}

void DefWriter::addRecord(std::span<const std::uint8_t> record)
{
    // The number of records so far is this frame's 0-based index, shared ones included, because
    // they also get an entry in starts_.
    const std::size_t frame = starts_.size();
    if (frame == offsetFields_.size())
        throw Error("internal: group blocks name " + std::to_string(offsetFields_.size()) + " frames but more records were encoded");
    std::size_t hash = 0;
    if (shareIdentical_) {
        hash = std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
        const auto [first, last] = byHash_.equal_range(hash);
        for (auto candidate = first; candidate != last; ++candidate)
            if (sameAsWritten(candidate->second, record)) {
                // The cast loses nothing: a start enters byHash_ only after passing the 32-bit
                // check below. A shared record takes no room, so position_ stays as it is.
                starts_.push_back(static_cast<std::uint32_t>(candidate->second.start));
                return;
            }
    }
    // Only the start has to fit in 32 bits. A record starting at 4294967295 is still accepted,
    // though its bytes run past that point.
    if (position_ > std::numeric_limits<std::uint32_t>::max())
        throw Error("the DEF file would be larger than 4 GiB: frame " + std::to_string(frame + 1)
                    + " would start past the last position a DEF file can address");
    if (shareIdentical_)
        byHash_.emplace(hash, Written{position_, record.size()});
    starts_.push_back(static_cast<std::uint32_t>(position_));
    sink_.writeAt(position_, record);
    position_ += record.size();
}

std::uint64_t DefWriter::finish()
{
    if (starts_.size() != offsetFields_.size())
        throw Error("internal: group blocks name " + std::to_string(offsetFields_.size()) + " frames but "
                    + std::to_string(starts_.size()) + " records were encoded");
    // Stores each start with its lowest byte first: 0x00012345 becomes 45 23 01 00.
    for (std::size_t f = 0; f < starts_.size(); ++f)
        for (std::size_t i = 0; i < 4; ++i)
            front_[offsetFields_[f] + i] = static_cast<std::uint8_t>(starts_[f] >> (8 * i));
    // front_ still has the length it had in the constructor, so this replaces the reserved region
    // and touches no record.
    sink_.writeAt(0, front_);
    return position_;
}

// Too many records fail in addRecord(), too few in finish(); either way the caller gets an Error
// and no bytes.
Bytes assembleDef(std::uint32_t typeCode, std::int32_t width, std::int32_t height, const Palette& palette,
                  const std::vector<DefGroupBlock>& groups, const std::vector<Bytes>& records, bool shareIdentical)
{
    MemoryDefSink sink;
    DefWriter writer(sink, typeCode, width, height, palette, groups, shareIdentical);
    for (const auto& record : records)
        writer.addRecord(record);
    writer.finish();
    return sink.joined();
}

} // namespace spritel
