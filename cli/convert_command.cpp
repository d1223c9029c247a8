/*
 * Turns pictures into BMP files in one folder. The command-line class gathers raw text, turns it
 * into options and hands them to the run function, which expands the inputs into frame sources,
 * chooses one set of colours over them all, cuts sheets when a grid is given, settles the output
 * names, and then stages the encoded files and commits them together. Inputs, counts, sources and
 * outputs are separate lists matched by position, so each must keep the order of the command line.
 */
#include "cli/convert_command.h"

#include "cli/command.h"
#include "cli/command_options.h"

#include "cli/diagnostics.h"
#include "cli/exit_codes.h"
#include "cli/palette_report.h"
#include "compile/frame_colours.h"
#include "core/ascii_text.h"
#include "core/bitmap.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/frame_reference.h"
#include "core/printable_text.h"
#include "core/output_file.h"
#include "core/sheet_grid.h"

#include <algorithm>
#include <map>

namespace spritel::cli {

namespace {

// A cell's or a frame's file name: the input's name cut so that the number still falls within
// the 8 characters a frame name takes of it ("hero-sheet" -> hero-s01.bmp ... hero-s12.bmp).
std::filesystem::path numberedFileName(const std::filesystem::path& input, std::size_t number, std::size_t count)
{
    // The width comes from the count, not from the number, so all names of one input ask for
    // equally many digits: 12 cells ask for 2, 120 cells for 3.
    const std::size_t digits = std::max<std::size_t>(2, std::to_string(count).size());
    return pathFromText(numberedStem(displayPath(input.stem()), number, digits) + ".bmp");
}

// DIR/NAME.bmp for every input, or DIR/NAME01.bmp ... for every cell or frame of it
// (`counts[i]`, 0 for a whole picture). Two pictures with one name would lose one; an output may
// be none of the inputs, and (without --force) no file may stand under its name.
std::vector<std::filesystem::path> outputPaths(const ConvertCommandOptions& options, ExistingFile existing,
                                               const std::vector<std::size_t>& counts)
{
    // Every output is held against every input, not just its own: a frame of hero.ase may be named
    // hero01.bmp, which can be another picture on the command line.
    std::vector<CommandFile> read;
    for (const auto& input : options.inputs)
        read.push_back({input, "one of its inputs (" + displayPath(input) + ")"});
    std::vector<std::filesystem::path> outputs;
    // Maps each output to the input that claimed it first, so that a clash can name both.
    std::map<std::filesystem::path, std::filesystem::path> taken;
    for (std::size_t i = 0; i < options.inputs.size(); ++i) {
        const auto& input = options.inputs[i];
        std::vector<std::filesystem::path> named;
        // Just one of the two steps adds names, as the loop below does not run for a count of 0.
        // An Aseprite file with a single frame has the count 1, so it is still numbered.
        if (counts[i] == 0)
            named.push_back(options.outputFolder / input.filename().replace_extension(".bmp"));
        for (std::size_t part = 1; part <= counts[i]; ++part)
            named.push_back(options.outputFolder / numberedFileName(input, part, counts[i]));
        for (auto& output : named) {
            // emplace() leaves an earlier entry alone and returns it, so `at->second` is the first
            // claimant: art/hero.png and art/hero.bmp both lead to hero.bmp, and the second one
            // throws. The map holds its own copy of the path, so the move below does not disturb
            // it.
            if (const auto [at, added] = taken.emplace(output, input); !added)
                throw Error(displayPath(input) + ": would be written to " + displayPath(output) + " like "
                            + displayPath(at->second) + "; convert them into separate folders");
            refuseOutputNamedAfterInput({output, "the converted picture"}, read, existing);
            outputs.push_back(std::move(output));
        }
    }
    return outputs;
}

} // namespace

int runConvertCommand(const ConvertCommandOptions& options, Console& console)
{
    // Both live outside the try block because the summary after it reads them.
    MappingSummary mapping;
    std::size_t written = 0;
    try {
        const ExistingFile existing = options.replaceExisting ? ExistingFile::ReplaceItself : ExistingFile::Refuse;
        // An Aseprite file gives each of its frames; a numbered picture each.
        std::vector<FrameSource> sources;
        // One count per input, while `sources` has one entry per frame. With a grid each input
        // must be a whole picture and so gives one source, which lets the sheet loop below use a
        // source's index for `counts` as well.
        std::vector<std::size_t> counts;
        for (const auto& input : options.inputs) {
            const auto frames = framesOfFile(input);
            if (options.grid && frames.front().isPart())
                throw Error(displayPath(input) + ": is an Aseprite file, whose frames are its own: --grid cuts pictures");
            sources.insert(sources.end(), frames.begin(), frames.end());
            counts.push_back(frames.front().isPart() ? frames.size() : 0);
        }
        // Chosen once over all sources, before any picture is read, so that the pictures share one
        // choice of colours whatever their order.
        const FrameColours colours = chooseFrameColours(sources, options.colours);
        // Sheets are read first: their cells name the outputs.
        std::vector<Bitmap> sheets;
        std::vector<std::vector<PixelRect>> cells;
        // The sheets stay in memory until they are written, because the number of their cells
        // decides the names. Each is read only here, so `mapping` takes it in once.
        if (options.grid)
            for (std::size_t i = 0; i < sources.size(); ++i) {
                sheets.push_back(readFrameBitmap(sources[i], colours, mapping));
                cells.push_back(sheetCells(sheets.back(), *options.grid, sources[i].name()));
                counts[i] = cells.back().size();
            }
        // All names are settled before the folder is created, so a clash or a refused name leaves
        // no new folder behind.
        const auto outputs = outputPaths(options, existing, counts);
        // The overload with an error code does not throw for a failed folder, which lets the
        // message name it; a folder that already exists is no error.
        std::error_code error;
        std::filesystem::create_directories(options.outputFolder, error);
        if (error)
            throw Error(displayPath(options.outputFolder) + ": cannot create the folder: " + error.message());
        // Each picture is written and closed before the next; all are renamed together.
        StagedFiles staged(outputs.size());
        // The number of files staged so far is the index of the next output. With 3 cells in the
        // first sheet, the second sheet's first cell takes outputs[3], which fits because
        // outputPaths() lists the cells in this same order.
        if (options.grid) {
            for (std::size_t i = 0; i < sheets.size(); ++i)
                for (const auto& cell : cells[i])
                    staged.add(outputs[staged.size()], existing, encodeBitmap(cutCell(sheets[i], cell)));
        } else {
            // Without a grid there are as many outputs as sources, one for a whole picture and one
            // per Aseprite frame, so one index serves both. Each bitmap is dropped before the next
            // is read.
            for (std::size_t i = 0; i < outputs.size(); ++i)
                staged.add(outputs[i], existing, encodeBitmap(readFrameBitmap(sources[i], colours, mapping)));
        }
        // Reached only when every picture was read, encoded and added; an exception before it goes
        // to the handler with nothing committed.
        staged.commit();
        written = outputs.size();
    } catch (const std::exception& e) {
        console.err << errorLine(exceptionText(e), console.errColour);
        return kExitError;
    }
    if (!options.quiet) {
        console.out << "wrote " << counted(written, "picture", "pictures") << " into "
                    << terminalText(displayPath(options.outputFolder)) << '\n';
        if (mapping.frames > 0)
            console.out << mappingSummaryText(mapping) << '\n';
    }
    return kExitSuccess;
}


namespace {

// The options registered here hold references to the members, so the object must stay alive at one
// address until parsing is over. Flags go straight into `options_`; values that need converting
// wait as text for takeParsed().
class ConvertCommandLine final : public Command {
public:
    explicit ConvertCommandLine(CLI::App& command)
    {
        command.add_option("pictures", inputs_, "BMP or PNG pictures, or Aseprite files (NAME01.bmp ... for each frame)")->required()->type_name("FILE...");
        command.add_option("-o,--output", folder_, "The folder to write into, made when missing (NAME.bmp for each picture)")
            ->required()
            ->type_name("DIR");
        // The check uses the parser that takeParsed() calls later, so both go by the same grammar.
        command.add_option("--grid", grid_,
                           "Cut each picture as a sprite sheet into cells of WxH, row by row (WxH+OFFSET+SPACING for "
                           "sheets with margins); empty cells at the end are dropped; NAME01.bmp ... for each cell")
            ->type_name("WxH")
            ->check(readerCheck(parseSheetGrid));
        command.add_flag("--force", options_.replaceExisting,
                         "Replace files standing under the pictures' names (a link is replaced itself, not its target)");
        command.add_flag("-q,--quiet", options_.quiet, "No summary");
        addColourOptions(command, colours_);
        command.footer(commandFooter("  spritel convert art/*.png -o touched-up/ --quantize\n"
                                     "  spritel convert hero-sheet.png --grid 32x32 -o hero/\n"));
    }

    // Call it once, after parsing: the inputs are appended, so a second call would list each of
    // them twice.
    void takeParsed() override
    {
        for (const auto& input : inputs_)
            options_.inputs.push_back(pathFromText(input));
        options_.outputFolder = pathFromText(folder_);
        options_.colours = colourSettings(colours_);
        // An empty text means no grid was given; `grid` then stays unset and the pictures are
        // converted whole.
        if (!grid_.empty())
            options_.grid = parseSheetGrid(grid_);
    }

    int run(Console& console) override { return runConvertCommand(options_, console); }

private:
    std::vector<std::string> inputs_;
    std::string folder_;
    std::string grid_;
    ColourLine colours_;
    ConvertCommandOptions options_;
};

} // namespace

std::unique_ptr<Command> setUpConvertCommand(CLI::App& command) { return std::make_unique<ConvertCommandLine>(command); }

} // namespace spritel::cli
