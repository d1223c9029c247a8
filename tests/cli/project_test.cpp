/*
 * Checks how a project file is loaded, where its DEF goes and which of its settings are refused.
 * Only the loading test writes a file. The others fill in a Project by hand, whose path serves to
 * resolve the output and to begin the error messages.
 */
#include "cli/project.h"

#include "core/error.h"
#include "tests/cli/cli_test_project.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace spritel::cli {
namespace {

// The file need not exist: `work/art` is the folder that relative paths start from.
Project settingsProject(const BuildSettings& settings)
{
    Project p;
    p.file = "work/art/proj.h3l";
    p.kind = DefListKind::Settings;
    p.content.settings = settings;
    return p;
}

TEST(ProjectOutput, DefPathFromTheProjectsFolder)
{
    BuildSettings s;
    s.defPath = "out/creature.def";
    // A relative path is joined to the project's folder, an absolute one replaces it, and an empty
    // one is an error rather than a fallback to the project's name.
    EXPECT_EQ(defaultOutput(settingsProject(s)), fs::path("work/art/out/creature.def"));
    s.defPath = "/abs/creature.def";
    EXPECT_EQ(defaultOutput(settingsProject(s)), fs::path("/abs/creature.def"));
    s.defPath = "";
    EXPECT_THROW(defaultOutput(settingsProject(s)), Error);

    Project plain;
    plain.file = "art/walk.h3l";
    EXPECT_EQ(defaultOutput(plain), fs::path("art/walk.def"));
}

TEST(ProjectLoad, DetectsTheKindUnlessGiven)
{
    test::TempDir dir;
    BuildSettings s;
    s.defType = 5;
    test::writeText(dir / "p.h3l", test::defListText({"a.bmp", kSeparatorText}, s, {3}));

    const auto detected = loadProject(dir / "p.h3l", std::nullopt);
    EXPECT_EQ(detected.kind, DefListKind::Settings);
    EXPECT_EQ(detected.settings().defType, 5);
    EXPECT_EQ(detected.content.groupNumbers, std::vector<std::uint8_t>{3});
    EXPECT_EQ(detected.folder(), dir.path());

    // The given kind wins over detection: the same file read as plain has its settings lines among
    // the entries, so there are more than the two written.
    const auto plain = loadProject(dir / "p.h3l", DefListKind::Plain);
    EXPECT_EQ(plain.settings(), BuildSettings{}); // the window's start-up state
    EXPECT_EQ(plain.content.entries.size(), 16u);
}

TEST(ProjectSettingsCheck, ReadsOnlyWhatTheBuildWillRead)
{
    BuildSettings s;
    s.width = "abc";      // CB4 is off: not read
    s.offsetX = "Auto";   // CB5 is off: not read
    s.frameType = 1;
    s.offsetXOn = true;   // raw frames have no offsets
    EXPECT_NO_THROW(checkProjectSettings(s, settingsProject(s)));

    Project plain; // without a settings block there is nothing of the project's to check
    EXPECT_NO_THROW(checkProjectSettings(s, plain));
}

TEST(ProjectSettingsCheck, NamesTheLine)
{
    // Each case spoils one thing in otherwise default settings, so the error can only come from
    // that. In the canvas case the width 5 passes and the height 0 is refused.
    const std::pair<void (*)(BuildSettings&), const char*> cases[]{
        {[](BuildSettings& s) { s.frameType = -1; }, "line 1: frame type -1"},
        {[](BuildSettings& s) { s.defType = 10; }, "line 2: DEF type 10"},
        {[](BuildSettings& s) { s.creatureType = -2; }, "line 10: creature type -2"},
        {[](BuildSettings& s) { s.fixedSize = true; s.width = "5"; s.height = "0"; }, "line 8: canvas height '0'"},
        {[](BuildSettings& s) { s.offsetYOn = true; s.offsetY = "1.5"; }, "line 15: Y offset '1.5'"},
    };
    for (const auto& [change, message] : cases) {
        BuildSettings s;
        change(s);
        try {
            checkProjectSettings(s, settingsProject(s));
            // Reached only when nothing was thrown; without it a missing check would pass
            // unnoticed.
            ADD_FAILURE() << message << ": no error";
        } catch (const Error& e) {
            // Only the beginning is compared, so the message may go on after the value.
            EXPECT_TRUE(std::string(e.what()).starts_with(std::string("work/art/proj.h3l: ") + message)) << e.what();
        }
    }
}

} // namespace
} // namespace spritel::cli
