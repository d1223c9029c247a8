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

// The read position that giflib carries in UserData. It borrows the bytes, so they must outlive
// the decoder.
struct Reader {
    const Bytes* bytes;
    std::size_t at = 0;
};

// giflib's read callback. It hands out at most what is left: asked for 16 bytes with 10 remaining
// it returns 10, which giflib takes as the end of the data. As `at` never passes the size, the
// subtraction cannot wrap.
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
    // DGifCloseFile() wants a place for its error code, so it cannot be the deleter by itself.
    // Closing also frees the images DGifSlurp() stores, which keeps them valid until the end of
    // the test.
    const auto close = [](GifFileType* g) { int ignored = 0; DGifCloseFile(g, &ignored); };
    std::unique_ptr<GifFileType, decltype(close)> gif(DGifOpen(&reader, readFromBytes, &error), close);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    // Reads the whole file into SavedImages; the image count and the frames below are there only
    // after it.
    ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK);
    ASSERT_EQ(gif->ImageCount, 2);
    EXPECT_EQ(gif->SWidth, 3);
    EXPECT_EQ(gif->SHeight, 2);
    const ColorMapObject* colours = gif->SColorMap;
    EXPECT_EQ(colours->Colors[9].Red, 9);
    EXPECT_EQ(colours->Colors[4].Red, kGifShadowColour.red) << "the shadow index is drawn dark";
    for (int i = 0; i < 2; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        // giflib keeps one byte a pixel, so 3 x 2 pixels are 6 bytes. They must equal the source
        // indices themselves, 200 and 255 included, so the encoder may not renumber colours.
        EXPECT_EQ(Bytes(image.RasterBits, image.RasterBits + 6), frames[static_cast<std::size_t>(i)].pixels);
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, 8);
        EXPECT_EQ(control.TransparentColor, 0);
    }
    // An animation without frames is an error, not an empty file.
    EXPECT_THROW(encodeGifAnimation({}, palette, 8), Error);
}

// A GIF stores each side in 16 bits, so 65535 is the last size that fits and 65536 the first that
// does not. The 2^40 case must appear in full in the message, so the size may not be narrowed
// before it is checked.
TEST(GifAnimation, SidesPastWhatAGifHoldsAreRefusedWithTheirSize)
{
    const struct {
        std::int64_t width, height;
        bool fits;
    } cases[] = {{1, 1, true}, {65535, 65535, true}, {65536, 1, false}, {1, 70000, false}, {0, 5, false},
                 {std::int64_t{1} << 40, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        if (c.fits) {
            EXPECT_NO_THROW(checkGifSize(c.width, c.height, "x.def: canvas"));
            continue;
        }
        try {
            checkGifSize(c.width, c.height, "x.def: canvas");
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "x.def: canvas " + std::to_string(c.width) + " x " + std::to_string(c.height)
                                                 + " cannot be a GIF: a GIF's sides are 1 to 65535 pixels");
        }
    }
    // The encoder's constructor refuses such a size by itself, without a call to checkGifSize()
    // first.
    EXPECT_THROW(GifAnimationEncoder(70000, 10, test::greyPalette(), 8, [](std::span<const std::uint8_t>) {}), Error);
}

// The frames go out as they are encoded; a sink that fails (a full disk) stops the encoder with
// its own error, and a frame of another size is refused rather than written cut.
TEST(GifAnimation, FramesStreamIntoTheSinkAndItsFailureComesOut)
{
    // Both variables are declared before the encoder because its sink refers to them, and so they
    // outlive it.
    std::size_t written = 0;
    bool diskFull = false;
    GifAnimationEncoder encoder(3, 2, test::greyPalette(), 8, [&](std::span<const std::uint8_t> bytes) {
        if (diskFull)
            throw Error("out.gif: No space left on device");
        written += bytes.size();
    });
    encoder.addFrame(test::bitmapFromRows({{0, 8, 9}, {4, 0, 200}}));
    // A full colour table is 256 entries of 3 bytes, 768 in all, so more than that proves output
    // arrives before finish().
    EXPECT_GT(written, 768u) << "the colour table is out before the next frame is given";
    EXPECT_THROW(encoder.addFrame(Bitmap(2, 2)), Error);
    diskFull = true;
    try {
        // The sink's error may surface from either call, depending on when buffered bytes are
        // passed on, so both stand in the try block. The text must come through the encoder
        // unchanged.
        encoder.addFrame(Bitmap(3, 2));
        encoder.finish();
        ADD_FAILURE() << "no failure";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "out.gif: No space left on device");
    }
}

} // namespace
} // namespace spritel
