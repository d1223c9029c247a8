/*
 * Takes the arguments of `spritel extract`, leaves the extraction itself to extractDef and reports
 * the result on the console. The command object collects plain strings during parsing,
 * takeParsed() turns them into paths and a picture format, and run() passes the options on. So
 * takeParsed() has to come between parsing and run(), or both paths are still empty.
 */
#include "cli/extract_command.h"

#include "cli/command.h"
#include "cli/command_options.h"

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
    // Made outside the try block because the handler needs the name too.
    const std::string name = displayPath(options.def);
    try {
        const ExtractionResult result = extractDef(options.def, options.outputFolder, options.extraction);
        // Quiet leaves out the notes and the rebuild command as well as the summary line.
        if (options.quiet)
            return kExitSuccess;
        const auto& written = result.picturesOnly ? result.listing : result.project;
        console.out << "wrote " << counted(result.pictures, "picture", "pictures") << " for "
                    << counted(result.entries, "frame", "frames") << " and " << terminalText(displayPath(written)) << '\n';
        // A pictures-only result ends here, because there is no project to rebuild from. The note
        // appears only when the result carries a reason.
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
        // With 13 differences the loop prints 10 and this line says "and 3 more". The comparison
        // also guards the subtraction, which is unsigned and would wrap round for a shorter list.
        if (differences.size() > kShownDifferences)
            console.out << "  and " << differences.size() - kShownDifferences << " more\n";
        console.out << "rebuild with: " << terminalText(result.rebuildCommand) << '\n';
        return kExitSuccess;
    } catch (...) {
        // The exception is not passed along, so this call has to stay inside the handler, where
        // the exception is still the current one.
        return reportDefFileError(console, name);
    }
}


namespace {

class ExtractCommandLine final : public Command {
public:
    explicit ExtractCommandLine(CLI::App& command)
    {
        // CLI11 keeps references to these members and fills them while parsing, so the object must
        // stay at the same address until then.
        command.add_option("file", def_, "The DEF file")->required()->type_name("FILE");
        command.add_option("-o,--output", folder_,
                           "The folder to write into (created when missing): a picture per frame and NAME.h3l")
            ->required()
            ->type_name("DIR");
        command.add_option("--format", format_, "The pictures' file format (default: bmp)")
            ->check(oneOf({"bmp", "png"}, "picture format"))
            ->type_name("bmp|png");
        command.add_flag("--force", options_.extraction.replaceExisting,
                         "Replace files standing under the names it writes (a link is replaced itself, not its target)");
        command.add_flag("--pictures-only", options_.extraction.picturesOnly,
                         "Every record as a picture and NAME.txt listing groups, numbers, names and offsets; no project");
        command.add_flag("-q,--quiet", options_.quiet, "No summary");
        command.footer(commandFooter("  spritel extract walk.def -o parts\n  spritel build parts/walk.h3l -o walk.def\n"));
    }

    void takeParsed() override
    {
        options_.def = pathFromText(def_);
        options_.outputFolder = pathFromText(folder_);
        // Any text other than "png" means BMP, so a further format needs a branch here as well as
        // an entry in the option's check.
        options_.extraction.format = format_ == "png" ? PictureFormat::Png : PictureFormat::Bmp;
    }

    int run(Console& console) override { return runExtractCommand(options_, console); }

private:
    std::string def_;
    std::string folder_;
    std::string format_ = "bmp";
    ExtractCommandOptions options_;
};

} // namespace

std::unique_ptr<Command> setUpExtractCommand(CLI::App& command) { return std::make_unique<ExtractCommandLine>(command); }

} // namespace spritel::cli
