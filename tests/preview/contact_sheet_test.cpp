// A contact sheet puts every frame of every group on one picture with its name and number.
#include "preview/contact_sheet.h"

#include "core/error.h"
#include "tests/preview/rgba_colour.h"

#include <gtest/gtest.h>

namespace spritel {
namespace {

// One record with a 2 x 1 box on a 4 x 3 canvas, referenced twice by group 7 through its offset
// 900. The margins (1, 2) put index 9 at canvas pixel (1, 2) and index 4 at (2, 2), and those are
// the pixels read back below.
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
    // Canvas corner of the first cell. The second cell starts 102 pixels further right, so adding
    // 102 to x reads the same canvas pixel of the second entry.
    const int left = 6 + 78, top = 6;
    EXPECT_EQ(colourAt(sheet, left + 1, top + 2), (Rgba{200, 10, 20, 255}));
    EXPECT_EQ(colourAt(sheet, left + 102 + 1, top + 2), (Rgba{200, 10, 20, 255})) << "shown each time it is used";
    // Only the red channel is compared: index 4 must come out darker than the canvas corner, which
    // the box does not cover. The exact shade is left open.
    EXPECT_LT(colourAt(sheet, left + 2, top + 2)[0], colourAt(sheet, left, top)[0]) << "the shadow darkens";
    bool text = false;
    // Searches the 20 rows below the 3-row canvas, over the width of the name's 8 characters. One
    // pure black pixel is enough, so the test does not depend on the shape of the glyphs.
    for (int y = top + 3; y < top + 3 + 20; ++y)
        for (int x = left; x < left + 8 * 8; ++x)
            text = text || colourAt(sheet, x, y) == Rgba{0, 0, 0, 255};
    EXPECT_TRUE(text) << "the frame's name is written under it";
}

// A DEF head of `canvas` with groups of `frames` entries each (no records: the layout needs none).
DefFileHead headWithGroups(std::int32_t width, std::int32_t height, const std::vector<std::size_t>& frames)
{
    // Names stay zeroed, and each entry refers to offset 900 without a record behind it. This
    // serves only code that reads the canvas size and the group lengths.
    DefFileHead def;
    def.width = width;
    def.height = height;
    for (std::size_t g = 0; g < frames.size(); ++g)
        def.groups.push_back({static_cast<std::uint32_t>(g), std::vector<FrameNameField>(frames[g]),
                              std::vector<std::uint32_t>(frames[g], 900)});
    return def;
}

TEST(ContactSheet, RowsWrapAtTheWidestRowAskedForOneGroupAfterAnother)
{
    // 2^31, one more than the largest int32. The last case's canvas is 2^31 - 1 wide, so its
    // expected sheet width, 2147483737, comes out right only if the layout adds in 64 bits.
    constexpr std::int64_t kInt32Past = std::int64_t{1} << 31;
    const struct {
        const char* what;
        std::int32_t canvasWidth;
        std::vector<std::size_t> frames;
        std::int32_t widestRow;
        std::int64_t columns, width, height; // cells 102 x 29 on a 4 x 3 canvas
    } cases[] = {
        {"as wide as the longest group", 4, {2, 1}, 4096, 2, 6 + 78 + 2 * 102, 6 + 2 * 29},
        {"a group over several rows", 4, {7, 2}, 400, 3, 6 + 78 + 3 * 102, 6 + (3 + 1) * 29},
        {"one frame a row however narrow", 4, {3}, 1, 1, 6 + 78 + 102, 6 + 3 * 29},
        {"3,000 frames within 4,096 pixels", 4, {3000}, 4096, 39, 6 + 78 + 39 * 102, 6 + 77 * 29},
        {"no groups: one empty row", 4, {}, 4096, 1, 6 + 78 + 102, 6 + 29},
        {"a canvas wider than an int holds", 2147483647, {2}, 4096, 1, 6 + 78 + kInt32Past - 1 + 6, 6 + 2 * 29},
    };
    // Columns are what fits beside the 84 pixels of margin and title, at least 1 and at most the
    // longest group. For a widest row of 400, (400 - 84) / 102 gives 3, so groups of 7 and 2 take
    // 3 + 1 rows. For 4096 it gives 39, and 3,000 frames take 77 rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ContactSheetLayout layout = contactSheetLayout(headWithGroups(c.canvasWidth, 3, c.frames), c.widestRow);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
    }
}

