/*
 * Tests wildcard matching at two levels. A table gives nameMatches one pattern and one name at a
 * time, covering stars, sets, hidden names and characters of several bytes. A second test builds a
 * small folder tree on disk and lets pathsMatching walk it, comparing the paths found relative to
 * the temporary folder.
 */
#include "core/file_io.h"
#include "core/file_pattern.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace spritel {
namespace {

// Windows file names ignore letter case, and so do its patterns.
constexpr bool kIgnoresCase = std::filesystem::path::preferred_separator == '\\';

TEST(FilePattern, NamesMatchAsInTheShell)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // Sets have to be read by character: ą and ę are two bytes each in UTF-8 and share the first,
    // so comparing bytes would confuse them. A leading dot needs a dot in the pattern, which is
    // why * misses .hidden.bmp.
    const Case cases[] = {
        {"walk*.bmp", "walk1.bmp", true},
        {"walk*.bmp", "walk.bmp", true},
        {"walk*.bmp", "walk1.png", false},
        {"*", ".hidden.bmp", false},
        {".*", ".hidden.bmp", true},
        {"?alk.bmp", "walk.bmp", true},
        {"?alk.bmp", "alk.bmp", false},
        {"?.bmp", "ż.bmp", true}, // one character of two bytes
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"*.*.*", "a.b", false},
        {"frame[0-9].bmp", "frame7.bmp", true},
        {"frame[0-9].bmp", "frameA.bmp", false},
        {"frame[!0-9].bmp", "frameA.bmp", true},
        {"frame[]x].bmp", "frame].bmp", true},
        {"frame[*].bmp", "frame*.bmp", true},
        {"frame[*].bmp", "frame1.bmp", false},
        {"frame[.bmp", "frame[.bmp", true}, // an open '[' is itself
        {"klatka[ąę].bmp", "klatkaę.bmp", true},
        {"klatka[!ą].bmp", "klatkaą.bmp", false},
        {"klatka[a-z].bmp", "klatkaą.bmp", false},
        {"WALK[0-9].BMP", "walk1.bmp", kIgnoresCase},
        {"**", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameMatches(c.pattern, c.name), c.matches) << c.pattern << " on " << c.name;
}

TEST(FilePattern, PathsKeepTheFixedPartAsSpeltAndWildcardsCrossNoFolder)
{
    test::TempDir dir;
    for (const char* folder : {"art", "art/walk", "art/run", "art/.old"})
        std::filesystem::create_directories(dir / folder);
    for (const char* file : {"art/walk/1.bmp", "art/walk/2.bmp", "art/run/1.bmp", "art/.old/1.bmp", "art/x.bmp"})
        std::ofstream(dir / file) << "x";

    const std::string base = displayPath(dir.path()) + "/";
    // Cutting off base.size() bytes works only because results begin with the fixed part exactly
    // as the pattern spelt it; a normalised prefix of another length would garble the rest.
    // Sorting keeps the expectations free of the order in which folders are listed.
    auto matching = [&](const std::string& pattern) {
        auto found = pathsMatching(base + pattern);
        for (auto& path : found)
            path.erase(0, base.size());
        std::sort(found.begin(), found.end());
        return found;
    };
    // art/.old also holds a 1.bmp, so its absence shows that * skips hidden folders; .* below asks
    // for them.
    EXPECT_EQ(matching("art/*/1.bmp"), (std::vector<std::string>{"art/run/1.bmp", "art/walk/1.bmp"}));
    EXPECT_EQ(matching("art/*.bmp"), (std::vector<std::string>{"art/x.bmp"}));
    EXPECT_EQ(matching("art/.*/1.bmp"), (std::vector<std::string>{"art/.old/1.bmp"}));
    EXPECT_EQ(matching("*/walk/[12].bmp"), (std::vector<std::string>{"art/walk/1.bmp", "art/walk/2.bmp"}));
    EXPECT_EQ(matching("art/walk/*.png"), std::vector<std::string>{});
    EXPECT_EQ(matching("nothing/*.bmp"), std::vector<std::string>{});
    // ** takes any depth of folders, none included; hidden folders and links to folders stay out.
    EXPECT_EQ(matching("art/**/*.bmp"),
              (std::vector<std::string>{"art/run/1.bmp", "art/walk/1.bmp", "art/walk/2.bmp", "art/x.bmp"}));
    EXPECT_EQ(matching("**/1.bmp"), (std::vector<std::string>{"art/run/1.bmp", "art/walk/1.bmp"}));
    // A closing ** gives the files at any depth, but not the folders walk and run themselves.
    EXPECT_EQ(matching("art/**"), (std::vector<std::string>{"art/run/1.bmp", "art/walk/1.bmp", "art/walk/2.bmp", "art/x.bmp"}));
#ifndef _WIN32
    // The link leads back to art from inside it. If ** followed it, art/walk/loop/walk/2.bmp would
    // turn up too, and so on round the loop. It is made last so that the expectations above see a
    // tree without links.
    std::filesystem::create_directory_symlink(dir / "art", dir / "art/walk/loop");
    EXPECT_EQ(matching("art/**/2.bmp"), (std::vector<std::string>{"art/walk/2.bmp"}));
#endif
}

} // namespace
} // namespace spritel
