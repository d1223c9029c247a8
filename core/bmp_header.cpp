/*
 * Turns the first bytes of a BMP file into a checked BmpHeader without looking at the pixels.
 * parseBmpHeader runs a one-shot HeaderReader, whose steps share the info header size, the header
 * kind and the result being filled in. The kind comes first because it decides field offsets,
 * palette entry size and what a compression value means; coding and bit count are then validated
 * before the masks and palette that depend on them. bmpHeadersEnd lets a caller work out how many
 * bytes to load for this.
 */
#include "core/bmp_header.h"

#include "core/error.h"
#include "core/limits.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <limits>

namespace spritel {

namespace {

// Info header sizes. 12 is the core header of the first OS/2 bitmaps; OS/2 2.x headers run from
// 16 to 64 bytes and end wherever their writer stopped; Windows writes 40 (plain), 52 and 56
// (with masks), 108 (V4) and 124 (V5). A 40-, 52- or 56-byte header is read as a Windows one.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kMinOs2HeaderSize = 16;
constexpr std::uint32_t kMaxOs2HeaderSize = 64;
constexpr std::uint32_t kWindowsHeaderSize = 40;
constexpr std::uint32_t kRgbMasksHeaderSize = 52;
constexpr std::uint32_t kRgbaMasksHeaderSize = 56;

// Compression values. OS/2 2.x gives 3 and 4 other meanings (Huffman 1D, RLE24) than Windows.
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kJpeg = 4;
constexpr std::uint32_t kPng = 5;
constexpr std::uint32_t kAlphaBitFields = 6;

// Bytes a mask block after a 40-byte header may take: red, green, blue and alpha.
constexpr std::uint64_t kMaxMaskBytes = 16;

// Selects the field layout, the meaning of the compression value and the palette entry size (3
// bytes for core, 4 for the others).
enum class HeaderKind { core, os2, windows };

std::string hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// Serves a single read() call. It keeps a view of the file and a reference to the name, so both
// must outlive it.
class HeaderReader {
public:
    HeaderReader(std::span<const std::uint8_t> file, const std::string& name) : file_(file), name_(name) {}

    BmpHeader read()
    {
        if (file_.size() < 2 || file_[0] != 'B' || file_[1] != 'M')
            throw fail("not a BMP file (no \"BM\" signature)");
        // The 4 extra bytes are the info header's own size, which is read next and decides
        // everything after it.
        if (file_.size() < kBmpFileHeaderSize + 4)
            throw fail("BMP header is cut short");
        infoSize_ = readU32(file_, kBmpFileHeaderSize);
        kind_ = headerKind();
        // Added in 64 bits so that a declared size near 2^32 cannot wrap round and pass. From here
        // on, fixed offsets inside the info header can be read without further checks.
        if (kBmpFileHeaderSize + static_cast<std::uint64_t>(infoSize_) > file_.size())
            throw fail("BMP header is cut short");

        std::int64_t width = 0;
        std::int64_t rawHeight = 0;
        std::uint32_t compression = kUncompressed;
        std::uint32_t colorsUsed = 0;
        if (kind_ == HeaderKind::core) {
            // Core sizes are unsigned 16-bit, so these rows cannot be top-down; compression and
            // colour count keep their zero defaults.
            width = readU16(file_, 18);
            rawHeight = readU16(file_, 20);
            header_.bitCount = readU16(file_, 24);
        } else {
            // Even the shortest header that gets here, 16 bytes, ends at file offset 30, just
            // after the bit count. Later fields may be absent and go through field().
            width = readI32(file_, 18);
            rawHeight = readI32(file_, 22);
            header_.bitCount = readU16(file_, 28);
            compression = field(30);
            colorsUsed = field(46);
        }
        header_.pixelOffset = readU32(file_, 10);

        // Must precede the checks below: it sets the coding that the negative-height test looks
        // at, and it limits the bit count to the values readPalette can shift by.
        readCoding(compression);
        if (width < 1)
            throw fail("invalid width " + std::to_string(width));
        // -2^31 is refused because its absolute value does not fit the 32-bit height stored below.
        if (rawHeight == 0 || rawHeight == std::numeric_limits<std::int32_t>::min())
            throw fail("invalid height " + std::to_string(rawHeight));
        if (rawHeight < 0 && (header_.coding == BmpCoding::rle8 || header_.coding == BmpCoding::rle4))
            throw fail("RLE-compressed bitmap with a negative height (" + std::to_string(rawHeight)
                       + "): run-length rows are always stored bottom-up");
        const std::int64_t height = rawHeight < 0 ? -rawHeight : rawHeight;
        // Before anything of the declared size is read or allocated.
        checkPictureSize(width, height, name_);
        header_.info.width = static_cast<std::int32_t>(width);
        header_.info.height = static_cast<std::int32_t>(height);
        header_.info.topDown = rawHeight < 0;
        header_.info.indexed = header_.bitCount <= 8;

        // The default masks that readCoding sets for uncompressed 16- and 32-bit pixels pass
        // through here too, and stay as they are.
        if (header_.coding == BmpCoding::masked)
            readMasks(compression);
        if (header_.info.indexed)
            readPalette(colorsUsed);
        return header_;
    }

private:
    // Builds the error without throwing it; callers write "throw fail(...)", which lets the
    // compiler see that the path ends there.
    Error fail(const std::string& what) const { return Error(name_ + ": " + what); }

