#pragma once

// Writing helpers for encoders that fill in a table or header after the data behind it.

#include "encode/frame_record.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace spritel::detail {

inline void storeU16(std::span<std::uint8_t> out, std::size_t at, std::uint16_t v)
{
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void storeU32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Writes the 32 header bytes at the start of `out`.
void storeFrameHeader(std::span<std::uint8_t> out, const FrameHeader& header);

// bound - offset with 32-bit wrap-around, as a margin field stores it (no overflow trap).
inline std::int32_t marginOf(std::int32_t bound, std::int32_t manualOffset)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bound) - static_cast<std::uint32_t>(manualOffset));
}

} // namespace spritel::detail
