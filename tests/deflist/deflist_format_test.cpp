/*
 * Checks the text that formatDefList() writes, down to the byte. Two tests compare the whole
 * output, for the example project and for default settings with no frames. The others build a list
 * with listOf(), set group numbers and pass it to frameSection(), which formats it with default
 * settings and cuts the settings lines off, so the expected strings hold frame lines alone.
 */
#include "deflist/deflist.h"
#include "tests/deflist/deflist_test_data.h"

#include <gtest/gtest.h>

namespace spritel {
namespace {

// The frame section of formatDefList(): what follows the 15 settings lines.
std::string frameSection(const FrameList& list)
{
    const std::string text = formatDefList(list, BuildSettings{});
    std::size_t at = 0;
    // Each turn moves past one CRLF, so the text must hold at least 15 line ends.
    for (int line = 0; line < 15; ++line)
        at = text.find("\r\n", at) + 2;
    return text.substr(at);
}

FrameList listOf(std::vector<std::string> entries)
{
    FrameList list;
    list.setEntries(std::move(entries));
    return list;
}

const std::string S = kSeparatorText;

TEST(DefListFormat, ExampleProjectByteForByte)
{
    EXPECT_EQ(formatDefList(test::exampleList(), test::exampleSettings()), test::kExampleText);
}

TEST(DefListFormat, SettingsBlockOfTheStartUpState)
{
    EXPECT_EQ(formatDefList(FrameList{}, BuildSettings{}),
              "0\r\n2\r\nTemp.def\r\nFALSE\r\nFALSE\r\nFALSE\r\n0\r\n0\r\n\r\n-1\r\nFALSE\r\nFALSE\r\n"
              "FALSE\r\nAuto\r\nAuto\r\n");
}

struct FrameSectionCase {
    const char* what;
    std::vector<std::string> entries;
    std::string expected;
};

void PrintTo(const FrameSectionCase& c, std::ostream* os) { *os << c.what; }

class DefListFrameSection : public testing::TestWithParam<FrameSectionCase> {};

TEST_P(DefListFrameSection, Lines)
{
    FrameList list = listOf(GetParam().entries);
    // Gives each slot its own number, so the output shows which slot a separator read: 10 for the
    // first separator, 11 for the second.
    for (std::size_t k = 0; k < 22; ++k)
        list.setGroupNumber(k, static_cast<std::uint8_t>(10 + k));
    EXPECT_EQ(frameSection(list), GetParam().expected) << GetParam().what;
}

// The ending rule works on characters, not on the extension: "c.jpeg" loses "peg" and gains "bmp",
// giving "c.jbmp", and "zz#0" becomes "zbmp". A separator puts its number on the line of the frame
// before it, or on a line of its own if there is none.
INSTANTIATE_TEST_SUITE_P(
    Lists, DefListFrameSection,
    testing::Values(
        FrameSectionCase{"last three characters become bmp", {"c.jpeg", "d.gif", S}, "c.jbmp\r\nd.bmp  10+\r\n"},
        FrameSectionCase{"bmp and png in any letter case stay as they are", {"a/B.BMP", "b.Bmp", "e.png", "c.PNG", S},
                         "a/B.BMP\r\nb.Bmp\r\ne.png\r\nc.PNG  10+\r\n"},
        FrameSectionCase{"a text shorter than three characters is replaced", {"ab", S}, "bmp  10+\r\n"},
        FrameSectionCase{"a list ending in a frame entry", {"a.bmp", S, "b.bmp"}, "a.bmp  10+\r\nb.bmp\r\n"},
        FrameSectionCase{"separator first and two in a row", {S, "a.bmp", S, S}, "  10+\r\na.bmp  11+\r\n  12+\r\n"},
        FrameSectionCase{"frames inside files stay as they are",
                         {"hero.aseprite#12", S, "sheet.png#0,32,16,16", "x.ase#1", S},
                         "hero.aseprite#12  10+\r\nsheet.png#0,32,16,16\r\nx.ase#1  11+\r\n"},
        FrameSectionCase{"a '#' without a frame's form is a name like any other", {"x#0.gif", "zz#0", "d#1,2"},
                         "x#0.bmp\r\nzbmp\r\nd#bmp\r\n"}));

TEST(DefListFormat, GroupsPastTheTableEndAreZero)
{
    std::vector<std::string> entries;
    for (int g = 0; g < 24; ++g) {
        entries.push_back("f" + std::to_string(g) + ".bmp");
        entries.push_back(S);
    }
    FrameList list = listOf(entries);
    // Slot 21 is the last of the table's 22, so f21 prints 99, while f22 and f23 have no slot.
    list.setGroupNumber(21, 99);
    const std::string section = frameSection(list);
    EXPECT_NE(section.find("f21.bmp  99+\r\nf22.bmp  0+\r\nf23.bmp  0+\r\n"), std::string::npos) << section;
}

} // namespace
} // namespace spritel
