/*
 * Converts between Windows-1250 and UTF-8 in both directions and checks what happens to text that
 * does not fit. Characters without a Windows-1250 byte are replaced and their places reported,
 * while bytes that are not valid UTF-8 pass through unchanged.
 */
#include "core/windows1250.h"

#include <gtest/gtest.h>

using namespace spritel;

TEST(Windows1250, EveryByteGoesToUtf8AndBack)
{
    // Each byte is converted on its own, from 1 to 255; zero is left out.
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string text = utf8FromWindows1250(byte);
        EXPECT_TRUE(isValidUtf8(text)) << b;
        const Windows1250Text back = windows1250FromUtf8(text);
        EXPECT_EQ(back.bytes, byte) << b;
        EXPECT_TRUE(back.replaced.empty()) << b;
    }
}

TEST(Windows1250, PolishLetters)
{
    const std::string utf8 = "\xC4\x85\xC4\x87\xC4\x99\xC5\x82\xC5\x84\xC3\xB3\xC5\x9B\xC5\xBA\xC5\xBC"
                             "\xC4\x84\xC4\x86\xC4\x98\xC5\x81\xC5\x83\xC3\x93\xC5\x9A\xC5\xB9\xC5\xBB"; // ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ
    const std::string bytes = "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
    EXPECT_EQ(windows1250FromUtf8(utf8).bytes, bytes);
    EXPECT_EQ(utf8FromWindows1250(bytes), utf8);
}

TEST(Windows1250, CharactersItCannotHoldBecomeUnderscores)
{
    const Windows1250Text text = windows1250FromUtf8("a\xE2\x98\x83" "b\xF0\x9F\x90\x89\xC3\xA6"); // a☃b🐉æ
    EXPECT_EQ(text.bytes, "a_b__");
    // Positions count bytes of the result, not of the input: the three-byte snowman and the
    // four-byte dragon each shrink to one underscore, at 1 and 3.
    EXPECT_EQ(text.replaced, (std::vector<std::size_t>{1, 3, 4}));
}

TEST(Windows1250, BytesThatAreNotUtf8AreKept)
{
    const Windows1250Text text = windows1250FromUtf8("\xBF\xC5x\xED\xA0\x80"); // a lone byte, a cut character, a surrogate
    EXPECT_EQ(text.bytes, "\xBF\xC5x\xED\xA0\x80");
    EXPECT_TRUE(text.replaced.empty());
}

TEST(Windows1250, Utf8Validity)
{
    EXPECT_TRUE(isValidUtf8(""));
    EXPECT_TRUE(isValidUtf8("plain/ascii.bmp"));
    EXPECT_TRUE(isValidUtf8("\xC5\xBA" "d\xC5\xBA" "b\xC5\x82o01.bmp"));
    // The same name as above in Windows-1250 bytes, where 0x9F and 0xB3 stand alone and so cannot
    // be UTF-8.
    EXPECT_FALSE(isValidUtf8("\x9F" "d\x9F" "b\xB3o01.bmp"));
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));  // overlong
    EXPECT_FALSE(isValidUtf8("ab\xC5"));   // cut at the end
}
