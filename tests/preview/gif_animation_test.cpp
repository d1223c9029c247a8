// Animated GIFs decode (with giflib's own decoder) to the frames they were made from.
#include "core/error.h"
#include "preview/gif_animation.h"
#include "tests/support/test_support.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace spritel {
namespace {

struct Reader {
    const Bytes* bytes;
    std::size_t at = 0;
};

int readFromBytes(GifFileType* gif, GifByteType* out, int length)
{
    auto* reader = static_cast<Reader*>(gif->UserData);
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(length), reader->bytes->size() - reader->at);
    std::memcpy(out, reader->bytes->data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

TEST(GifAnimation, FramesDecodeToTheirPixelsWithZeroTransparentAndTheDelayGiven)
{
    const std::vector<Bitmap> frames{test::bitmapFromRows({{0, 8, 9}, {4, 0, 200}}),
                                     test::bitmapFromRows({{9, 9, 0}, {0, 4, 255}})};
    Palette palette = test::greyPalette();
    const Bytes gifBytes = encodeGifAnimation(frames, palette, 8);

    Reader reader{&gifBytes};
    int error = 0;
    const auto close = [](GifFileType* g) { int ignored = 0; DGifCloseFile(g, &ignored); };
    std::unique_ptr<GifFileType, decltype(close)> gif(DGifOpen(&reader, readFromBytes, &error), close);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK);
    ASSERT_EQ(gif->ImageCount, 2);
    EXPECT_EQ(gif->SWidth, 3);
    EXPECT_EQ(gif->SHeight, 2);
    const ColorMapObject* colours = gif->SColorMap;
    EXPECT_EQ(colours->Colors[9].Red, 9);
    EXPECT_EQ(colours->Colors[4].Red, kGifShadowColour.red) << "the shadow index is drawn dark";
    for (int i = 0; i < 2; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        EXPECT_EQ(Bytes(image.RasterBits, image.RasterBits + 6), frames[static_cast<std::size_t>(i)].pixels);
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, 8);
        EXPECT_EQ(control.TransparentColor, 0);
    }
    EXPECT_THROW(encodeGifAnimation({}, palette, 8), Error);
}

} // namespace
} // namespace spritel