TEST(ContactSheet, SizesPastAPictureAreRefusedWithTheSizeTheyWouldNeed)
{
    // 100 frames of a 4,000 x 4,000 canvas: one a row, 6.1 GiB of sheet.
    const DefFileHead tall = headWithGroups(4000, 4000, {100});
    // A cell is the canvas plus 6 across and 26 down, so the sheet is 84 + 4006 = 4090 wide and 6
    // + 100 * 4026 = 402606 high. At 4 bytes a pixel that is the 6586634160 in the message.
    try {
        checkContactSheetSize(tall, contactSheetLayout(tall, kDefaultSheetWidth), "tall.def");
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "tall.def: contact sheet 4090 x 402606 needs 6586634160 bytes (6.1 GiB); a "
                                         "picture may take at most 1073741824 (1.0 GiB)");
    }
    // A canvas without height is refused even with a single frame, so this refusal does not come
    // from the byte limit.
    const DefFileHead flat = headWithGroups(4000, 0, {1});
    EXPECT_THROW(checkContactSheetSize(flat, contactSheetLayout(flat, kDefaultSheetWidth), "flat.def"), Error);
    // 39 cells of 102 x 56 fit in a row, so each group of 100 takes 3 rows. The sheet is 4062 x
    // 342, about 5.6 million bytes and far below the limit.
    const DefFileHead small = headWithGroups(40, 30, {100, 100});
    EXPECT_NO_THROW(checkContactSheetSize(small, contactSheetLayout(small, kDefaultSheetWidth), "small.def"));
}

TEST(ContactSheet, WrappedFramesStandInTheirRowAndTheTitleOnlyOnTheFirst)
{
    DefFileInfo def;
    def.width = 4;
    def.height = 3;
    def.palette[9] = {200, 10, 20};
    DefFrameInfo record;
    record.offset = 900;
    // The box fills the whole canvas with index 9, so one pixel inside a cell's canvas tells
    // whether a frame was drawn there.
    record.frame.box = Bitmap(4, 3, 9);
    def.frames.push_back(record);
    def.groups.push_back({7, std::vector<FrameNameField>(5), std::vector<std::uint32_t>(5, 900)});
    def.groups.push_back({8, std::vector<FrameNameField>(1), std::vector<std::uint32_t>(1, 900)});

    const RgbaImage sheet = contactSheet(def, 300); // two frames a row: rows of 2, 2, 1, then 1
    ASSERT_EQ(sheet.width, 6 + 78 + 2 * 102);
    ASSERT_EQ(sheet.height, 6 + 4 * 29);
    const Rgba frame{200, 10, 20, 255};
    const Rgba background{224, 224, 224, 255};
    const int left = 6 + 78;
    for (int row = 0; row < 4; ++row) {
        const int top = 6 + row * 29;
        SCOPED_TRACE(row);
        EXPECT_EQ(colourAt(sheet, left + 1, top + 1), frame);
        // Row 2 holds only the fifth frame of group 7 and row 3 the only frame of group 8, so
        // their second cells must stay background.
        EXPECT_EQ(colourAt(sheet, left + 102 + 1, top + 1), row == 0 || row == 1 ? frame : background);
        bool title = false;
        // The scan ends at x = 62, short of the cells at 84, so black in a cell cannot pass for a
        // title.
        for (int y = top; y < top + 8; ++y)
            for (int x = 6; x < 6 + 7 * 8; ++x)
                title = title || colourAt(sheet, x, y) == Rgba{0, 0, 0, 255};
        EXPECT_EQ(title, row == 0 || row == 3) << "a group's title stands left of its first row only";
    }
}

} // namespace
} // namespace spritel
