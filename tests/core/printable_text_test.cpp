/*
 * Runs terminalText over a table of texts and their expected display. Valid UTF-8 and printable
 * ASCII stay, while control characters and bytes that form no valid character become \x and two
 * capital hex digits.
 */
#include "core/printable_text.h"

#include <gtest/gtest.h>

namespace spritel {
namespace {

struct TextCase {
    const char* what;
    std::string text;
    std::string shown;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw control
// bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class TerminalText : public testing::TestWithParam<TextCase> {};

TEST_P(TerminalText, KeepsCharactersAndEscapesWhatATerminalWouldObey)
{
    EXPECT_EQ(terminalText(GetParam().text), GetParam().shown);
}

// Some literals are split because a hex escape takes in every hex digit after it: the 2 of 2J
// would join \x9b. The zero byte needs an explicit length, or the string would end before it.
INSTANTIATE_TEST_SUITE_P(
    Table, TerminalText,
    testing::Values(
        TextCase{"PlainAsciiAndBackslashesStay", "C:\\mod\\knight 1.bmp", "C:\\mod\\knight 1.bmp"},
        TextCase{"ScreenClearAndTitle", "\x1b[2J\x1b]0;x\x07", "\\x1B[2J\\x1B]0;x\\x07"},
        TextCase{"LineBreaksTabsAndDelete", "a\nb\rc\td\x7f", "a\\x0Ab\\x0Dc\\x09d\\x7F"},
        TextCase{"ZeroByte", std::string("a\0b", 3), "a\\x00b"},
        TextCase{"Utf8Stays", "\xc5\xbc\xc3\xb3\xc5\x82w \xe2\x82\xac \xf0\x9f\x90\x89", "\xc5\xbc\xc3\xb3\xc5\x82w \xe2\x82\xac \xf0\x9f\x90\x89"},
        TextCase{"C1ControlAsUtf8", "a\xc2\x9b" "2J", "a\\xC2\\x9B2J"},
        TextCase{"C1ControlAsOneByte", "a\x9b" "2J", "a\\x9B2J"},
        TextCase{"Windows1250Byte", "\xb9" "ab", "\\xB9ab"},
        TextCase{"CutCharacterAtTheEnd", "ab\xe2\x82", "ab\\xE2\\x82"},
        TextCase{"OverlongSlash", "\xc0\xaf", "\\xC0\\xAF"},
        TextCase{"Surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        TextCase{"PastTheLastCodePoint", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace spritel
