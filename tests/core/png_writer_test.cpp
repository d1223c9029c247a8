// PNGs made a row at a time read back as the rows given, and the sink's failure comes out.
#include "core/png_writer.h"

#include "core/error.h"
#include "core/picture.h"

#include <gtest/gtest.h>

#include <variant>

using namespace spritel;

TEST(PngRowEncoder, RowsReadBackAsGivenAndGoOutAsTheyAreMade)
{
    // Unequal sides would show a mix-up of width and height.
    constexpr int kWidth = 300, kHeight = 200;
    Bytes file;
    std::vector<std::uint8_t> pixels;
    {
        // The encoder has a block of its own, so it is gone before the collected file is parsed.
        PngRowEncoder png(kWidth, kHeight, [&](std::span<const std::uint8_t> bytes) { appendBytes(file, bytes); });
        for (int y = 0; y < kHeight; ++y) {
            std::vector<std::uint8_t> row;
            // Values are cut to a byte, so column 299 stores 43 as its first channel.
            for (int x = 0; x < kWidth; ++x)
                row.insert(row.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                       static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(x + y)});
            png.addRow(row);
            pixels.insert(pixels.end(), row.begin(), row.end());
            if (y == kHeight / 2) {
                // Eight bytes are just the PNG signature, so more than that must have reached the
                // sink halfway through.
                EXPECT_GT(file.size(), 8u) << "bytes go out before the last row";
            }
        }
        // This row has the right length, 300 * 4 bytes, so the row count alone can be the reason
        // for the error.
        EXPECT_THROW(png.addRow(std::vector<std::uint8_t>(kWidth * 4)), Error) << "a row past the last";
    }
    const Picture picture = parsePicture(file, "rows.png");
    ASSERT_TRUE(std::holds_alternative<RgbaImage>(picture));
    const auto& image = std::get<RgbaImage>(picture);
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    EXPECT_EQ(image.pixels, pixels);
}

TEST(PngRowEncoder, ARowOfAnotherLengthAndAFailingSinkAreErrors)
{
    PngRowEncoder png(2, 2, [](std::span<const std::uint8_t>) {});
    // A row of two pixels takes 8 bytes; this one is a byte short.
    EXPECT_THROW(png.addRow(std::vector<std::uint8_t>(7)), Error);

    try {
        // Construction is inside the try as well, so the test holds whether the sink is first
        // called there or by addRow.
        PngRowEncoder full(2, 1, [](std::span<const std::uint8_t>) { throw Error("out.png: No space left on device"); });
        full.addRow(std::vector<std::uint8_t>(8));
        ADD_FAILURE() << "no failure";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "out.png: No space left on device");
    }
}
