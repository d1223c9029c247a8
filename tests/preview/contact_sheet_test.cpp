// A contact sheet puts every frame of every group on one picture with its name and number.
#include "preview/contact_sheet.h"

#include <gtest/gtest.h>

namespace spritel {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

Rgba colourAt(const RgbaImage& image, int x, int y)
{
    const auto p = image.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(ContactSheet, FramesStandOnTheirCanvasWithTheirNamesUnderThem)
{
    DefFileInfo def;
    def.width = 4;
    def.height = 3;
    def.palette[9] = {200, 10, 20};
    DefFrameInfo record;
    record.offset = 900;
    record.frame.header.leftMargin = 1;
    record.frame.header.topMargin = 2;
    record.frame.box = Bitmap(2, 1);
    record.frame.box.pixels = {9, 4};
    def.frames.push_back(record);
    FrameNameField name{};
    std::copy_n("walk.pcx", 8, name.begin());
    def.groups.push_back({7, {name, name}, {900, 900}}); // one record shown twice

    const RgbaImage sheet = contactSheet(def);
    // Left margin 6, group title 78, cells 102 wide (12 characters of 8 pixels, and a gap).
    ASSERT_EQ(sheet.width, 6 + 78 + 2 * 102);
    const int left = 6 + 78, top = 6;
    EXPECT_EQ(colourAt(sheet, left + 1, top + 2), (Rgba{200, 10, 20, 255}));
    EXPECT_EQ(colourAt(sheet, left + 102 + 1, top + 2), (Rgba{200, 10, 20, 255})) << "shown each time it is used";
    EXPECT_LT(colourAt(sheet, left + 2, top + 2)[0], colourAt(sheet, left, top)[0]) << "the shadow darkens";
    bool text = false;
    for (int y = top + 3; y < top + 3 + 20; ++y)
        for (int x = left; x < left + 8 * 8; ++x)
            text = text || colourAt(sheet, x, y) == Rgba{0, 0, 0, 255};
    EXPECT_TRUE(text) << "the frame's name is written under it";
}

} // namespace
} // namespace spritel
