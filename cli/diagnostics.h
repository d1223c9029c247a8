#pragma once

#include "compile/project_lint.h"

#include <exception>
#include <string>
#include <string_view>

namespace spritel::cli {

// "spritel: error: " or "spritel: warning: ", the word red or yellow when `colour`.
std::string diagnosticPrefix(Severity severity, bool colour);

// A finding as one line: "spritel: warning: proj.h3l: line 12: message\n". A finding without a
// line names the project only, and not again when its message already starts with the name.
std::string findingLine(const Finding& finding, const std::string& projectName, bool colour);

// "spritel: error: message\n", the message's control bytes escaped (core/printable_text.h).
std::string errorLine(std::string_view message, bool colour);

// An exception's message; for a failed allocation (a size read from a file too large to hold)
// words saying so, never a bare "std::bad_alloc"; for a file that stands in the way, how to
// replace it.
std::string exceptionText(const std::exception& e);

// The same for a message about `name`, the file being read or written: the core's errors name
// their file themselves; anything else gets "NAME: " before it.
std::string failureMessage(const std::exception& e, const std::string& name);

// {"severity": "warning", "line": 12, "message": "..."}; the line is null for the project as a
// whole.
std::string findingJson(const Finding& finding);

} // namespace spritel::cli
