/*
 * Checks how DefList text is read back: detectDefListKind() picks Settings or Plain,
 * parseDefList() turns the text into entries, group numbers, optional settings and check marks,
 * and applyDefList() puts that content into a FrameList. The round trips start from
 * formatDefList(), so writer and reader are held to the same form. Text lines and saved check
 * marks count from 1, while list rows and table slots count from 0.
 */
#include "core/error.h"
#include "deflist/deflist.h"
#include "tests/deflist/deflist_test_data.h"

#include <gtest/gtest.h>

namespace spritel {
namespace {

const std::string S = kSeparatorText;

// The first n entries of the group table, which must hold at least n, or the range would run past
// its end.
std::vector<std::uint8_t> tableHead(const FrameList& list, std::size_t n)
{
    const auto& t = list.groupNumbers();
    return {t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n)};
}

TEST(DefListParse, ExampleProject)
{
    const auto content = parseDefList(test::kExampleText, DefListKind::Settings, "proj.h3l");
    ASSERT_TRUE(content.settings);
    EXPECT_EQ(*content.settings, test::exampleSettings());
    // One line can give two entries: "walk2.bmp  0+" yields the frame and then a separator, and
    // its 0 goes to groupNumbers.
    EXPECT_EQ(content.entries, (std::vector<std::string>{"C:\\art\\walk1.bmp", "C:\\art\\walk2.bmp", S,
                                                         "C:\\art\\stand1.bmp", S}));
    EXPECT_EQ(content.groupNumbers, (std::vector<std::uint8_t>{0, 1}));
}

// A save followed by a load gives back the entries, every group number and the settings, also
// for lists the window can make but a creature build would refuse.
struct RoundTripCase {
    const char* what;
    std::vector<std::string> entries;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.what; }

class DefListRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(DefListRoundTrip, SaveThenLoad)
{
    BuildSettings settings;
    settings.frameType = 2;
    settings.defType = 6;
    settings.defPath = "out/creature.def"; // kept as loaded, not reset
    settings.border = true;
    settings.width = "abc";                // texts stay texts until a build reads them
    settings.height = "-3";
    settings.nameMask = "dr";
    settings.paletteCheck = true;
    settings.offsetXOn = true;
    settings.offsetX = "-12";

    FrameList saved;
    saved.setEntries(GetParam().entries);
    // Gives every separator a different number, so a lost or shifted one shows up. With 30 groups
    // the last is 255 - 7 * 29 = 52, so nothing wraps below zero.
    for (std::size_t k = 0; k < saved.separatorCount(); ++k)
        saved.setGroupNumber(k, static_cast<std::uint8_t>(255 - 7 * k));

    const auto content = parseDefList(formatDefList(saved, settings), DefListKind::Settings, "p.h3l");
    FrameList loaded;
    applyDefList(loaded, content);

