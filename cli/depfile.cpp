#include "cli/depfile.h"

#include "core/error.h"
#include "core/file_io.h"
#include "core/printable_text.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace spritel::cli {

std::string depfilePath(std::string_view path)
{
    if (path.find_first_of("\r\n") != std::string_view::npos)
        throw Error("'" + std::string(path) + "' holds a line break, which a dependency file cannot hold; rename it");
    std::string out;
    std::size_t backslashes = 0; // the run of backslashes just written
    for (const char c : path) {
        if (c == ' ' || c == '\t') {
            out.append(backslashes, '\\'); // "\\ " must not read as an escaped blank
            out += '\\';
        } else if (c == '#') {
            out += '\\';
        } else if (c == '$') {
            out += '$';
        }
        out += c;
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return out;
}

std::string inputLines(const std::vector<std::filesystem::path>& inputs, bool forTerminal)
{
    std::string text;
    std::vector<std::string> listed;
    for (const auto& input : inputs) {
        std::string path = genericPathText(input);
        if (std::find(listed.begin(), listed.end(), path) != listed.end())
            continue;
        if (path.starts_with(' ')) // a reader may take blanks after the prefix as part of it
            path.insert(0, "./");
        const bool raw = !forTerminal && path.find_first_of("\r\n") == std::string::npos;
        text.append(kInputLinePrefix).append(" ").append(raw ? path : terminalText(path)).append("\n");
        listed.push_back(std::move(path));
    }
    return text;
}

std::string depfileText(const std::filesystem::path& target, const std::vector<std::filesystem::path>& prerequisites)
{
    std::string text = depfilePath(genericPathText(target)) + ":";
    std::vector<std::string> listed;
    for (const auto& prerequisite : prerequisites) {
        std::string word = depfilePath(genericPathText(prerequisite));
        if (std::find(listed.begin(), listed.end(), word) != listed.end())
            continue;
        text += " \\\n  " + word;
        listed.push_back(std::move(word));
    }
    text += "\n";
    // An empty rule for every input, so that make does not stop when a frame leaves the project.
    for (const auto& word : listed)
        text += "\n" + word + ":\n";
    return text;
}

} // namespace spritel::cli
