#include "core/error.h"
#include "core/file_io.h"
#include "deflist/deflist.h"
#include "tests/deflist/deflist_test_data.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>

namespace spritel {
namespace {

std::string fileText(const std::filesystem::path& path)
{
    const Bytes data = readFile(path);
    return std::string(data.begin(), data.end());
}

TEST(DefListSavePath, ExtensionBecomesH3L)
{
    EXPECT_EQ(defListSavePath("proj"), std::filesystem::path("proj.H3L"));
    EXPECT_EQ(defListSavePath("dir.v2/proj.txt"), std::filesystem::path("dir.v2/proj.H3L"));
    EXPECT_EQ(defListSavePath("proj.def.bak"), std::filesystem::path("proj.def.H3L"));
    // Already a DefList name in some case: kept, so the chosen file is the one replaced.
    EXPECT_EQ(defListSavePath("proj.h3l"), std::filesystem::path("proj.h3l"));
    EXPECT_EQ(defListSavePath("proj.H3l"), std::filesystem::path("proj.H3l"));
}

TEST(DefListFile, SaveWritesTheH3LFileWholeAndReplacesAnOldOne)
{
    test::TempDir dir;
    { std::ofstream(dir / "proj.H3L") << "old content that is longer than nothing"; }

    const auto written = writeDefList(dir / "proj", test::exampleList(), test::exampleSettings());

    EXPECT_EQ(written, dir / "proj.H3L");
    EXPECT_EQ(fileText(written), test::kExampleText);
    EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"proj.H3L"});
    const auto loaded = readDefList(written);
    EXPECT_EQ(loaded.kind, DefListKind::Settings);
    EXPECT_EQ(loaded.content.settings, test::exampleSettings());
    EXPECT_EQ(loaded.content.groupNumbers, (std::vector<std::uint8_t>{0, 1}));
}

// On a file system that tells cases apart, "B.BMP" and "B.bmp" are two files.
TEST(DefListFile, UpperCaseBmpFramesLoadBackAsSaved)
{
    test::TempDir dir;
    FrameList list;
    list.setEntries({"art/A.BMP", "art/b.Bmp", kSeparatorText, "c.bmp", kSeparatorText});
    list.setGroupNumber(1, 7);
    const auto written = writeDefList(dir / "proj.h3l", list, BuildSettings{});
    const auto loaded = projectFromDefList(readDefList(written));
    EXPECT_EQ(loaded.frames.entries(), list.entries());
    EXPECT_EQ(loaded.frames.groupNumbers()[1], 7);
}

TEST(DefListFile, SaveIntoAMissingFolderFailsNamingTheFile)
{
    test::TempDir dir;
    try {
        writeDefList(dir / "missing" / "proj", test::exampleList(), test::exampleSettings());
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(displayPath(std::filesystem::path("missing") / "proj.H3L")), std::string::npos) << e.what();
    }
    EXPECT_TRUE(dir.fileNames().empty());
}

TEST(DefListFile, FailedLoadLeavesTheProjectAsItWas)
{
    test::TempDir dir;
    { std::ofstream(dir / "bad.h3l", std::ios::binary) << "a.bmp  1+\r\nb.bmp  2+\r\nc.bmp  two+\r\n"; }
    FrameList list = test::exampleList();
    list.setChecked(1, true);
    list.setGroupNumber(1, 40);
    const FrameList before = list;

    for (const auto& name : {"bad.h3l", "missing.h3l"}) {
        try {
            applyDefList(list, readDefList(dir / name, DefListKind::Plain).content);
            FAIL() << name << ": no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
        EXPECT_EQ(list.entries().size(), before.entries().size());
        EXPECT_TRUE(list.isChecked(1));
        EXPECT_EQ(list.groupNumbers(), before.groupNumbers());
    }
}

} // namespace
} // namespace spritel
