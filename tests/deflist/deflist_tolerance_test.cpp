/*
 * Checks what the DefList reader accepts beyond the strict form and how it reports that. Each
 * tolerance case runs detectDefListKind() and hands the answer to parseDefList(), so a lenient
 * spelling has to pass both. Further tests check that entries, group numbers and read errors keep
 * the line they came from, and that foreignFileKind() tells BMP, PNG and DEF data from list text.
 */
#include "deflist/deflist.h"
#include "tests/deflist/deflist_test_data.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace spritel {
namespace {

const std::string S = kSeparatorText;

// The example's settings block with line `number` (from 1) replaced.
std::string blockWithLine(int number, const std::string& replacement)
{
    std::string text = test::kExampleText;
    std::size_t at = 0;
    for (int n = 1; n < number; ++n)
        at = text.find("\r\n", at) + 2;
    return text.replace(at, text.find("\r\n", at) - at, replacement);
}

// What the reader takes leniently, what it reads then and the note it leaves.
struct ToleranceCase {
    const char* what;
    std::string text;
    std::vector<std::string> entries;
    std::string defPath;      // the settings' DEF path, when the text has a settings block
    bool shadow = false;      // line 4, when the text has a settings block
    std::size_t noteLine = 0; // 0: no note
    std::string note;
};

void PrintTo(const ToleranceCase& c, std::ostream* os) { *os << c.what; }

class DefListTolerance : public testing::TestWithParam<ToleranceCase> {};

TEST_P(DefListTolerance, ReadsWhatWasMeantAndSaysSo)
{
    const auto& c = GetParam();
    const auto kind = detectDefListKind(c.text);
    const auto content = parseDefList(c.text, kind, "p.h3l");
    EXPECT_EQ(content.entries, c.entries);
    // An empty defPath stands for a text without a settings block, where content.settings holds
    // nothing to read; shadow goes unchecked then too.
    if (!c.defPath.empty()) {
        ASSERT_EQ(kind, DefListKind::Settings);
        EXPECT_EQ(content.settings->defPath, c.defPath);
        EXPECT_EQ(content.settings->shadow, c.shadow);
    }
    if (c.noteLine == 0) {
        EXPECT_TRUE(content.notes.empty());
    } else {
        ASSERT_EQ(content.notes.size(), 1u);
        EXPECT_EQ(content.notes[0].line, c.noteLine);
        EXPECT_EQ(content.notes[0].text, c.note);
    }
}

const std::vector<std::string> kExampleEntries{"C:\\art\\walk1.bmp", "C:\\art\\walk2.bmp", S, "C:\\art\\stand1.bmp", S};

// A DEF path with a drive or backslashes: kept where backslashes separate folders (Windows), else
// its file name, with a note.
ToleranceCase windowsFolders(const char* what, const std::string& defPath, const std::string& fileName)
{
    if (std::filesystem::path::preferred_separator == '\\')
        return {what, blockWithLine(3, defPath), kExampleEntries, defPath, true, 0, ""};
    return {what, blockWithLine(3, defPath), kExampleEntries, fileName, true, 3,
            "DEF path '" + defPath + "' names Windows folders; the DEF file is written beside the project as '"
                + fileName + "'"};
}

// The marker-only line "  4+  " adds a separator with no frame, so two of them follow a.bmp.
// Blanks after a marker's "+" are dropped, but those behind a frame path belong to the path.
INSTANTIATE_TEST_SUITE_P(
    Rules, DefListTolerance,
    testing::Values(
        ToleranceCase{"blanks after a marker", "a.bmp\r\nb.bmp  3+ \t\r\n", {"a.bmp", "b.bmp", S}, "", false, 2,
                      "blanks after the group marker's \"+\" ignored"},
        ToleranceCase{"blanks after a marker-only line", "a.bmp  1+\r\n  4+  \r\nc.bmp\r\n", {"a.bmp", S, S, "c.bmp"},
                      "", false, 2, "blanks after the group marker's \"+\" ignored"},
        ToleranceCase{"blanks after a frame path stay its own", "a.bmp \r\n", {"a.bmp "}, "", false, 0, ""},
        ToleranceCase{"lower-case true", blockWithLine(4, "true"), kExampleEntries, "Temp.def", true, 4,
                      "'true' read as TRUE"},
        ToleranceCase{"mixed-case False", blockWithLine(4, "False"), kExampleEntries, "Temp.def", false, 4,
                      "'False' read as FALSE"},
        windowsFolders("drive and folders", "C:\\Games\\Data\\creature.def", "creature.def"),
        windowsFolders("relative Windows folders", "out\\a.def", "a.def"),
        ToleranceCase{"a folder path stays", blockWithLine(3, "out/a.def"), kExampleEntries, "out/a.def", true, 0, ""}));

TEST(DefListTolerance, OtherCheckBoxTextsStillMakeAPlainList)
{
    EXPECT_EQ(detectDefListKind(blockWithLine(4, "yes")), DefListKind::Plain);
    // Nothing is trimmed here: one blank after TRUE makes the whole text a plain list.
    EXPECT_EQ(detectDefListKind(blockWithLine(4, "TRUE ")), DefListKind::Plain);
}

TEST(DefListLines, EachEntryAndMarkerNumberKeepsItsLine)
{
    const auto content = parseDefList("a.bmp\r\n\r\nb.bmp  3+\r\n  4+\r\nc.bmp\r\n", DefListKind::Plain, "p.h3l");
    EXPECT_EQ(content.entries, (std::vector<std::string>{"a.bmp", "b.bmp", S, S, "c.bmp"}));
    EXPECT_EQ(content.entryLines, (std::vector<std::size_t>{1, 3, 3, 4, 5}));
    EXPECT_EQ(content.groupNumberLines, (std::vector<std::size_t>{3, 4}));
    EXPECT_EQ(parseDefList(test::kExampleText, DefListKind::Settings, "p.h3l").entryLines,
              (std::vector<std::size_t>{16, 17, 17, 18, 18}));
}

TEST(DefListLines, ReadErrorsCarryTheirLine)
{
    try {
        parseDefList("a.bmp\r\nb.bmp  x+\r\n", DefListKind::Plain, "p.h3l");
        FAIL();
    } catch (const DefListError& e) {
        EXPECT_EQ(e.line(), 2u);
        EXPECT_STREQ(e.what(), "p.h3l: line 2: 'x' is not a valid integer value");
    }
}

TEST(ForeignFiles, PicturesAndDefFilesAreToldApartFromText)
{
    auto bytes = [](std::string text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
    // The explicit length keeps the zero bytes, which would otherwise end the literal early.
    std::string bmp = "BM" + std::string(12, '\0') + std::string("\x28\0\0\0", 4);
    EXPECT_EQ(foreignFileKind(bytes(bmp)), "a BMP picture");
    EXPECT_EQ(foreignFileKind(bytes("\x89PNG\r\n\x1a\nxxxx")), "a PNG picture");
    EXPECT_EQ(foreignFileKind(bytes(std::string("\x42\0\0\0", 4) + std::string(12, '\0'))), "a DEF file");
    // A list whose first name starts with "BM" shares its first two bytes with a BMP file, so
    // those two cannot decide the kind alone.
    EXPECT_EQ(foreignFileKind(bytes("BMW_walk01.bmp\r\nBMW_walk02.bmp  0+\r\n")), "");
    EXPECT_EQ(foreignFileKind(bytes(test::kExampleText)), "");
}

} // namespace
} // namespace spritel
