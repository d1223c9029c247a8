/*
 * Turns a description of a sprite into the bytes of an Aseprite file. Small helpers each build the
 * data of one chunk, appendChunk() puts the size and type before it, and buildAseprite() gathers a
 * frame's chunks in a buffer, so that their total size and count are known when the frame's header
 * is written. Descriptions are not checked for sense, so tests can also ask for files a reader
 * must refuse. asepriteChunkOffset() walks the finished file by its size fields to find a chunk
 * again.
 */
#include "tests/support/aseprite_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace spritel::test {

namespace {

// A 16-bit length and then the characters, with no terminator. The text must be at most 65,535
// bytes long for the length to hold it.
void appendString(Bytes& out, const std::string& text)
{
    appendU16(out, static_cast<std::uint16_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// The stored size counts its own 4 bytes and the 2 of the type: 10 bytes of data are written as
// size 16. That lets a reader step from chunk to chunk by adding the size.
void appendChunk(Bytes& frame, std::uint16_t type, const Bytes& data)
{
    appendU32(frame, static_cast<std::uint32_t>(data.size() + 6));
    appendU16(frame, type);
    appendBytes(frame, data);
}

// Writes a single packet that skips no entries and holds the whole palette, with three bytes a
// colour and no alpha.
Bytes oldPaletteChunk(const std::vector<PaletteEntry>& palette)
{
    Bytes data;
    appendU16(data, 1);
    data.push_back(0);
    data.push_back(static_cast<std::uint8_t>(palette.size())); // 256 is written as 0
    for (const PaletteEntry& entry : palette) {
        data.push_back(entry.red);
        data.push_back(entry.green);
        data.push_back(entry.blue);
    }
    return data;
}

// The first and last index follow the count, so the palette must not be empty: size - 1 would
// wrap. The caller leaves the chunk out in that case.
Bytes paletteChunk(const std::vector<PaletteEntry>& palette)
{
    Bytes data;
    appendU32(data, static_cast<std::uint32_t>(palette.size()));
    appendU32(data, 0);
    appendU32(data, static_cast<std::uint32_t>(palette.size() - 1));
    data.resize(data.size() + 8, 0);
    for (const PaletteEntry& entry : palette) {
        // Zero entry flags mean no colour name follows, which keeps each entry at 6 bytes.
        appendU16(data, 0);
        data.push_back(entry.red);
        data.push_back(entry.green);
        data.push_back(entry.blue);
        data.push_back(255);
    }
    return data;
}

Bytes layerChunk(const AseLayer& layer)
{
    Bytes data;
    appendU16(data, layer.flags);
    appendU16(data, layer.type);
    appendU16(data, layer.level);
    appendU16(data, 0);
    appendU16(data, 0);
    appendU16(data, layer.blend);
    data.push_back(layer.opacity);
    data.resize(data.size() + 3, 0);
    appendString(data, layer.name);
    // Only a tilemap layer carries this extra index after its name; other layers end at the name.
    if (layer.type == 2)
        appendU32(data, 0); // tileset
    return data;
}

Bytes tagsChunk(const std::vector<AseTag>& tags)
{
    Bytes data;
    appendU16(data, static_cast<std::uint16_t>(tags.size()));
    data.resize(data.size() + 8, 0);
    for (const AseTag& tag : tags) {
        appendU16(data, tag.from);
        appendU16(data, tag.to);
        data.push_back(tag.direction);
        appendU16(data, tag.repeat);
        data.resize(data.size() + 10, 0);
        appendString(data, tag.name);
    }
    return data;
}

// The flags say whether text follows. Without text the data is just the 4 bytes of zero flags,
// which still takes up a tag's place in the order.
Bytes userDataChunk(const std::optional<std::string>& text)
{
    Bytes data;
    appendU32(data, text ? 1 : 0);
    if (text)
        appendString(data, *text);
    return data;
}

Bytes celChunk(const AseCel& cel)
{
    Bytes data;
    appendU16(data, cel.layer);
    // The casts keep the bits of negative positions: -1 is written as 0xFFFF, which a reader takes
    // back as a signed value.
    appendU16(data, static_cast<std::uint16_t>(cel.x));
    appendU16(data, static_cast<std::uint16_t>(cel.y));
    data.push_back(cel.opacity);
    appendU16(data, cel.type);
    appendU16(data, static_cast<std::uint16_t>(cel.zIndex));
    data.resize(data.size() + 5, 0);
    // A linked cel holds a frame number in place of a size and pixels, so it ends here, and
    // `stored` has no effect on it.
    if (cel.type == 1) {
        appendU16(data, cel.linkedFrame);
        return data;
    }
    appendU16(data, cel.width);
    appendU16(data, cel.height);
    // A tilemap adds the bits per tile and four masks, which together cover all 32 bits without
    // overlapping. Its width and height count tiles.
    if (cel.type == 3) {
        appendU16(data, 32);
        appendU32(data, 0x1fffffff);
        appendU32(data, 0x20000000);
        appendU32(data, 0x40000000);
        appendU32(data, 0x80000000);
        data.resize(data.size() + 10, 0);
    }
    // Stored bytes go out without compression whatever the type, so a test can supply a damaged or
    // cut zlib stream. Otherwise only type 0 stays raw.
    if (cel.stored)
        appendBytes(data, *cel.stored);
    else
        appendBytes(data, cel.type == 0 ? cel.pixels : zlibCompress(cel.pixels));
    return data;
}

} // namespace

Bytes zlibCompress(const Bytes& data)
{
    // compressBound() gives the worst case for the buffer. compress2() then replaces size with the
    // length really used, and the buffer is cut to that.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK)
        throw std::runtime_error("zlib cannot compress");
    out.resize(size);
    return out;
}

Bytes buildAseprite(const AsepriteFields& fields)
{
    Bytes file;
    appendU32(file, 0); // the file's size, set at the end
    appendU16(file, 0xA5E0);
    appendU16(file, static_cast<std::uint16_t>(fields.frames.size()));
    appendU16(file, fields.width);
    appendU16(file, fields.height);
    appendU16(file, fields.depth);
    appendU32(file, fields.flags);
    appendU16(file, fields.speed);
    appendU32(file, 0);
    appendU32(file, 0);
    file.push_back(fields.transparentIndex);
    file.resize(file.size() + 3, 0);
    appendU16(file, static_cast<std::uint16_t>(fields.palette.size()));
    file.push_back(1);
    file.push_back(1);
    // Fills the rest of the file header with zeroes; the first frame must start at byte 128, where
    // asepriteChunkOffset() also begins.
    file.resize(128, 0);

    for (std::size_t f = 0; f < fields.frames.size(); ++f) {
        const AseFrame& frame = fields.frames[f];
        Bytes chunks;
        std::uint32_t count = 0;
        // Appends and counts in one step, so the count in the frame header cannot drift from the
        // chunks written.
        const auto add = [&](std::uint16_t type, const Bytes& data) {
            appendChunk(chunks, type, data);
            ++count;
        };
        if (f == 0) {
            if (!fields.oldPalette.empty())
                add(0x0004, oldPaletteChunk(fields.oldPalette));
            if (!fields.palette.empty())
                add(0x2019, paletteChunk(fields.palette));
            for (const AseLayer& layer : fields.layers)
                add(0x2004, layerChunk(layer));
            if (!fields.tags.empty()) {
                add(0x2018, tagsChunk(fields.tags));
                // One user data chunk a tag, in order, up to the last tag that has one.
                std::size_t withData = 0;
                // Finds the end of the last tag with text. With texts {none, "a", none} withData
                // is 2: an empty chunk for the first tag, one with "a" for the second and nothing
                // for the third. The empty one is needed because user data is matched to tags by
                // order alone.
                for (std::size_t t = 0; t < fields.tags.size(); ++t)
                    withData = fields.tags[t].userText ? t + 1 : withData;
                for (std::size_t t = 0; t < withData; ++t)
                    add(0x2020, userDataChunk(fields.tags[t].userText));
            }
        }
        for (const AseCel& cel : frame.cels)
            add(0x2005, celChunk(cel));
        for (const AseChunk& chunk : frame.chunks)
            add(chunk.type, chunk.data);

        // The frame's size includes its own 16-byte header, as the walk in asepriteChunkOffset()
        // expects.
        appendU32(file, static_cast<std::uint32_t>(chunks.size() + 16));
        appendU16(file, 0xF1FA);
        // The old 16-bit count stops at 0xFFFF. The 32-bit count further on holds the real number,
        // or 0 when the description asks for the old field only.
        appendU16(file, static_cast<std::uint16_t>(count > 0xFFFF ? 0xFFFF : count));
        appendU16(file, frame.duration);
        appendU16(file, 0);
        appendU32(file, fields.newChunkCount ? count : 0);
        appendBytes(file, chunks);
    }
    // The size is known only now, so the placeholder at the start is overwritten, lowest byte
    // first: 0x123 becomes 23 01 00 00.
    const auto size = static_cast<std::uint32_t>(file.size());
    for (int i = 0; i < 4; ++i)
        file[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
    return file;
}

std::size_t asepriteChunkOffset(const Bytes& file, std::size_t frame, std::uint16_t type, std::size_t nth)
{
    std::size_t at = 128;
    for (std::size_t f = 0; f < frame; ++f)
        at += readU32(file, at);
    const std::size_t end = at + readU32(file, at);
    // Starts after the 16-byte frame header and steps by each chunk's size. nth goes down only on
    // a chunk of the right type, since && skips the decrement otherwise: with nth 1 the first
    // match lowers it to 0 and the second is returned.
    for (at += 16; at < end; at += readU32(file, at)) {
        if (readU16(file, at + 4) == type && nth-- == 0)
            return at;
    }
    throw std::runtime_error("no such chunk");
}

} // namespace spritel::test
