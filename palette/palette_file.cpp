/*
 * Loads a palette from a JASC, GIMP or RIFF palette file, or from an indexed picture.
 * readPaletteFile looks at the first bytes and either hands the whole file to parsePaletteFile,
 * which picks one parser by the header, or takes the palette of a bitmap. The text parsers share
 * line and word splitters that return views into the file's bytes, so those bytes have to outlive
 * the parse. A parser returns a palette with zero entries after the last colour read, or throws an
 * Error that starts with the given name.
 */
#include "palette/palette_file.h"

#include "core/bytes.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/picture.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace spritel {

namespace {

constexpr std::string_view kJascSignature = "JASC-PAL";
constexpr std::string_view kGimpSignature = "GIMP Palette";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// Enough for each test on the file's start: the farthest reaches byte 29, the end of a BMP's
// bits-per-pixel field.
constexpr std::size_t kSniffBytes = 32;

std::string_view asText(std::span<const std::uint8_t> file)
{
    return {reinterpret_cast<const char*>(file.data()), file.size()};
}

// Text without a leading UTF-8 byte-order mark, which some editors write.
std::string_view withoutMark(std::string_view text)
{
    if (text.starts_with(kUtf8Mark))
        text.remove_prefix(kUtf8Mark.size());
    return text;
}

bool startsWith(std::span<const std::uint8_t> file, std::size_t at, std::string_view tag)
{
    // The length test must come first: substr throws when `at` lies past the end.
    return file.size() >= at + tag.size() && asText(file).substr(at, tag.size()) == tag;
}

bool isRiffPalette(std::span<const std::uint8_t> file)
{
    return startsWith(file, 0, "RIFF") && startsWith(file, 8, "PAL ");
}

std::string_view trim(std::string_view s)
{
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// The file's lines without their line ends (LF or CR LF); line i of the result is line i + 1.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // Only the LF is cut; a CR before it stays in the view until a caller trims the line.
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Whitespace-separated words; at most `limit` of them, the last one keeping the rest of the line.
std::vector<std::string_view> words(std::string_view line, std::size_t limit)
{
    std::vector<std::string_view> out;
    line = trim(line);
    while (!line.empty()) {
        // With a limit of 4, "255 0 0 Dark red" gives "255", "0", "0" and "Dark red".
        if (out.size() + 1 == limit) {
            out.push_back(line);
            break;
        }
        const auto end = line.find_first_of(" \t");
        out.push_back(line.substr(0, end));
        if (end == std::string_view::npos)
            break;
        line = trim(line.substr(end));
    }
    return out;
}

// A whole word of decimal digits, or nothing.
std::optional<unsigned> number(std::string_view word)
{
    unsigned value = 0;
    const auto* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // from_chars stops at the first non-digit and reports overflow, so "12a", "-1" and a number
    // too large for unsigned all give nothing.
    if (word.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

class LineFault {
public:
    explicit LineFault(const std::string& name) : name_(name) {}
    Error operator()(std::size_t lineIndex, const std::string& what) const
    {
        return Error(name_ + ": line " + std::to_string(lineIndex + 1) + ": " + what);
    }

private:
    const std::string& name_;
};

std::uint8_t colourValue(std::string_view word, std::size_t lineIndex, const LineFault& fail)
{
    const auto value = number(word);
    if (!value)
        throw fail(lineIndex, "\"" + std::string(word) + "\" is not a colour value (0..255)");
    if (*value > 255)
        throw fail(lineIndex, "colour value " + std::to_string(*value) + " is out of range (0..255)");
    return static_cast<std::uint8_t>(*value);
}

// Reads "r g b" from the first three words.
PaletteEntry colourFrom(const std::vector<std::string_view>& w, std::size_t lineIndex, const LineFault& fail)
{
    // The caller must have made sure of at least three words. Reading red first makes a fault name
    // the leftmost bad value.
    const auto red = colourValue(w[0], lineIndex, fail);
    const auto green = colourValue(w[1], lineIndex, fail);
    const auto blue = colourValue(w[2], lineIndex, fail);
    return {blue, green, red, 0};
}

Palette parseJasc(std::string_view text, const std::string& name)
{
    const LineFault fail(name);
    const auto lines = splitLines(text);
    if (lines.size() < 2 || trim(lines[1]) != "0100")
        throw fail(1, "JASC-PAL version line \"0100\" expected");
    if (lines.size() < 3)
        throw fail(2, "file ends before the colour count");
    const auto count = number(trim(lines[2]));
    if (!count)
        throw fail(2, "colour count expected, found \"" + std::string(trim(lines[2])) + "\"");
    if (*count == 0 || *count > 256)
        throw fail(2, std::to_string(*count) + " colours; 1 to 256 expected");

    Palette palette{};
    unsigned read = 0;
    std::size_t i = 3;
    for (; i < lines.size(); ++i) {
        // A limit of 5 lets a line of five or more words show up as size 5 and be refused below; a
        // limit of 4 would fold the excess into the last word.
        const auto w = words(lines[i], 5);
        if (w.empty())
            continue;
        if (read == *count)
            throw fail(i, "more colours than the count of " + std::to_string(*count));
        // A fourth value (alpha, written by some tools) carries nothing for an indexed frame.
        if (w.size() != 3 && w.size() != 4)
            throw fail(i, "\"r g b\" expected, found \"" + std::string(trim(lines[i])) + "\"");
        if (w.size() == 4)
            colourValue(w[3], i, fail);
        palette[read++] = colourFrom(w, i, fail);
    }
    if (read < *count)
        throw fail(i, "file ends after " + std::to_string(read) + " of " + std::to_string(*count) + " colours");
    return palette;
}

Palette parseGimp(std::string_view text, const std::string& name)
{
    const LineFault fail(name);
    const auto lines = splitLines(text);
    Palette palette{};
    std::size_t read = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto line = trim(lines[i]);
        if (line.empty() || line.starts_with('#') || line.starts_with("Name:") || line.starts_with("Columns:"))
            continue;
        // The limit of 4 keeps a colour name with spaces as one word, which is then ignored.
        const auto w = words(line, 4);
        if (w.size() < 3)
            throw fail(i, "\"r g b [name]\" expected, found \"" + std::string(line) + "\"");
        if (read == palette.size())
            throw fail(i, "more than 256 colours");
        palette[read++] = colourFrom(w, i, fail);
    }
    if (read == 0)
        throw Error(name + ": no colours in the GIMP palette");
    return palette;
}

Palette parseRiff(std::span<const std::uint8_t> file, const std::string& name)
{
    auto fail = [&](std::size_t offset, const std::string& what) {
        return Error(name + ": byte " + std::to_string(offset) + ": " + what);
    };
    // Chunks start after the 12 bytes of "RIFF", size and "PAL ".
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::uint64_t size = readU32(file, at + 4);
        if (!startsWith(file, at, "data")) {
            // Chunks are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14.
            at += 8 + size + (size & 1);
            continue;
        }
        const std::size_t body = at + 8;
        if (body + size > file.size())
            throw fail(at, "\"data\" chunk of " + std::to_string(size) + " bytes runs past the end of the file ("
                               + std::to_string(file.size()) + " bytes)");
        if (size < 4)
            throw fail(at, "\"data\" chunk of " + std::to_string(size) + " bytes is too short for its header");
        const std::uint16_t version = readU16(file, body);
        if (version != 0x0300)
            throw fail(body, "palette version " + std::to_string(version >> 8) + "." + std::to_string(version & 0xff)
                                 + "; 3.0 (0x0300) expected");
        const std::uint16_t count = readU16(file, body + 2);
        if (count == 0 || count > 256)
            throw fail(body + 2, std::to_string(count) + " colours; 1 to 256 expected");
        // Four bytes of version and count, then four per colour: 256 colours need 1028 bytes. A
        // longer chunk is accepted and its rest ignored.
        if (4 + 4 * static_cast<std::uint64_t>(count) > size)
            throw fail(at, "\"data\" chunk of " + std::to_string(size) + " bytes is too short for "
                               + std::to_string(count) + " colours");
        Palette palette{};
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t entry = body + 4 + 4 * i;
            // The file stores red, green, blue and a fourth byte, which is dropped.
            palette[i] = {file[entry + 2], file[entry + 1], file[entry], 0};
        }
        return palette;
    }
    // A skipped chunk's size may have carried `at` past the end, so the reported offset is capped
    // at the file size.
    throw fail(std::min(at, file.size()), "no \"data\" chunk in the RIFF palette");
}

Error noPalette(const std::filesystem::path& path, const std::string& kind)
{
    return Error(displayPath(path) + ": is a true-colour picture" + kind + " and has no palette");
}

} // namespace

