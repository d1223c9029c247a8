/*
 * Compares two DEF files, prints the report on standard output and, if asked, writes a picture of
 * the differing frames. Both readers stay open throughout, since the comparison and then the sheet
 * read from them. `current` follows each step, so that the single handler at the end can name the
 * right file.
 */
#include "cli/diff_command.h"

#include "cli/command.h"
#include "cli/command_options.h"

#include "cli/def_file_errors.h"
#include "cli/diff_report.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "core/png_writer.h"
#include "core/printable_text.h"
#include "decode/def_comparison.h"
#include "preview/difference_sheet.h"

namespace spritel::cli {

namespace {

constexpr int kExitSame = 0;
constexpr int kExitDiffer = 1;
constexpr int kExitTrouble = 2; // diff's own code for "could not compare", not the usual 1

// The differing frames on a PNG; nothing is written when no frame's pixels differ.
bool writeSheet(DefRecordReader& a, DefRecordReader& b, const DefComparison& comparison,
                const DiffCommandOptions& options, const std::string& name)
{
    const RgbaImage sheet = differenceSheet(a, b, comparison, name);
    // An empty image means there was nothing to draw. Returning before the output is opened leaves
    // a file already under that name as it was.
    if (sheet.width == 0)
        return false;
    StagedFile output(options.sheet);
    output.write(encodePng(sheet));
    output.commit();
    return true;
}

} // namespace

int runDiffCommand(const DiffCommandOptions& options, Console& console)
{
    const std::string nameA = displayPath(options.a);
    const std::string nameB = displayPath(options.b);
    // Must be set before each step that can throw, since the handler has nothing else to tell it
    // which file was in use.
    std::string current = nameA; // the file an error is about
    try {
        // Checked before either file is opened, so a sheet path that names an input is refused
        // before any report is printed.
        if (!options.sheet.empty()) {
            current = displayPath(options.sheet);
            const CommandFile read[] = {{options.a, "a DEF file it compares"}, {options.b, "a DEF file it compares"}};
            refuseOutputThatIsInput({options.sheet, "the difference sheet"}, read);
        }
        current = nameA;
        DefRecordReader a(options.a);
        current = nameB;
        DefRecordReader b(options.b);
        current = nameA + " and " + nameB;
        const DefComparison comparison = compareDefs(a, b);
        // The report is printed before the sheet is written, so a sheet that fails still leaves
        // the whole report on standard output, with exit code 2.
        console.out << (options.json ? diffReportJson(comparison, nameA, nameB) : diffReportText(comparison));
        if (!options.sheet.empty()) {
            current = displayPath(options.sheet);
            const bool written = writeSheet(a, b, comparison, options, nameA);
            // The report owns standard output (it may be JSON): the sheet's fate goes to errors.
            console.err << (written ? "wrote " + terminalText(current) + "\n"
                                    : "no frame's pixels differ: " + terminalText(current) + " not written\n");
        }
        // The sheet has no say in the code: files that differ only in a group's number return 1
        // although no sheet is written.
        return comparison.same() ? kExitSame : kExitDiffer;
    } catch (...) {
        // It rethrows the current exception, so it has to be called in this handler. Its own
        // return value is dropped, as 1 would mean "the files differ" here.
        reportDefFileError(console, current);
        return kExitTrouble;
    }
}


namespace {

// Keeps the paths as text while parsing, with the options bound to these members by reference;
// takeParsed() then turns them into paths, and an empty sheet text leaves the sheet path empty,
// which means none is wanted.
class DiffCommandLine final : public Command {
public:
    explicit DiffCommandLine(CLI::App& command)
    {
        command.add_option("first", first_, "The first DEF file")->required()->type_name("FILE");
        command.add_option("second", second_, "The second DEF file")->required()->type_name("FILE");
        command.add_flag("--json", options_.json, "Print JSON instead of text");
        command.add_option("--sheet", sheet_,
                           "Also write a PNG of the frames whose pixels differ: first file, second file, changes in red")
            ->type_name("FILE");
        command.footer(commandFooter("  spritel diff walk.def rebuilt.def\n  spritel diff walk.def new.def --sheet changes.png\n"));
    }

    void takeParsed() override
    {
        options_.a = pathFromText(first_);
        options_.b = pathFromText(second_);
        if (!sheet_.empty())
            options_.sheet = pathFromText(sheet_);
    }

    int run(Console& console) override { return runDiffCommand(options_, console); }

private:
    std::string first_;
    std::string second_;
    std::string sheet_;
    DiffCommandOptions options_;
};

} // namespace

std::unique_ptr<Command> setUpDiffCommand(CLI::App& command) { return std::make_unique<DiffCommandLine>(command); }

} // namespace spritel::cli