    std::vector<std::string> texts;
    for (const auto& e : loaded.entries())
        texts.push_back(e.text);
    EXPECT_EQ(texts, GetParam().entries) << GetParam().what;
    // For 30 groups this reaches past slot 21, so numbers beyond the table's 22 must survive too.
    EXPECT_EQ(tableHead(loaded, saved.separatorCount()), tableHead(saved, saved.separatorCount()));
    // An optional equals a plain value only when it holds one, so this also fails if no settings
    // were read.
    EXPECT_EQ(content.settings, settings);
}

std::vector<std::string> manyGroups(int count)
{
    std::vector<std::string> entries;
    for (int g = 0; g < count; ++g) {
        entries.push_back("frames/g" + std::to_string(g) + ".bmp");
        entries.push_back(S);
    }
    return entries;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, DefListRoundTrip,
    testing::Values(RoundTripCase{"groups of one and two frames", {"a.bmp", S, "step1.bmp", "walk.bmp", S}},
                    RoundTripCase{"ends in a frame entry", {"a.bmp", S, "b.bmp"}},
                    RoundTripCase{"separator first and two in a row", {S, "a.bmp", S, S}},
                    RoundTripCase{"more groups than the table's 22", manyGroups(30)},
                    RoundTripCase{"no entries", {}}));

TEST(DefListParse, PlainKindReadsTheSettingsLinesAsFrameLines)
{
    const auto content = parseDefList(test::kExampleText, DefListKind::Plain, "proj.h3l");
    EXPECT_FALSE(content.settings);
    EXPECT_EQ(content.entries,
              (std::vector<std::string>{"0", "7", "Temp.def", "TRUE", "TRUE", "TRUE", "450", "400", "14",
                                        "FALSE", "FALSE", "FALSE", "Auto", "Auto", "C:\\art\\walk1.bmp",
                                        "C:\\art\\walk2.bmp", S, "C:\\art\\stand1.bmp", S}));
    EXPECT_EQ(content.groupNumbers, (std::vector<std::uint8_t>{0, 1}));
}

TEST(DefListParse, LooseTextOfHandWrittenLists)
{
    const std::string hyphens93(93, '-');
    // Mixes LF and CRLF ends, empty lines, a line of separator text, a run of hyphens kept as an
    // entry of its own, and a last line with no end. Of the three separators read, only the one
    // from "4+" has a number.
    const std::string text = "a.bmp\n\n\r\nb.bmp  4+\n" + S + "\n" + hyphens93 + "\nc.bmp+\nd.bmp";
    const auto content = parseDefList(text, DefListKind::Plain, "l.h3l");
    EXPECT_EQ(content.entries, (std::vector<std::string>{"a.bmp", "b.bmp", S, S, hyphens93, "c.bmp", S, "d.bmp"}));
    EXPECT_EQ(content.groupNumbers, (std::vector<std::uint8_t>{4}));
}

TEST(DefListParse, SettingsBlockAloneGivesAnEmptyList)
{
    // Cutting at the first "C:" leaves just the settings block, as no settings line holds that
    // text. The CRLF added below makes an empty line, which must yield no entry.
    const std::string text = test::kExampleText.substr(0, test::kExampleText.find("C:"));
    const auto content = parseDefList(text + "\r\n", DefListKind::Settings, "p.h3l");
    EXPECT_TRUE(content.entries.empty());
    EXPECT_TRUE(content.groupNumbers.empty());
}

TEST(DefListParse, TrueInAnyLetterCaseChecksABox)
{
    std::string text = test::kExampleText;
    text.replace(text.find("TRUE"), 4, "true"); // line 4
    text.replace(text.find("TRUE"), 4, "Yes");  // line 5
    const auto content = parseDefList(text, DefListKind::Settings, "p.h3l");
    EXPECT_TRUE(content.settings->shadow);
    EXPECT_FALSE(content.settings->border);
    EXPECT_TRUE(content.settings->fixedSize);
}

struct KindCase {
    const char* what;
    std::string text;
    DefListKind kind;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.what; }

class DefListKindDetection : public testing::TestWithParam<KindCase> {};

TEST_P(DefListKindDetection, Kind)
{
    EXPECT_EQ(detectDefListKind(GetParam().text), GetParam().kind) << GetParam().what;
}

// The example text with one line, counted from 1, replaced. It relies on each line ending in CRLF;
// a number past the last line gives the text back unchanged.
std::string withLine(std::size_t number, const std::string& text)
{
    std::string out;
    std::size_t at = 0;
    for (std::size_t n = 1; at < test::kExampleText.size(); ++n) {
        const auto end = test::kExampleText.find("\r\n", at);
        out += (n == number ? text : test::kExampleText.substr(at, end - at)) + "\r\n";
        at = end + 2;
    }
    return out;
}

// The LF text has 13 lines and counts as settings; the similar one with 12 is plain. A single line
// of the wrong form, such as "7.0" where an integer belongs, is also enough to make the text
// plain.
INSTANTIATE_TEST_SUITE_P(
    Texts, DefListKindDetection,
    testing::Values(KindCase{"the example", test::kExampleText, DefListKind::Settings},
                    KindCase{"LF line ends", "0\n2\nx\nTRUE\nTRUE\nFALSE\n0\n0\n\n-1\nFALSE\nFALSE\nTRUE\n",
                             DefListKind::Settings},
                    KindCase{"frame lines only", "a.bmp\r\nb.bmp  0+\r\n", DefListKind::Plain},
                    KindCase{"line 4 in lower case", withLine(4, "true"), DefListKind::Settings},
                    KindCase{"line 4 neither true nor false", withLine(4, "yes"), DefListKind::Plain},
                    KindCase{"line 13 not a check box", withLine(13, "Auto"), DefListKind::Plain},
                    KindCase{"line 10 not an integer", withLine(10, "x"), DefListKind::Plain},
                    KindCase{"line 2 not an integer", withLine(2, "7.0"), DefListKind::Plain},
                    KindCase{"only 12 lines", "0\n2\nx\nTRUE\nTRUE\nFALSE\n0\n0\n\n-1\nFALSE\nFALSE\n",
                             DefListKind::Plain},
                    KindCase{"empty", "", DefListKind::Plain}));

struct ErrorCase {
    const char* what;
    std::string text;
    DefListKind kind;
    const char* message; // the start of the message
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

class DefListParseErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(DefListParseErrors, NameFileAndLine)
{
    try {
        parseDefList(GetParam().text, GetParam().kind, "dir/proj.h3l");
        FAIL() << GetParam().what << ": no error";
    } catch (const Error& e) {
        // Only the start is compared, so a case may leave out the tail of a message, but the file
        // name and line must match.
        EXPECT_TRUE(std::string(e.what()).starts_with(GetParam().message)) << GetParam().what << ": " << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DefListParseErrors,
    testing::Values(
        ErrorCase{"frame type", withLine(1, "x"), DefListKind::Settings,
                  "dir/proj.h3l: line 1: Invalid numeric input: frame type 'x' is not an integer"},
        ErrorCase{"DEF type", withLine(2, " 7"), DefListKind::Settings, "dir/proj.h3l: line 2: Invalid numeric input"},
        ErrorCase{"creature type", withLine(10, ""), DefListKind::Settings,
                  "dir/proj.h3l: line 10: Invalid numeric input: creature type '' is not an integer"},
        ErrorCase{"settings block cut short", "0\r\n7\r\nTemp.def\r\nTRUE\r\n", DefListKind::Settings,
                  "dir/proj.h3l: line 5: the settings block ends early"},
        ErrorCase{"group number not a number, counted past empty lines",
                  test::kExampleText + "\r\n\r\nC:\\x.bmp  x+\r\n", DefListKind::Settings,
                  "dir/proj.h3l: line 21: 'x' is not a valid integer value"},
        ErrorCase{"group number past 255", "a.bmp\r\nb.bmp  256+\r\n", DefListKind::Plain,
                  "dir/proj.h3l: line 2: group number 256 is outside 0..255"},
        ErrorCase{"no path ending in p", "a.bmp\r\nwalk.gif  0+", DefListKind::Plain,
                  "dir/proj.h3l: line 2: 'walk.gif  0+' ends in \"+\" but is no group marker"},
        ErrorCase{"check marks that are no positions", "a.bmp\r\nchecked: 1,x\r\n\r\n", DefListKind::Plain,
                  "dir/proj.h3l: line 2: check marks: 'x' is not a list position"}));

TEST(DefListApply, ReplacesTheListAndWritesOnlyTheTableEntriesItReaches)
{
    FrameList list;
    // Fills the list with a check, a selection and a 9 in each slot, so that state left over by
    // applyDefList(), or a slot written by mistake, can be seen afterwards.
    list.setEntries({"old.bmp", S});
    list.setChecked(0, true);
    list.select(0);
    for (std::size_t k = 0; k < kGroupTableSize; ++k)
        list.setGroupNumber(k, 9);

    applyDefList(list, parseDefList("a.bmp  3+\r\nb.bmp+\r\nc.bmp  5+\r\n", DefListKind::Plain, "p"));

    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].text, "a.bmp");
    EXPECT_FALSE(list.isChecked(0));
    EXPECT_FALSE(list.selection());
    // The old-form marker neither writes an entry nor moves the table index.
    std::vector<std::uint8_t> expected(kGroupTableSize, 9);
    // Numbers fill the slots in the order read, so the 5 lands in slot 1 although it stands at the
    // third separator.
    expected[0] = 3;
    expected[1] = 5;
    EXPECT_EQ(list.groupNumbers(), expected);
}

// Marks go on a last line of their own, only when a row has one, and come back on the same rows;
// the window keeps a mark on a separator row, which a build passes over.
TEST(DefListCheckMarks, SavedOnTheirOwnLastLineAndLoadedOnTheirRows)
{
    FrameList list;
    list.setEntries({"a.bmp", "b.bmp", S, "c.bmp", "d.bmp", "e.bmp", S});
    const std::string unmarked = formatDefList(list, BuildSettings{});
    EXPECT_EQ(unmarked.find("checked"), std::string::npos);

    // These rows count from 0 and include the separator at row 2. The saved line counts from 1 and
    // joins neighbours into a range, hence 2-6.
    for (const std::size_t row : {1, 2, 3, 4, 5})
        list.setChecked(row, true);
    const std::string marked = formatDefList(list, BuildSettings{});
    EXPECT_EQ(marked, unmarked + "checked: 2-6\r\n");

    const DefListContent content = parseDefList(marked, DefListKind::Settings, "p");
    EXPECT_EQ(content.checkMarks, (std::vector<PositionRange>{{2, 6}}));
    // The 15 settings lines and five frame lines come first, as both separators share the line of
    // the frame before them.
    EXPECT_EQ(content.checkMarksLine, 21u);
    FrameList loaded;
    applyDefList(loaded, content);
    ASSERT_EQ(loaded.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(loaded.isChecked(i), list.isChecked(i)) << i;
    EXPECT_EQ(formatDefList(loaded, BuildSettings{}), marked);
}

TEST(DefListCheckMarks, OnlyTheLastLineHoldsThemAndMarksPastTheEndDoNothing)
{
    // Empty lines after it are passed over; the same text earlier is a frame path.
    const DefListContent content = parseDefList("checked: 1\r\na.bmp  0+\r\nchecked: 1,9\r\n\r\n", DefListKind::Plain, "p");
    EXPECT_EQ(content.entries, (std::vector<std::string>{"checked: 1", "a.bmp", S}));
    EXPECT_EQ(content.checkMarksLine, 3u);
    FrameList list;
    // The list has three rows, so position 1 marks row 0 and position 9 matches none.
    applyDefList(list, content);
    EXPECT_TRUE(list.isChecked(0));
    EXPECT_FALSE(list.isChecked(1));
}

TEST(DefListApply, OldFormMarkersLeaveTheTableAlone)
{
    FrameList list;
    list.setGroupNumber(0, 12);
    applyDefList(list, parseDefList("a.bmp+\r\nb.bmp+\r\n", DefListKind::Plain, "p"));
    // An old-form marker still adds its separator, so two lines give four entries.
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(list.groupNumbers()[0], 12);
}

} // namespace
} // namespace spritel
