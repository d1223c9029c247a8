#include "core/setting_options.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace spritel;

namespace {

// The settings the options' texts give when applied, in the table's order, to the window's
// start-up settings: what the web page sends back after showing them.
BuildSettings applyShown(const BuildSettings& shownFrom)
{
    BuildSettings settings;
    for (const SettingOption& option : settingOptions())
        if (const auto text = option.shown(shownFrom))
            option.apply(*text, settings);
    return settings;
}

BuildSettings with(void (*change)(BuildSettings&))
{
    BuildSettings s;
    change(s);
    return s;
}

} // namespace

// Every setting an option gives comes back through the text the option shows for it: the page's
// form holds nothing the command line could not have said.
TEST(SettingOptions, ShownTextsGiveTheSettingsBack)
{
    const struct {
        const char* what;
        BuildSettings settings;
    } cases[] = {
        {"start-up", BuildSettings{}},
        {"creature with own numbers", with([](BuildSettings& s) {
             s.frameType = 0;
             s.defType = 7;
             s.creatureType = 14;
             s.shadow = true;
         })},
        {"def type apart from its frame type", with([](BuildSettings& s) {
             s.frameType = 3;
             s.defType = 0;
         })},
        {"a creature type without a name", with([](BuildSettings& s) { s.creatureType = 6; })},
        {"fixed canvas and offsets", with([](BuildSettings& s) {
             s.fixedSize = true;
             s.width = "450";
             s.height = "400";
             s.offsetXOn = true;
             s.offsetX = "-12";
             s.offsetYOn = true;
             s.offsetY = "7";
         })},
        {"mask, border, palette check", with([](BuildSettings& s) {
             s.nameMask = "abc";
             s.border = true;
             s.paletteCheck = true;
         })},
    };
    for (const auto& c : cases) {
        BuildSettings expected = c.settings;
        expected.defPath = BuildSettings{}.defPath; // the DEF path is no option of this table
        EXPECT_EQ(applyShown(c.settings), expected) << c.what;
    }
}

// Exactly one of --size and --no-size stands for the canvas setting.
TEST(SettingOptions, SizeAndNoSizeShowOneAtATime)
{
    const auto find = [](std::string_view name) {
        for (const SettingOption& option : settingOptions())
            if (option.name == name)
                return &option;
        throw std::logic_error("no option");
    };
    BuildSettings fixed;
    fixed.fixedSize = true;
    fixed.width = "32";
    fixed.height = "16";
    EXPECT_EQ(find("size")->shown(fixed), std::optional<std::string>("32x16"));
    EXPECT_EQ(find("no-size")->shown(fixed), std::nullopt);
    EXPECT_EQ(find("size")->shown(BuildSettings{}), std::nullopt);
    EXPECT_EQ(find("no-size")->shown(BuildSettings{}), std::optional<std::string>(""));
    EXPECT_EQ(find("frame-type")->names.size(), frameTypeNames().size());
    EXPECT_TRUE(find("shadow")->names.empty());
}
