#include "cli/extract_command.h"

#include "cli/def_file_errors.h"
#include "cli/exit_codes.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/printable_text.h"

namespace spritel::cli {

int runExtractCommand(const ExtractCommandOptions& options, Console& console)
{
    const std::string name = displayPath(options.def);
    try {
        const ExtractionResult result = extractDef(options.def, options.outputFolder, options.extraction);
        if (!options.quiet) {
            console.out << "wrote " << result.pictures << (result.pictures == 1 ? " picture" : " pictures") << " for "
                        << result.entries << (result.entries == 1 ? " frame" : " frames") << " and "
                        << terminalText(displayPath(result.project)) << '\n';
            for (const auto& changed : result.changedNames)
                console.out << "note: frame name '" << terminalText(changed)
                            << "' does not come back from its picture's name\n";
            console.out << "rebuild with: " << terminalText(result.rebuildCommand) << '\n';
        }
        return kExitSuccess;
    } catch (...) {
        return reportDefFileError(console, name);
    }
}

} // namespace spritel::cli
