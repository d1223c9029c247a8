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

// How many of the `n` bytes at `p` lead with `value`. Long runs (a transparent margin) go four
// words a step.
inline std::size_t countEqual(const std::uint8_t* p, std::size_t n, std::uint8_t value)
{
    const std::uint64_t pattern = broadcast(value);
    const std::uint8_t* q = p;
    for (const std::uint8_t* const stop = p + (n & ~(4 * kSize - 1)); q != stop; q += 4 * kSize) {
        if (((load(q) ^ pattern) | (load(q + 8) ^ pattern) | (load(q + 16) ^ pattern) | (load(q + 24) ^ pattern)) != 0)
            break;
    }
    for (const std::uint8_t* const stop = p + (n & ~(kSize - 1)); q != stop; q += kSize) {
        if (const std::uint64_t differ = load(q) ^ pattern)
            return static_cast<std::size_t>(q - p) + static_cast<std::size_t>(firstLane(differ));
    }
    for (const std::uint8_t* const stop = p + n; q != stop && *q == value;)
        ++q;
    return static_cast<std::size_t>(q - p);
}

// How many of the `n` bytes at `p` lead with indices of at least `limit` (1..128).
inline std::size_t countAtLeast(const std::uint8_t* p, std::size_t n, std::uint8_t limit)
{
    const std::uint8_t* q = p;
    for (const std::uint8_t* const stop = p + (n & ~(kSize - 1)); q != stop; q += kSize) {
        if (const std::uint64_t below = ~atLeast(load(q), limit) & kHighs)
            return static_cast<std::size_t>(q - p) + static_cast<std::size_t>(firstLane(below));
    }
    for (const std::uint8_t* const stop = p + n; q != stop && *q >= limit;)
        ++q;
    return static_cast<std::size_t>(q - p);
}

// How many of the `n` bytes at `p` end with `value`.
inline std::size_t countEqualBackward(const std::uint8_t* p, std::size_t n, std::uint8_t value)
{
    const std::uint64_t pattern = broadcast(value);
    const std::uint8_t* q = p + n; // the bytes from q on are `value`
    for (const std::uint8_t* const stop = q - (n & ~(4 * kSize - 1)); q != stop; q -= 4 * kSize) {
        if (((load(q - 32) ^ pattern) | (load(q - 24) ^ pattern) | (load(q - 16) ^ pattern) | (load(q - 8) ^ pattern)) != 0)
            break;
    }
    for (const std::uint8_t* const stop = q - (static_cast<std::size_t>(q - p) & ~(kSize - 1)); q != stop; q -= kSize) {
        if (const std::uint64_t differ = load(q - kSize) ^ pattern)
            return static_cast<std::size_t>(p + n - q) + kSize - 1 - static_cast<std::size_t>(lastLane(differ));
    }
    while (q != p && q[-1] == value)
        --q;
    return static_cast<std::size_t>(p + n - q);
}

} // namespace spritel::words