    // The Windows sizes 40, 52 and 56 lie inside the OS/2 range of 16 to 64, so they are tested
    // first. For example, 64 is OS/2, 108 is Windows, and 14 matches nothing and is refused.
    HeaderKind headerKind() const
    {
        if (infoSize_ == kCoreHeaderSize)
            return HeaderKind::core;
        if (infoSize_ == kWindowsHeaderSize || infoSize_ == kRgbMasksHeaderSize || infoSize_ == kRgbaMasksHeaderSize
            || infoSize_ > kMaxOs2HeaderSize)
            return HeaderKind::windows;
        if (infoSize_ >= kMinOs2HeaderSize)
            return HeaderKind::os2;
        throw fail("unsupported BMP header (info header of " + std::to_string(infoSize_)
                   + " bytes; 12, 16 to 64, or 40 and more expected)");
    }

    // A 32-bit field of the info header at file offset `at`; zero when the header ends before it
    // (OS/2 2.x headers may stop after any field).
    std::uint32_t field(std::size_t at) const
    {
        // A 16-byte header ends at offset 30, so field(30) gives 0, which reads as uncompressed; a
        // 40-byte one ends at 54 and does hold the colour count at 46.
        return at + 4 <= kBmpFileHeaderSize + infoSize_ ? readU32(file_, at) : 0;
    }

    // Settles how pixels are stored from compression and bit count together, and refuses every
    // pair that has no decoder. Uncompressed 16- and 32-bit pixels get their default masks here;
    // bit-field masks are left for readMasks.
    void readCoding(std::uint32_t compression)
    {
        const std::uint16_t bits = header_.bitCount;
        const std::string bitsText = std::to_string(bits) + " bits per pixel";
        // Has to come before the switch, where 3 and 4 carry their Windows meanings.
        if (kind_ == HeaderKind::os2 && (compression == 3 || compression == 4))
            throw fail(std::string("OS/2 ") + (compression == 3 ? "Huffman" : "RLE24") + "-compressed bitmap (compression "
                       + std::to_string(compression) + "), which Spritel does not read; save it as a plain BMP or a PNG");
        // After this test, values above 2 reach the switch for Windows headers alone.
        if (kind_ != HeaderKind::windows && compression > kRle4)
            throw fail("compression " + std::to_string(compression) + ", which Spritel does not read");
        switch (compression) {
        case kUncompressed:
            if (bits == 1 || bits == 4 || bits == 8 || bits == 24) {
                header_.coding = BmpCoding::plain;
            } else if (bits == 16) {
                header_.coding = BmpCoding::masked;
                // Five bits per channel; the top bit belongs to no mask, and the zero alpha mask
                // makes the pixels opaque.
                header_.masks = {0x7C00, 0x03E0, 0x001F, 0};
            } else if (bits == 32) {
                // The 4th byte is alpha unless it is zero throughout (core/bmp_reader.h).
                header_.coding = BmpCoding::masked;
                header_.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
            } else {
                throw fail(bitsText + "; Spritel reads BMPs of 1, 4, 8, 16, 24 and 32 bits per pixel");
            }
            return;
        case kRle8:
        case kRle4: {
            const bool rle8 = compression == kRle8;
            if (bits != (rle8 ? 8 : 4))
                throw fail(std::string(rle8 ? "RLE8" : "RLE4") + " compression with " + bitsText + "; it needs "
                           + (rle8 ? "8" : "4"));
            header_.coding = rle8 ? BmpCoding::rle8 : BmpCoding::rle4;
            return;
        }
        case kBitFields:
        case kAlphaBitFields:
            if (bits != 16 && bits != 32)
                throw fail("bit-field masks with " + bitsText + "; they need 16 or 32");
            header_.coding = BmpCoding::masked;
            return;
        case kJpeg:
        case kPng:
            throw fail(std::string("holds a ") + (compression == kJpeg ? "JPEG" : "PNG") + " picture (compression "
                       + std::to_string(compression)
                       + "), which Spritel does not read inside a BMP; save it as a plain BMP or a PNG");
        default:
            throw fail("compression " + std::to_string(compression) + ", which Spritel does not read");
        }
    }

