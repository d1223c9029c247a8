/*
 * Turns one decoded frame into an RGBA picture through a table of 256 ready-made colours.
 * checkRecordCanvases has to pass first, because framePicture narrows the canvas sizes to 32 bits
 * and allocates without checking them. Both raise an empty side to 1, so the size checked is the
 * size drawn.
 */
#include "preview/frame_picture.h"

#include "core/limits.h"
#include "decode/frame_canvas.h"

#include <algorithm>
#include <cstring>

namespace spritel {

void checkRecordCanvases(const DefOutline& def, const std::string& name)
{
    for (const DefRecordInfo& record : def.records)
        checkImageSize(std::max<std::int64_t>(1, record.header.fullWidth), std::max<std::int64_t>(1, record.header.fullHeight),
                       4, name + ": the frame at byte " + std::to_string(record.offset) + " has a canvas");
}

RgbaImage framePicture(const DefFileHead& def, const DecodedFrame& frame, bool markSpecial)
{
    const FrameHeader& h = frame.header;
    const std::int32_t width = std::max<std::int32_t>(1, static_cast<std::int32_t>(h.fullWidth));
    const std::int32_t height = std::max<std::int32_t>(1, static_cast<std::int32_t>(h.fullHeight));
    RgbaImage image(width, height); // all transparent

    std::array<std::array<std::uint8_t, 4>, 256> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = {def.palette[i][0], def.palette[i][1], def.palette[i][2], 255};
    // Index 0 takes its transparent entry in either mode; indices 1 to 7 replace the file's
    // colours only when they are to be marked.
    for (std::size_t i = 0; i < kSpecialIndexColours.size(); ++i)
        if (i == 0 || markSpecial)
            colours[i] = kSpecialIndexColours[i];

    forEachBoxRowOnCanvas(frame.box, h.leftMargin, h.topMargin, width, height,
                          [&](std::int64_t x, std::int64_t y, std::span<const std::uint8_t> pixels) {
                              // The position is looked up once per run, then the pointer steps 4
                              // bytes a pixel, so a run must lie within one row of the image.
                              std::uint8_t* out = image.at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)).data();
                              for (const std::uint8_t index : pixels) {
                                  std::memcpy(out, colours[index].data(), 4);
                                  out += 4;
                              }
                          });
    return image;
}

} // namespace spritel
