#pragma once

// Pixel rows read eight bytes at a time. Frames are mostly long stretches of one index or of
// indices above some limit, so finding where a stretch ends a word at a time is what makes the
// encoders and the shadow walks fast. Plain 64-bit arithmetic: it builds and gives the same
// answers on every machine, of either byte order; long stretches of one index are skipped with
// SSE2 where the machine has it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether the 32 bytes at `p` are all `value`: with SSE2 (every x86-64) two 16-byte compares,
// else four words.
inline bool allEqual32(const std::uint8_t* p, std::uint8_t value)
{
#if defined(__SSE2__)
    const __m128i pattern = _mm_set1_epi8(static_cast<char>(value));
    const __m128i low = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), pattern);
    const __m128i high = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), pattern);
    return _mm_movemask_epi8(_mm_and_si128(low, high)) == 0xffff;
#else
    const std::uint64_t pattern = broadcast(value);
    return ((load(p) ^ pattern) | (load(p + 8) ^ pattern) | (load(p + 16) ^ pattern) | (load(p + 24) ^ pattern)) == 0;
#endif
}

// How many of the `n` bytes at `p` lead with `value`. Long runs (a transparent margin) go four
// words a step.
inline std::size_t countEqual(const std::uint8_t* p, std::size_t n, std::uint8_t value)
{
    const std::uint64_t pattern = broadcast(value);
    const std::uint8_t* q = p;
    for (const std::uint8_t* const stop = p + (n & ~(4 * kSize - 1)); q != stop; q += 4 * kSize) {
        if (!allEqual32(q, value))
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
        if (!allEqual32(q - 4 * kSize, value))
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
