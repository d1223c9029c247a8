/*
 * Builds format 1 and format 3 records from a box, with options for the ways another encoder may
 * differ. Pixels are first cut into segments by row or by block, layOut then places these parts
 * and works out their table entries, and table, data and trailing bytes form the payload that
 * makeFrameRecord joins to a header. Entries count from the start of the table, so the table's
 * size must be known before the parts are placed.
 */
#include "tests/decode/other_encoders.h"

#include "encode/frame_record.h"
#include "encode/segment_codes.h"

#include <algorithm>
#include <map>
#include <vector>

namespace spritel::test {

namespace {

using namespace segment;

FrameHeader headerOf(const Bitmap& box, std::uint32_t format, std::size_t dataSize)
{
    FrameHeader header;
    header.dataSize = static_cast<std::uint32_t>(dataSize);
    header.format = format;
    header.fullWidth = header.width = static_cast<std::uint32_t>(box.width);
    header.fullHeight = header.height = static_cast<std::uint32_t>(box.height);
    return header;
}

// One row's segments: runs of one index below 8 cut at `longestRun`, other stretches in
// literals cut at `longestLiteral` (every pixel in literals with literalsForAll).
Bytes rowSegments(std::span<const std::uint8_t> row, const OtherRowSegments& how)
{
    Bytes out;
    for (std::size_t x = 0; x < row.size();) {
        const bool run = !how.literalsForAll && row[x] < kRowRunIndexLimit;
        std::size_t length = 1;
        const std::size_t longest = run ? how.longestRun : how.longestLiteral;
        // The first pixel settles the kind: a run goes on while its index repeats, a literal until
        // a run index comes up or, with literalsForAll, up to the limit or the row's end.
        while (x + length < row.size() && length < longest
               && (run ? row[x + length] == row[x] : how.literalsForAll || row[x + length] >= kRowRunIndexLimit))
            ++length;
        out.push_back(run ? row[x] : kRowLiteralCode);
        // One byte holds lengths 1 to 256 as 0 to 255, so longestRun and longestLiteral must not
        // be over 256.
        out.push_back(static_cast<std::uint8_t>(length - 1));
        if (!run)
            out.insert(out.end(), row.begin() + static_cast<std::ptrdiff_t>(x),
                       row.begin() + static_cast<std::ptrdiff_t>(x + length));
        x += length;
    }
    return out;
}

// Reads kBlockPixels pixels from the pointer, so the caller has to fill up a narrower block first.
Bytes blockSegments(const std::uint8_t* pixels, const OtherBlockSegments& how)
{
    Bytes out;
    for (int x = 0; x < kBlockPixels;) {
        const bool run = !how.literalsForAll && pixels[x] < kBlockLiteralKind;
        int length = 1;
        while (x + length < kBlockPixels && length < how.longestSegment
               && (run ? pixels[x + length] == pixels[x] : how.literalsForAll || pixels[x + length] >= kBlockLiteralKind))
            ++length;
        out.push_back(blockCode(run ? pixels[x] : kBlockLiteralKind, length));
        if (!run)
            out.insert(out.end(), pixels + x, pixels + x + length);
        x += length;
    }
    return out;
}

// The parts' data laid out after a table of `entrySize`-byte entries, one per part and
// `extraEntries` more; identical parts share data when asked. Returns the entries and the data.
struct Layout {
    std::vector<std::size_t> entries;
    Bytes data;
};

Layout layOut(const std::vector<Bytes>& parts, std::size_t tableSize, bool share, bool lastFirst)
{
    Layout layout;
    layout.entries.resize(parts.size());
    // Keyed by a part's encoded bytes, so parts share data only when those bytes are equal.
    std::map<Bytes, std::size_t> placed;
    for (std::size_t n = 0; n < parts.size(); ++n) {
        // Only the order of the data turns round; entry i still belongs to part i.
        const std::size_t i = lastFirst ? parts.size() - 1 - n : n;
        if (share) {
            if (const auto found = placed.find(parts[i]); found != placed.end()) {
                layout.entries[i] = found->second;
                continue;
            }
        }
        layout.entries[i] = tableSize + layout.data.size();
        placed.emplace(parts[i], layout.entries[i]);
        appendBytes(layout.data, parts[i]);
    }
    return layout;
}

} // namespace

Bytes encodeRowSegmentsOtherwise(const Bitmap& box, const OtherRowSegments& how)
{
    std::vector<Bytes> rows;
    for (std::int32_t y = 0; y < box.height; ++y)
        rows.push_back(rowSegments(box.row(y), how));
    const std::size_t tableSize = 4 * rows.size();
    Layout layout = layOut(rows, tableSize, how.shareIdenticalRows, how.rowsLastFirst);
    // Added after the layout, so no entry points at these bytes, yet they count in the data size.
    appendBytes(layout.data, how.trailing);

    Bytes payload;
    for (const std::size_t entry : layout.entries)
        appendU32(payload, static_cast<std::uint32_t>(entry));
    appendBytes(payload, layout.data);
    return makeFrameRecord(headerOf(box, 1, payload.size()), payload);
}

Bytes encodeBlockSegmentsOtherwise(const Bitmap& box, const OtherBlockSegments& how)
{
    std::vector<Bytes> blocks;
    for (std::int32_t y = 0; y < box.height; ++y)
        for (std::int32_t x = 0; x < box.width; x += kBlockPixels) {
            std::uint8_t pixels[kBlockPixels] = {};
            for (int i = 0; i < kBlockPixels; ++i)
                pixels[i] = x + i < box.width ? box.at(x + i, y) : how.padding;
            blocks.push_back(blockSegments(pixels, how));
        }
    // One entry more than there are blocks, for the end mark. Entries are 16 bits, so table and
    // data together must stay within 65535 bytes.
    const std::size_t tableSize = 2 * (blocks.size() + 1);
    Layout layout = layOut(blocks, tableSize, how.shareIdenticalBlocks, false);
    // Taken before the trailing bytes are added, so that the last entry can be set to where the
    // blocks end.
    const std::size_t blocksEnd = tableSize + layout.data.size();
    appendBytes(layout.data, how.trailing);

    Bytes payload;
    for (const std::size_t entry : layout.entries)
        appendU16(payload, static_cast<std::uint16_t>(entry));
    appendU16(payload, static_cast<std::uint16_t>(how.lastEntryAtBlocksEnd ? blocksEnd : tableSize + layout.data.size()));
    appendBytes(payload, layout.data);
    return makeFrameRecord(headerOf(box, 3, payload.size()), payload);
}

} // namespace spritel::test
