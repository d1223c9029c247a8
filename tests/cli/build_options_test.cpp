/*
 * Checks how the text of build options becomes build settings. The two value parsers are tried
 * first, then the overrides: options are added by name and text, held back, and written into a
 * BuildSettings in one step by applyTo. A setting that no option gave must come out as it went in,
 * and the overrides can later say which option gave a setting.
 */
#include "cli/build_options.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace spritel::cli {
namespace {

TEST(BuildOptionValues, CanvasSizes)
{
    EXPECT_EQ(parseCanvasSize("450x400"), std::pair(450, 400));
    EXPECT_EQ(parseCanvasSize("32X32"), std::pair(32, 32));
    // Both sides must be whole numbers of 1 or more, so "0x5" fails for its zero width and "5 x 5"
    // for its blanks.
    for (const char* bad : {"", "450", "x400", "450x", "0x5", "5x-1", "5x5x5", "5 x 5", "axb"})
        EXPECT_THROW(parseCanvasSize(bad), std::invalid_argument) << bad;
}

TEST(BuildOptionValues, Offsets)
{
    EXPECT_EQ(parseOffset("-12"), std::optional(-12));
    EXPECT_EQ(parseOffset("0"), std::optional(0));
    EXPECT_EQ(parseOffset("auto"), std::nullopt);
    EXPECT_EQ(parseOffset("Auto"), std::nullopt);
    for (const char* bad : {"", "1.5", "AUTO ", "x"})
        EXPECT_THROW(parseOffset(bad), std::invalid_argument) << bad;
}

TEST(BuildOptionOverrides, NothingGivenChangesNothing)
{
    BuildSettings s;
    s.frameType = 2;
    s.fixedSize = true;
    s.width = "abc";
    s.offsetXOn = true;
    s.offsetX = "7";
    const BuildSettings before = s;
    SettingOverrides{}.applyTo(s);
    EXPECT_EQ(s, before);
}

TEST(BuildOptionOverrides, EachGivenSettingIsReplaced)
{
    // Given in another order than they apply: --def-type still wins over the frame type's.
    SettingOverrides o;
    o.add("--def-type", "9");
    o.add("--frame-type", "terrain");
    o.add("--creature-type", "none");
    o.add("--shadow", "true");
    o.add("--border", "false");
    o.add("--palette-check", "true");
    o.add("--size", "20x10");
    o.add("--name-mask", "");
    o.add("--offset-x", "-4");
    o.add("--offset-y", "auto");

    BuildSettings s;
    s.creatureType = 14;
    s.border = true;
    s.nameMask = "old";
    s.offsetYOn = true;
    s.offsetY = "9";
    o.applyTo(s);

    // What is not set here must equal a fresh BuildSettings: "auto" switches the Y offset off and
    // also puts its text "9" back to the default. "20x10" becomes three settings: the switch and
    // both texts.
    BuildSettings expected;
    expected.frameType = 3;
    expected.defType = 9;
    expected.creatureType = -1;
    expected.shadow = true;
    expected.paletteCheck = true;
    expected.fixedSize = true;
    expected.width = "20";
    expected.height = "10";
    expected.offsetXOn = true;
    expected.offsetX = "-4";
    EXPECT_EQ(s, expected);
}

TEST(BuildOptionOverrides, FrameTypeAloneSetsItsDefType)
{
    SettingOverrides o;
    o.add("--frame-type", "map-object");
    BuildSettings s;
    o.applyTo(s);
    EXPECT_EQ(s.defType, itemNumber(DefType::MapObject));
}

TEST(BuildOptionOverrides, NoSizeTurnsTheCanvasOffButKeepsItsTexts)
{
    BuildSettings s;
    s.fixedSize = true;
    s.width = "450";
    SettingOverrides o;
    // The option takes no value, so its text is empty.
    o.add("--no-size", "");
    o.applyTo(s);
    EXPECT_FALSE(s.fixedSize);
    EXPECT_EQ(s.width, "450");
}

// Each setting is traced back to the option that gave it, for the check's messages.
TEST(BuildOptionOverrides, EachSettingNamesTheOptionThatGaveIt)
{
    SettingOverrides o;
    o.add("--size", "20x10");
    // A name without its dashes is taken too, but optionGiving answers with them.
    o.add("offset-y", "3");
    EXPECT_STREQ(o.optionGiving(Setting::Width), "--size");
    EXPECT_STREQ(o.optionGiving(Setting::FixedSize), "--size");
    EXPECT_STREQ(o.optionGiving(Setting::OffsetYOn), "--offset-y");
    EXPECT_EQ(o.optionGiving(Setting::Shadow), nullptr);
    EXPECT_THROW(o.add("--no-such-setting", ""), std::logic_error);
}

} // namespace
} // namespace spritel::cli
