#pragma once

#include "core/bytes.h"

#include <cstdint>
#include <span>

namespace spritel {

// The 32-byte header in front of every frame's payload.
struct FrameHeader {
    std::uint32_t dataSize = 0;   // payload bytes after the header
    std::uint32_t format = 0;     // 0 raw, 1 row-segment, 3 block-segment
    std::uint32_t fullWidth = 0;  // the frame's canvas
    std::uint32_t fullHeight = 0;
    std::uint32_t width = 0;      // the stored box
    std::uint32_t height = 0;
    std::int32_t leftMargin = 0;  // where the box starts on the canvas; may be negative
    std::int32_t topMargin = 0;
    bool operator==(const FrameHeader&) const = default;
};

inline constexpr std::size_t kFrameHeaderSize = 32;

// Header followed by payload: one frame record.
Bytes makeFrameRecord(const FrameHeader& header, std::span<const std::uint8_t> payload);

FrameHeader parseFrameHeader(std::span<const std::uint8_t> record); // needs 32 bytes

// Manual offsets subtracted from the margins (0 when the setting is off).
struct ManualOffsets {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

} // namespace spritel
