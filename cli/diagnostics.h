#pragma once

#include "compile/project_lint.h"

#include <string>

namespace spritel::cli {

// "spritel: error: " or "spritel: warning: ", the word red or yellow when `colour`.
std::string diagnosticPrefix(Severity severity, bool colour);

// A finding as one line: "spritel: warning: proj.h3l: line 12: message\n". A finding without a
// line names the project only, and not again when its message already starts with the name.
std::string findingLine(const Finding& finding, const std::string& projectName, bool colour);

// {"severity": "warning", "line": 12, "message": "..."}; the line is null for the project as a
// whole.
std::string findingJson(const Finding& finding);

} // namespace spritel::cli
