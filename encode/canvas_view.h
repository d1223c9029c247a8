#pragma once

#include "core/bitmap.h"
#include "core/limits.h"

#include <algorithm>
#include <cstdint>

namespace spritel {

// A frame on a canvas of its own size or of a fixed size, with its top-left corner at the
// canvas's: columns and rows past the canvas are cut, canvas pixels outside the picture read
// index 0. Only the picture is held, so measuring and encoding cost what the picture and the
// record cost, not the canvas's width x height. The picture must outlive the view.
class CanvasView {
public:
    // The picture on a canvas of its own size.
    explicit CanvasView(const Bitmap& picture) : CanvasView(picture, picture.width, picture.height, Unchecked{}) {}

    // The picture on a width x height canvas; a size that is not positive or beyond
    // kMaxCanvasSide is an Error.
    CanvasView(const Bitmap& picture, std::int32_t width, std::int32_t height)
        : CanvasView(picture, width, height, Unchecked{})
    {
        checkCanvasSize(width, height);
    }

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

    // Rows 0 .. pictureRows() - 1 and, in them, columns 0 .. pictureColumns() - 1 come from the
    // picture; every other canvas pixel is index 0.
    std::int32_t pictureRows() const { return rows_; }
    std::int32_t pictureColumns() const { return columns_; }

    // The pictureColumns() pixels of row y, for y below pictureRows().
    const std::uint8_t* pictureRow(std::int32_t y) const
    {
        return picture_->pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_->width);
    }

    std::uint8_t at(std::int32_t x, std::int32_t y) const
    {
        if (x < 0 || y < 0 || x >= columns_ || y >= rows_)
            return 0;
        return pictureRow(y)[x];
    }

private:
    struct Unchecked {};

    CanvasView(const Bitmap& picture, std::int32_t width, std::int32_t height, Unchecked)
        : picture_(&picture)
        , width_(std::max(width, 0))
        , height_(std::max(height, 0))
        , rows_(std::clamp(picture.height, 0, height_))
        , columns_(std::clamp(picture.width, 0, width_))
    {
    }

    const Bitmap* picture_;
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t rows_;
    std::int32_t columns_;
};

} // namespace spritel
