#pragma once

#include "core/bitmap.h"
#include "core/bytes.h"
#include "core/group_names.h"

#include <cstdint>
#include <vector>

namespace spritel {

inline constexpr std::size_t kDefHeaderSize = 784;

// One group block: its number and the names of its frames. Groups own consecutive frames.
struct DefGroupBlock {
    std::uint32_t number = 0;
    std::vector<FrameNameField> names;
};

// Offset at which the first frame record starts.
std::uint64_t defDataStart(std::size_t groupCount, std::size_t frameCount);

// The DEF file: header with the palette (as red, green, blue), the group blocks with the start
// of every frame, then the frame records back to back. Records must number as many as the
// groups' names. A file whose offsets would pass 2^32 - 1 is an Error.
Bytes assembleDef(std::uint32_t typeCode, std::int32_t width, std::int32_t height, const Palette& palette,
                  const std::vector<DefGroupBlock>& groups, const std::vector<Bytes>& records);

} // namespace spritel
