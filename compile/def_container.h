#pragma once

#include "core/bitmap.h"
#include "core/bytes.h"
#include "core/group_names.h"
#include "encode/def_layout.h"

#include <cstdint>
#include <vector>

namespace spritel {

// One group block: its number and the names of its frames. Groups own consecutive frames.
struct DefGroupBlock {
    std::uint32_t number = 0;
    std::vector<FrameNameField> names;
};

// The DEF file: header with the palette (as red, green, blue), the group blocks with the start
// of every frame, then the frame records back to back. Records must number as many as the
// groups' names. With `shareIdentical`, records that are byte for byte the same are written once
// and every frame that has one points at that copy. A file whose offsets would pass 2^32 - 1, or with more groups or frames in a
// group than the DEF limits of core/limits.h, is an Error.
Bytes assembleDef(std::uint32_t typeCode, std::int32_t width, std::int32_t height, const Palette& palette,
                  const std::vector<DefGroupBlock>& groups, const std::vector<Bytes>& records,
                  bool shareIdentical = false);

} // namespace spritel
