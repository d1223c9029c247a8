#pragma once

// Byte codes of the two run-length formats, shared by their encoders and the frame decoder.

#include <cstdint>

namespace spritel::segment {

// Format 1 (row segments): a run is (index, length - 1) for the indices 0..7; a literal is
// (255, length - 1) followed by that many indices of 8 or more.
inline constexpr std::uint8_t kRowRunIndexLimit = 8;   // indices below this are run-coded
inline constexpr int kRowRunMax = 254;                 // longest run segment
inline constexpr int kRowLiteralMax = 255;             // longest literal segment
inline constexpr std::uint8_t kRowLiteralCode = 255;

// Format 3 (block segments): one code byte, kind in the top 3 bits and length - 1 in the low
// 5; kinds 0..6 are runs of that index, kind 7 a literal of indices 7 or more.
inline constexpr int kBlockPixels = 32;
inline constexpr int kBlockLengthBits = 5;
inline constexpr std::uint8_t kBlockLengthMask = 0x1f;
inline constexpr std::uint8_t kBlockLiteralKind = 7; // also the smallest literal index

inline constexpr std::uint8_t blockCode(std::uint8_t kind, int length)
{
    return static_cast<std::uint8_t>((kind << kBlockLengthBits) | (length - 1));
}

} // namespace spritel::segment
