/*
 * Appends integers to a growing byte vector and reads them back at an offset by shifting single
 * bytes, so the machine's own byte order plays no part. Signed values pass through the unsigned
 * functions with their bits unchanged. The reads check no bounds: the caller makes sure that two
 * or four bytes lie at the offset.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace spritel {

using Bytes = std::vector<std::uint8_t>;

// Little-endian appends and reads: every binary field of our formats is little-endian.
inline void appendU16(Bytes& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void appendU32(Bytes& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void appendI32(Bytes& out, std::int32_t v) { appendU32(out, static_cast<std::uint32_t>(v)); }

inline void appendBytes(Bytes& out, std::span<const std::uint8_t> data)
{
    out.insert(out.end(), data.begin(), data.end());
}

inline std::uint16_t readU16(std::span<const std::uint8_t> in, std::size_t at)
{
    return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

inline std::uint32_t readU32(std::span<const std::uint8_t> in, std::size_t at)
{
    // Widened before shifting, so a top byte of 0x80 or more never shifts into an int's sign bit.
    return static_cast<std::uint32_t>(in[at]) | (static_cast<std::uint32_t>(in[at + 1]) << 8)
        | (static_cast<std::uint32_t>(in[at + 2]) << 16) | (static_cast<std::uint32_t>(in[at + 3]) << 24);
}

inline std::int32_t readI32(std::span<const std::uint8_t> in, std::size_t at)
{
    return static_cast<std::int32_t>(readU32(in, at));
}

} // namespace spritel
