/*
 * Checks that commandWord leaves plain text alone and quotes the rest by the rules of the platform
 * it is built for, and on Windows that the system's own splitter undoes the quoting.
 */
#include "core/command_word.h"
#include "core/file_io.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace spritel {
namespace {

TEST(CommandWord, PlainWordsStayAndOthersAreQuotedForTheSystemsShell)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"parts/knight.h3l", "parts/knight.h3l"},
        {"--share-frames", "--share-frames"},
#ifdef _WIN32
        {"C:\\mods\\knight.h3l", "C:\\mods\\knight.h3l"},
        {"my mods\\knight.h3l", "\"my mods\\knight.h3l\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"folder\\ end\\", "\"folder\\ end\\\\\""},
        {"", "\"\""},
#else
        {"my mods/knight.h3l", "'my mods/knight.h3l'"},
        {"it's", "'it'\\''s'"},
        {"$HOME", "'$HOME'"},
        {"", "''"},
#endif
    };
    for (const auto& [text, word] : cases)
        EXPECT_EQ(commandWord(text), word) << text;
}

#ifdef _WIN32
// A program started with the quoted word gets the text back: the C runtime and CommandLineToArgvW
// split command lines by the same rules.
TEST(CommandWord, WindowsSplitsTheWordBackIntoTheText)
{
    for (const std::string text : {"a b", "a\\\\ b\\", "\"quoted\" \\\"", "tab\there", "trail\\\\", "ż ó"}) {
        // The program name comes first because the splitter reads the first word by other rules,
        // without backslash escapes.
        int count = 0;
        wchar_t** args = ::CommandLineToArgvW(pathFromText("spritel " + commandWord(text)).c_str(), &count);
        ASSERT_EQ(count, 2) << text;
        const std::string back = displayPath(args[1]);
        ::LocalFree(args);
        EXPECT_EQ(back, text);
    }
}
#endif

} // namespace
} // namespace spritel
