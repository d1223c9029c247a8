/*
 * Saves and loads DefLists through real files in a temporary folder and checks the file name, the
 * exact text, its encoding and what is left after a failure. Round trips write with writeDefList
 * or saveDefList and read back with readDefList, then projectFromDefList where a project is
 * wanted. The encoding found by a read is carried in the project's fileEncoding, from which the
 * next save takes it.
 */
#include "core/error.h"
#include "core/file_io.h"
#include "core/windows1250.h"
#include "deflist/deflist.h"
#include "tests/deflist/deflist_test_data.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>

namespace spritel {
namespace {

void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before a test reads it; binary mode keeps line ends and single-byte letters as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string fileText(const std::filesystem::path& path)
{
    const Bytes data = readFile(path);
    return std::string(data.begin(), data.end());
}

TEST(DefListSavePath, ExtensionBecomesH3L)
{
    // Only the last extension of the file name is replaced: the dot in dir.v2 belongs to the
    // folder, and .def stays in proj.def.bak.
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
    // The folder holds this one file, so saving must leave no helper file next to it.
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
    // Each separator closes a group, so this list has groups 0 and 1, and the number 7 goes to the
    // one with c.bmp.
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
        // The message must name the file with the extension already added, not the path that was
        // passed in.
        EXPECT_NE(std::string(e.what()).find(displayPath(std::filesystem::path("missing") / "proj.H3L")), std::string::npos) << e.what();
    }
    EXPECT_TRUE(dir.fileNames().empty());
}

TEST(DefListFile, FailedLoadLeavesTheProjectAsItWas)
{
    test::TempDir dir;
    { std::ofstream(dir / "bad.h3l", std::ios::binary) << "a.bmp  1+\r\nb.bmp  2+\r\nc.bmp  two+\r\n"; }
    // Two good lines come before the bad group number in bad.h3l, so a load that changed the list
    // line by line would be caught here.
    FrameList list = test::exampleList();
    list.setChecked(1, true);
    list.setGroupNumber(1, 40);
    const FrameList before = list;

    for (const auto& name : {"bad.h3l", "missing.h3l"}) {
        try {
            // The argument is evaluated first, so when readDefList throws, applyDefList does not
            // run and the list stays untouched.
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


// A DefList saved by a Polish Windows program is Windows-1250 text: its paths (and DEF path) are
// read as such, a note says so, and a save writes the file back in the encoding it was read in.
// "źdźbło01.bmp" is "\x9F" "d\x9F" "b\xB3o01.bmp" in Windows-1250.
const std::string kBladeUtf8 = "\xC5\xBA" "d\xC5\xBA" "b\xC5\x82o01.bmp";
// The literals are split because a hex escape takes every hex digit that follows: a d or b right
// after \x9F would become part of the escape.
const std::string kBlade1250 = "\x9F" "d\x9F" "b\xB3o01.bmp";

TEST(DefListEncoding, Windows1250FileIsReadAsSuchWithANote)
{
    test::TempDir dir;
    BuildSettings settings;
    settings.defPath = "\xC5\xBC\xC3\xB3\xC5\x82w.def"; // żółw.def
    // The empty list adds no entries, so the one frame line comes from here; its 0+ closes group 0
    // and is read back as a separator entry.
    const std::string utf8 = formatDefList(FrameList{}, settings) + kBladeUtf8 + "  0+\r\n";
    writeBytes(dir / "p.h3l", windows1250FromUtf8(utf8).bytes);

    const DefListFile file = readDefList(dir / "p.h3l");
    EXPECT_EQ(file.encoding, TextEncoding::Windows1250);
    EXPECT_EQ(file.kind, DefListKind::Settings);
    ASSERT_TRUE(file.content.settings);
    EXPECT_EQ(file.content.settings->defPath, settings.defPath);
    EXPECT_EQ(file.content.entries, (std::vector<std::string>{kBladeUtf8, kSeparatorText}));
    ASSERT_FALSE(file.content.notes.empty());
    EXPECT_EQ(file.content.notes[0].line, 0u);
    EXPECT_NE(file.content.notes[0].text.find("Windows-1250"), std::string::npos);
    EXPECT_EQ(projectFromDefList(file).fileEncoding, TextEncoding::Windows1250);

    // UTF-8 (with Polish letters or plain ASCII) is read as it stands, without a note.
    writeBytes(dir / "u.h3l", kBladeUtf8 + "  0+\r\n");
    const DefListFile utf8File = readDefList(dir / "u.h3l");
    EXPECT_EQ(utf8File.encoding, TextEncoding::Utf8);
    EXPECT_EQ(utf8File.content.entries[0], kBladeUtf8);
    EXPECT_TRUE(utf8File.content.notes.empty());
}

TEST(DefListEncoding, SaveKeepsTheEncodingItWasReadIn)
{
    const struct {
        const char* what;
        TextEncoding readIn;
        std::string addedEntry;      // an entry added after loading
        TextEncoding writtenIn;
        bool warns;
    } cases[] = {
        {"Windows-1250 stays", TextEncoding::Windows1250, "b.bmp", TextEncoding::Windows1250, false},
        {"a path it cannot hold", TextEncoding::Windows1250, "walking\xE2\x98\x83.bmp", TextEncoding::Utf8, true},
        {"UTF-8 stays", TextEncoding::Utf8, "b.bmp", TextEncoding::Utf8, false},
    };
    // The snowman of the second case has no place in Windows-1250, so the save goes over to UTF-8,
    // names the path in its warning and changes the project's encoding too.
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string text = kBladeUtf8 + "  0+\r\n";
        writeBytes(dir / "p.h3l", c.readIn == TextEncoding::Windows1250 ? windows1250FromUtf8(text).bytes : text);
        Project project = projectFromDefList(readDefList(dir / "p.h3l"));
        project.frames.setEntries({kBladeUtf8, c.addedEntry, kSeparatorText});

        // Saved under another name than it was read from, so the encoding has to come from the
        // project and not from a file already there.
        const SavedDefList saved = saveDefList(project, dir / "q.h3l");
        EXPECT_EQ(saved.path, dir / "q.h3l") << c.what;
        EXPECT_EQ(!saved.warning.empty(), c.warns) << c.what;
        if (c.warns) {
            EXPECT_NE(saved.warning.find("walking\xE2\x98\x83.bmp"), std::string::npos) << saved.warning;
        }
        EXPECT_EQ(project.fileEncoding, c.writtenIn) << c.what;
        const std::string written = fileText(saved.path);
        // Both spellings are searched for, so a file in the wrong encoding or with a mix of the
        // two fails.
        EXPECT_EQ(written.find(kBlade1250) != std::string::npos, c.writtenIn == TextEncoding::Windows1250) << c.what;
        EXPECT_EQ(written.find(kBladeUtf8) != std::string::npos, c.writtenIn == TextEncoding::Utf8) << c.what;
        // Either way it reads back as the same project.
        EXPECT_EQ(projectFromDefList(readDefList(saved.path)).frames.entries(), project.frames.entries()) << c.what;
    }
}

TEST(DefListEncoding, NewFilesAreUtf8)
{
    test::TempDir dir;
    // No file was read, so the project's own starting encoding decides.
    Project project;
    project.frames.setEntries({kBladeUtf8, kSeparatorText});
    const SavedDefList saved = saveDefList(project, dir / "new.h3l");
    EXPECT_TRUE(saved.warning.empty());
    EXPECT_NE(fileText(saved.path).find(kBladeUtf8), std::string::npos);
    EXPECT_EQ(project.fileEncoding, TextEncoding::Utf8);
}

} // namespace
} // namespace spritel
