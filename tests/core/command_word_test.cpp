#include "core/command_word.h"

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
        const std::string line = "spritel " + commandWord(text);
        std::wstring wide(line.size(), L'\0');
        wide.resize(::MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), wide.data(),
                                          static_cast<int>(wide.size())));
        int count = 0;
        wchar_t** args = ::CommandLineToArgvW(wide.c_str(), &count);
        ASSERT_EQ(count, 2) << text;
        std::string back(text.size() * 2, '\0');
        back.resize(::WideCharToMultiByte(CP_UTF8, 0, args[1], -1, back.data(), static_cast<int>(back.size()), nullptr,
                                          nullptr) - 1);
        ::LocalFree(args);
        EXPECT_EQ(back, text);
    }
}
#endif

} // namespace
} // namespace spritel
