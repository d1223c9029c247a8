#include "core/ascii_text.h"

#include <gtest/gtest.h>

#include <string>

namespace spritel {
namespace {

// Only A-Z fold: their neighbours in the code table and every byte past 0x7F (UTF-8 sequences,
// Windows-1250 or Latin-1 capitals) stay as they are, whatever the locale says.
TEST(AsciiText, OnlyAsciiLettersChangeCase)
{
    const struct {
        std::string text;
        std::string lower;
    } cases[] = {
        {"WALK01.BMP", "walk01.bmp"},
        {"@AZ[`az{", "@az[`az{"},
        {"\xC5\xBB" "ABA.PNG", "\xC5\xBB" "aba.png"}, // UTF-8 "Ż" stays
        {"\xAF\xC0\xDE", "\xAF\xC0\xDE"},             // Windows-1250 capitals stay
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(asciiLowerCase(c.text), c.lower) << c.text;
    EXPECT_EQ(asciiUpper('a'), 'A');
    EXPECT_EQ(asciiUpper('{'), '{');
    EXPECT_EQ(asciiUpper('\xE0'), '\xE0');
}

TEST(AsciiText, ComparesAndEndsWithoutCase)
{
    const struct {
        std::string a;
        std::string b;
        bool equal;
        bool endsWith; // a ends with b
    } cases[] = {
        {".BMP", ".bmp", true, true},
        {"walk.Png", ".pNG", false, true},
        {"png", ".png", false, false}, // shorter than the tail
        {".bmp", ".bm", false, false},
        {"\xC0", "\xE0", false, false}, // Latin-1 capital and small letter: not ASCII
        {"x", "", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(equalsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(endsWithNoCase(c.a, c.b), c.endsWith) << c.a << " / " << c.b;
    }
}

TEST(AsciiText, DigitsAndLettersAreAsciiOnly)
{
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        EXPECT_EQ(isAsciiDigit(ch), c >= '0' && c <= '9') << c;
        EXPECT_EQ(isAsciiLetter(ch), (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
    }
}

TEST(AsciiText, CountTakesTheNounThatFitsIt)
{
    EXPECT_EQ(counted(0, "frame", "frames"), "0 frames");
    EXPECT_EQ(counted(1, "frame", "frames"), "1 frame");
    EXPECT_EQ(counted(2, "group", "groups"), "2 groups");
}

} // namespace
} // namespace spritel
