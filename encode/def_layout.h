#pragma once

#include <cstddef>
#include <cstdint>

namespace spritel {

// The DEF file's fixed parts: a 784-byte header with the palette, then the group blocks, 16 bytes
// per group and 17 per frame (its name and where its record starts).
inline constexpr std::size_t kDefHeaderSize = 784;

// Offset at which the first frame record starts.
inline constexpr std::uint64_t defDataStart(std::size_t groupCount, std::size_t frameCount)
{
    return kDefHeaderSize + 16ull * groupCount + 17ull * frameCount;
}

} // namespace spritel
