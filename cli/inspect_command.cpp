#include "cli/inspect_command.h"

#include "cli/def_file_errors.h"
#include "cli/def_report.h"
#include "cli/exit_codes.h"
#include "decode/def_reader.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/printable_text.h"

namespace spritel::cli {

int runInspectCommand(const std::filesystem::path& file, bool json, Console& console)
{
    const std::string name = displayPath(file);
    try {
        const DefOutline info = outlineDefFile(file);
        console.out << (json ? defReportJson(info, name) : defReportText(info, terminalText(name)));
        return kExitSuccess;
    } catch (...) {
        return reportDefFileError(console, name);
    }
}

} // namespace spritel::cli
