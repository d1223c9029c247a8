#pragma once

// Pixel rows read eight bytes at a time. Frames are mostly long stretches of one index or of
// indices above some limit, so finding where a stretch ends a word at a time is what makes the
// encoders and the shadow walks fast. Plain 64-bit arithmetic: it builds and gives the same
// answers on every machine, of either byte order.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace spritel::words {

inline constexpr std::size_t kSize = sizeof(std::uint64_t);
inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ull;

inline std::uint64_t load(const std::uint8_t* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline void store(std::uint8_t* p, std::uint64_t word) { std::memcpy(p, &word, sizeof word); }

// The same byte in every lane.
inline constexpr std::uint64_t broadcast(std::uint8_t value) { return kOnes * value; }

// The top bit of every byte that is at least `limit` (1..128), exactly, lane by lane: no carry
// crosses from one byte into the next.
inline constexpr std::uint64_t atLeast(std::uint64_t word, std::uint8_t limit)
{
    return (((word | kHighs) - broadcast(limit)) | word) & kHighs;
}

inline constexpr std::uint64_t nonZero(std::uint64_t word) { return atLeast(word, 1); }

// Top bits into whole bytes: 0x80 becomes 0xff.
inline constexpr std::uint64_t spread(std::uint64_t flags) { return (flags >> 7) * 0xff; }

// Lane (byte offset in memory) of the first / last nonzero byte of a nonzero word.
inline int firstLane(std::uint64_t word)
{
    if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(word) / 8;
    else
        return std::countl_zero(word) / 8;
}

inline int lastLane(std::uint64_t word)
{
    if constexpr (std::endian::native == std::endian::little)
        return 7 - std::countl_zero(word) / 8;
    else
        return 7 - std::countr_zero(word) / 8;
}

// How many of the `n` bytes at `p` lead with `value`.
inline std::size_t countEqual(const std::uint8_t* p, std::size_t n, std::uint8_t value)
{
    const std::uint64_t pattern = broadcast(value);
    std::size_t i = 0;
    for (; n - i >= kSize; i += kSize) {
        if (const std::uint64_t differ = load(p + i) ^ pattern)
            return i + static_cast<std::size_t>(firstLane(differ));
    }
    while (i < n && p[i] == value)
        ++i;
    return i;
}

// How many of the `n` bytes at `p` lead with indices of at least `limit` (1..128).
inline std::size_t countAtLeast(const std::uint8_t* p, std::size_t n, std::uint8_t limit)
{
    std::size_t i = 0;
    for (; n - i >= kSize; i += kSize) {
        if (const std::uint64_t below = ~atLeast(load(p + i), limit) & kHighs)
            return i + static_cast<std::size_t>(firstLane(below));
    }
    while (i < n && p[i] >= limit)
        ++i;
    return i;
}

// How many of the `n` bytes at `p` end with `value`.
inline std::size_t countEqualBackward(const std::uint8_t* p, std::size_t n, std::uint8_t value)
{
    const std::uint64_t pattern = broadcast(value);
    std::size_t end = n;
    for (; end >= kSize; end -= kSize) {
        if (const std::uint64_t differ = load(p + end - kSize) ^ pattern)
            return n - (end - kSize + static_cast<std::size_t>(lastLane(differ)) + 1);
    }
    while (end > 0 && p[end - 1] == value)
        --end;
    return n - end;
}

} // namespace spritel::words
