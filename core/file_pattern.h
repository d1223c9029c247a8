#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace spritel {

// Shell-style patterns over paths held as UTF-8 text, the same on every system: `*` any run of
// characters, `?` one character, `[abc]`, `[a-z]`, `[!a-z]` one of a set (`[*]` a literal `*`),
// and a whole component `**` any depth of folders, none included (`art/**/*.bmp`; a final `**`
// every file below).
// A wildcard never matches a separator, nor the leading dot of a hidden name unless the pattern
// has the dot itself. Names match without regard to case where the file system ignores it
// (Windows).

bool hasWildcard(std::string_view pattern);

// Whether one name (no separator) matches one pattern component.
bool nameMatches(std::string_view pattern, std::string_view name);

// Every existing file or folder that `pattern` names, as the pattern spells its fixed part
// ("art/walk*.bmp" gives "art/walk1.bmp", ...), in no particular order. Folders that cannot be
// read are passed over.
std::vector<std::string> pathsMatching(const std::string& pattern);

} // namespace spritel
