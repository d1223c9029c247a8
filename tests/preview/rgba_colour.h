// A pixel of an RGBA picture as one comparable value, for the preview tests.
#pragma once

#include "core/picture.h"

#include <array>
#include <cstdint>

namespace spritel {

using Rgba = std::array<std::uint8_t, 4>;

inline Rgba colourAt(const RgbaImage& image, int x, int y)
{
    const auto p = image.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

} // namespace spritel
