/*
 * Checks the text form that points into a picture file, a frame number or a cell rectangle after a
 * #, in both directions, and the short .bmp names derived from such references.
 */
#include "core/frame_reference.h"

#include <gtest/gtest.h>

namespace spritel {
namespace {

TEST(FrameReference, FormsAndNonForms)
{
    const auto frame = parseFrameReference("art/hero.aseprite#12");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->file, "art/hero.aseprite");
    EXPECT_EQ(frame->frame, 12u);
    EXPECT_FALSE(frame->cell);

    // The last # splits the text, so a folder name may hold one too. Offsets may be 0, but the
    // refused forms below show that the last two numbers, and a frame number, may not.
    const auto cell = parseFrameReference("a#b/sheet.png#32,0,16,8");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->file, "a#b/sheet.png");
    EXPECT_EQ(cell->cell, (PixelRect{32, 0, 16, 8}));

    for (const char* text : {"hero.bmp", "#3", "a#", "a#0", "a#-1", "a#+1", "a# 1", "a#1 ", "a#1x", "a#1234567890",
                             "a#1,2,3", "a#1,2,3,4,5", "a#1,2,0,4", "a#1,2,3,0", "a#1,,3,4", "a#-1,0,1,1"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(isFrameReference(text));
    }
    EXPECT_EQ(frameReferenceText("hero.aseprite", 3), "hero.aseprite#3");
    EXPECT_EQ(frameReferenceText("s.png", PixelRect{1, 2, 3, 4}), "s.png#1,2,3,4");
}

TEST(FrameReference, NamesKeepTheNumberInEightCharacters)
{
    // Digits are kept and the name gives way: creature with 12 leaves six characters, creatu. For
    // walk.v2.ase only the part before the first dot is used.
    EXPECT_EQ(referenceNameText("art/hero.aseprite", 3), "hero03.bmp");
    EXPECT_EQ(referenceNameText("art/creature.aseprite", 12), "creatu12.bmp");
    EXPECT_EQ(referenceNameText("c:\\x\\walk.v2.ase", 123), "walk123.bmp");
    EXPECT_EQ(referenceNameText("żółw.png", 1), "żółw01.bmp");
    EXPECT_EQ(referenceNameText("źdźbłoźdźbło.png", 1), "źdźbło01.bmp") << "no character cut in half";
    EXPECT_EQ(frameNameSource("plain.bmp", 7), "plain.bmp");
    EXPECT_EQ(frameNameSource("hero.aseprite#4", 7), "hero04.bmp") << "the Aseprite frame's number";
    EXPECT_EQ(frameNameSource("sheet.png#0,0,8,8", 7), "sheet07.bmp") << "the list's frame number";
}

} // namespace
} // namespace spritel
