#include "cli/check_command.h"

#include "cli/diagnostics.h"
#include "cli/exit_codes.h"
#include "cli/json_text.h"
#include "cli/project_check.h"
#include "core/ascii_text.h"
#include "core/file_io.h"
#include "core/printable_text.h"

#include <algorithm>

namespace spritel::cli {

int runCheckCommand(const BuildCommandOptions& options, Console& console)
{
    const std::string name = displayPath(options.project);
    const auto findings = checkProject(options);
    const auto errors = static_cast<std::size_t>(std::count_if(
        findings.begin(), findings.end(), [](const Finding& f) { return f.severity == Severity::Error; }));
    const std::size_t warnings = findings.size() - errors;

    if (options.json) {
        std::string json = "{\n  \"project\": " + jsonString(name) + ",\n  \"errors\": " + std::to_string(errors)
            + ",\n  \"warnings\": " + std::to_string(warnings) + ",\n  \"findings\": [";
        for (std::size_t i = 0; i < findings.size(); ++i)
            json += (i == 0 ? "\n    " : ",\n    ") + findingJson(findings[i]);
        json += findings.empty() ? "]\n}\n" : "\n  ]\n}\n";
        console.out << json;
    } else if (findings.empty()) {
        console.out << terminalText(name) << ": no problems found\n";
    } else {
        for (const auto& finding : findings)
            console.out << findingLine(finding, name, console.outColour);
        console.out << terminalText(name) << ": " << counted(errors, "error", "errors") << ", " << counted(warnings, "warning", "warnings")
                    << '\n';
    }
    return errors > 0 ? kExitError : kExitSuccess;
}

} // namespace spritel::cli
