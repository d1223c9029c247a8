#include "deflist/deflist_lines.h"

#include <gtest/gtest.h>

namespace spritel {
namespace {

using Lines = std::vector<std::string_view>;

TEST(DefListLines, LineEndsMayBeCrLfOrLfAndTheLastMayBeMissing)
{
    EXPECT_EQ(splitDefListLines("a\r\nb\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(splitDefListLines("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
    EXPECT_EQ(splitDefListLines(""), Lines{});
    EXPECT_EQ(splitDefListLines("\r\n"), Lines{""});
}

TEST(DefListLines, OnlyTheCrOfALineEndIsRemoved)
{
    // A CR inside a line, or a second one before the LF, is part of the text.
    EXPECT_EQ(splitDefListLines("a\rb\r\r\n"), (Lines{"a\rb\r"}));
}

TEST(DefListLines, ByteOrderMarkInFrontIsDropped)
{
    EXPECT_EQ(splitDefListLines("\xEF\xBB\xBF" "0\r\n7\r\n"), (Lines{"0", "7"}));
}

} // namespace
} // namespace spritel