bool looksLikePaletteFile(std::span<const std::uint8_t> file)
{
    const auto text = withoutMark(asText(file));
    // The text signatures are compared as prefixes, so a damaged header line still counts as a
    // palette file and gets parsePaletteFile's error instead of being read as a picture.
    return text.starts_with(kJascSignature) || text.starts_with(kGimpSignature) || isRiffPalette(file);
}

Palette parsePaletteFile(std::span<const std::uint8_t> file, const std::string& name)
{
    if (isRiffPalette(file))
        return parseRiff(file, name);
    const auto text = withoutMark(asText(file));
    const auto firstLine = trim(text.substr(0, text.find('\n')));
    if (firstLine == kJascSignature)
        return parseJasc(text, name);
    if (firstLine == kGimpSignature)
        return parseGimp(text, name);
    if (text.starts_with(kJascSignature) || text.starts_with(kGimpSignature))
        throw Error(name + ": line 1: \"" + std::string(firstLine) + "\" is not a palette header");
    throw Error(name + ": not a palette file (JASC-PAL, RIFF PAL or GIMP palette)");
}

Palette readPaletteFile(const std::filesystem::path& path)
{
    const auto head = readFileStart(path, kSniffBytes);
    if (looksLikePaletteFile(head))
        return parsePaletteFile(readFile(path), displayPath(path));

    // An 8-bit BMP's palette comes from its headers alone; a BMP of more bits per pixel is true colour.
    if (startsWith(head, 0, "BM") && head.size() >= 30) {
        const std::uint16_t bitsPerPixel = readU16(head, 28);
        // Refused from the first bytes, before any pixels are read; 24 bits per pixel, say, ends
        // up in the message.
        if (bitsPerPixel > 8)
            throw noPalette(path, " (" + std::to_string(bitsPerPixel) + " bits per pixel)");
        if (bitsPerPixel == 8)
            return readBitmapInfo(path).palette;
    }
    // Also reached by BMPs below 8 bits per pixel and by files too short for the header test
    // above.
    const Picture picture = readPicture(path);
    if (const auto* bitmap = std::get_if<Bitmap>(&picture))
        return bitmap->palette;
    throw noPalette(path, "");
}

} // namespace spritel
