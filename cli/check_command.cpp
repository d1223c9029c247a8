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
        std::vector<std::string> objects;
        for (const auto& finding : findings)
            objects.push_back(findingJson(finding));
        console.out << jsonBlock({jsonField("project", jsonString(name)), jsonField("errors", errors),
                                  jsonField("warnings", warnings), jsonField("findings", jsonArray(objects, "  "))})
                           + "\n";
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