    // Fetches bit-field masks from the file, then checks all four, so that a channel can later be
    // extracted with one shift and scaled by its largest value.
    void readMasks(std::uint32_t compression)
    {
        if (compression == kBitFields || compression == kAlphaBitFields) {
            // A 52-byte header ends at offset 66, so field(66) yields no alpha mask; a 56-byte one
            // ends at 70 and supplies it.
            if (infoSize_ >= kRgbMasksHeaderSize) {
                // The masks are part of the header; from 56 bytes on it has an alpha mask too.
                header_.masks = {readU32(file_, 54), readU32(file_, 58), readU32(file_, 62), field(66)};
            } else {
                // A 40-byte header: three masks follow it, four with BI_ALPHABITFIELDS.
                const std::size_t count = compression == kAlphaBitFields ? 4 : 3;
                // 14 + 40 = 54 here, as 40 is the one Windows header size below 52.
                const std::size_t at = kBmpFileHeaderSize + infoSize_;
                if (at + 4 * count > file_.size())
                    throw fail("bit-field masks are cut short");
                header_.masks = {readU32(file_, at), readU32(file_, at + 4), readU32(file_, at + 8),
                                 count == 4 ? readU32(file_, at + 12) : 0};
            }
        }
        for (const std::uint32_t mask : header_.masks) {
            // The bit count is tested first because shifting a 32-bit value by 32 is undefined. At
            // 16 bits per pixel, 0x00010000 leaves 1 and is refused.
            if (header_.bitCount < 32 && (mask >> header_.bitCount) != 0)
                throw fail("colour mask " + hex(mask) + " does not fit in " + std::to_string(header_.bitCount)
                           + " bits per pixel");
            // Moves the lowest set bit to position 0; zero is kept apart since countr_zero would
            // return 32. A single run is then all ones, so adding 1 shares no bit with it: 0x03E0
            // gives 0x1F & 0x20 = 0, while 0x0500 gives 5 & 6 = 4.
            const std::uint32_t shifted = mask == 0 ? 0 : mask >> std::countr_zero(mask);
            if ((shifted & (shifted + 1)) != 0)
                throw fail("colour mask " + hex(mask) + " is not one run of bits");
        }
    }

    void readPalette(std::uint32_t colorsUsed)
    {
        // This limit also keeps the copy loop inside the 256-entry palette array.
        if (colorsUsed > 256)
            throw fail("palette of " + std::to_string(colorsUsed) + " colours; at most 256 expected");
        const std::uint64_t start = kBmpFileHeaderSize + static_cast<std::uint64_t>(infoSize_);
        const std::uint64_t entrySize = kind_ == HeaderKind::core ? 3 : 4;
        // A count of 0 at 4 bits means 1 << 4 = 16 entries. For a core header the gap before the
        // pixels can lower that: with pixels at 74 and the palette at 26, 48 / 3 = 16 entries fit.
        std::uint64_t entries = colorsUsed == 0 ? std::uint64_t{1} << header_.bitCount : colorsUsed;
        // The core header has no colour count: its palette is full, or ends where the pixels begin.
        if (kind_ == HeaderKind::core && header_.pixelOffset > start)
            entries = std::min(entries, (header_.pixelOffset - start) / entrySize);
        if (start + entrySize * entries > file_.size())
            throw fail("palette is cut short");
        for (std::uint64_t i = 0; i < entries; ++i) {
            const std::size_t at = static_cast<std::size_t>(start + entrySize * i);
            // File order matches PaletteEntry: blue, green, red, reserved. Core entries have no
            // fourth byte, so it becomes zero.
            header_.info.palette[i] = {file_[at], file_[at + 1], file_[at + 2],
                                       entrySize == 4 ? file_[at + 3] : std::uint8_t{0}};
        }
    }

    std::span<const std::uint8_t> file_;
    const std::string& name_;
    std::uint32_t infoSize_ = 0;
    HeaderKind kind_ = HeaderKind::windows;
    BmpHeader header_;
};

} // namespace

// Rounds the row's bits up to whole 32-bit words: 5 pixels of 4 bits are 20 bits, (20 + 31) / 32 =
// 1 word, 4 bytes.
std::uint64_t BmpHeader::stride() const
{
    // width < 2^25 and bitCount <= 32: no overflow.
    return (static_cast<std::uint64_t>(info.width) * bitCount + 31) / 32 * 4;
}

BmpHeader parseBmpHeader(std::span<const std::uint8_t> file, const std::string& name)
{
    return HeaderReader(file, name).read();
}

std::uint64_t bmpHeadersEnd(std::span<const std::uint8_t> start)
{
    // Too short to hold the info header size: ask for the 18 bytes that do, after which a second
    // call can give the full figure.
    if (start.size() < kBmpFileHeaderSize + 4)
        return kBmpFileHeaderSize + 4;
    // An upper bound that leaves room for four masks and a full palette, so it may lie past the
    // end of the file. A 40-byte header gives 14 + 40 + 16 + 1024 = 1094.
    return kBmpFileHeaderSize + std::uint64_t{readU32(start, kBmpFileHeaderSize)} + kMaxMaskBytes + 4 * 256;
}

} // namespace spritel
