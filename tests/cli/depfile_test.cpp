/*
 * Checks the make rules written for a DEF: first how one path is escaped, then the whole text
 * built from such paths.
 */
#include "cli/depfile.h"

#include <gtest/gtest.h>

namespace spritel::cli {
namespace {

TEST(Depfile, PathsStayOneWord)
{
    const std::pair<const char*, const char*> cases[]{
        {"art/walk1.bmp", "art/walk1.bmp"},
        {"my art/walk 1.bmp", "my\\ art/walk\\ 1.bmp"},
        {"tab\there", "tab\\\there"},
        {"a\\ b", "a\\\\\\ b"},   // a backslash before a blank is doubled, then the blank escaped
        {"a\\b", "a\\b"},         // elsewhere it stays
        {"#1.bmp", "\\#1.bmp"},
        {"$HOME.bmp", "$$HOME.bmp"},
    };
    for (const auto& [path, word] : cases)
        EXPECT_EQ(depfilePath(path), word) << path;
}

// `a.bmp` is given twice and listed once, at its first place. The empty rules let make go on when
// a prerequisite has since been deleted or renamed.
TEST(Depfile, OneRuleWithEachPrerequisiteOnceThenAnEmptyRuleForEach)
{
    EXPECT_EQ(depfileText("out dir/x.def", {"p.h3l", "a.bmp", "b.bmp", "a.bmp"}),
              "out\\ dir/x.def: \\\n  p.h3l \\\n  a.bmp \\\n  b.bmp\n"
              "\np.h3l:\n\na.bmp:\n\nb.bmp:\n");
    EXPECT_EQ(depfileText("x.def", {}), "x.def:\n");
}

} // namespace
} // namespace spritel::cli
