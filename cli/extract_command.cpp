#include "cli/extract_command.h"

#include "cli/def_file_errors.h"
#include "cli/exit_codes.h"
#include "core/ascii_text.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/printable_text.h"

namespace spritel::cli {

namespace {

// Enough reasons to see what kind they are; the rest are counted.
constexpr std::size_t kShownDifferences = 10;

} // namespace

int runExtractCommand(const ExtractCommandOptions& options, Console& console)
{
    const std::string name = displayPath(options.def);
    try {
        const ExtractionResult result = extractDef(options.def, options.outputFolder, options.extraction);
        if (options.quiet)
            return kExitSuccess;
        const auto& written = result.picturesOnly ? result.listing : result.project;
        console.out << "wrote " << counted(result.pictures, "picture", "pictures") << " for "
                    << counted(result.entries, "frame", "frames") << " and " << terminalText(displayPath(written)) << '\n';
        if (result.picturesOnly) {
            if (!result.picturesOnlyReason.empty())
                console.out << "note: pictures only, no project: " << terminalText(result.picturesOnlyReason) << '\n';
            return kExitSuccess;
        }
        const auto& differences = result.rebuildDifferences;
        if (!differences.empty())
            console.out << "note: the rebuilt DEF will not be the same byte for byte:\n";
        for (std::size_t i = 0; i < differences.size() && i < kShownDifferences; ++i)
            console.out << "  " << terminalText(differences[i]) << '\n';
        if (differences.size() > kShownDifferences)
            console.out << "  and " << differences.size() - kShownDifferences << " more\n";
        console.out << "rebuild with: " << terminalText(result.rebuildCommand) << '\n';
        return kExitSuccess;
    } catch (...) {
        return reportDefFileError(console, name);
    }
}

} // namespace spritel::cli
