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
#include "core/printable_text.h"
#include "core/output_file.h"
#include "core/sheet_grid.h"

#include <algorithm>
#include <map>

namespace spritel::cli {

namespace {

// A cell's file name: the sheet's name cut so that the cell's number still falls within the 8
// characters a frame name takes of it ("hero-sheet" -> hero-s01.bmp ... hero-s12.bmp).
std::filesystem::path cellFileName(const std::string& stem, std::size_t cell, std::size_t cells)
{
    const std::size_t digits = std::max<std::size_t>(2, std::to_string(cells).size());
    std::string number = std::to_string(cell);
    number.insert(0, digits - number.size(), '0');
    std::string name;
    std::size_t characters = 0;
    for (const char c : stem) {
        const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80; // not a UTF-8 continuation byte
        if (starts && characters++ + digits >= 8)
            break;
        name += c;
    }
    return pathFromText(name + number + ".bmp");
}

// DIR/NAME.bmp for every input, or with a grid DIR/NAME01.bmp ... for every cell of it. Two
// pictures with one name would lose one; an output may be none of the inputs, and (without
// --force) no file may stand under its name.
std::vector<std::filesystem::path> outputPaths(const ConvertCommandOptions& options, ExistingFile existing,
                                               const std::vector<std::size_t>& cellCounts)
{
    std::vector<CommandFile> read;
    for (const auto& input : options.inputs)
        read.push_back({input, "one of its inputs (" + displayPath(input) + ")"});
    std::vector<std::filesystem::path> outputs;
    std::map<std::filesystem::path, std::filesystem::path> taken;
    for (std::size_t i = 0; i < options.inputs.size(); ++i) {
        const auto& input = options.inputs[i];
        std::vector<std::filesystem::path> named;
        if (!options.grid) {
            named.push_back(options.outputFolder / input.filename().replace_extension(".bmp"));
        } else {
            for (std::size_t cell = 1; cell <= cellCounts[i]; ++cell)
                named.push_back(options.outputFolder / cellFileName(displayPath(input.stem()), cell, cellCounts[i]));
        }
        for (auto& output : named) {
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
    MappingSummary mapping;
    std::size_t written = 0;
    try {
        const ExistingFile existing = options.replaceExisting ? ExistingFile::ReplaceItself : ExistingFile::Refuse;
        std::vector<FrameSource> sources;
        for (const auto& input : options.inputs)
            sources.push_back({input, std::nullopt, std::nullopt});
        const FrameColours colours = chooseFrameColours(sources, options.colours);
        // Sheets are read first: their cells name the outputs.
        std::vector<Bitmap> sheets;
        std::vector<std::vector<PixelRect>> cells;
        std::vector<std::size_t> cellCounts;
        if (options.grid)
            for (const auto& source : sources) {
                sheets.push_back(readFrameBitmap(source, colours, mapping));
                cells.push_back(sheetCells(sheets.back(), *options.grid, source.name()));
                cellCounts.push_back(cells.back().size());
            }
        const auto outputs = outputPaths(options, existing, cellCounts);
        std::error_code error;
        std::filesystem::create_directories(options.outputFolder, error);
        if (error)
            throw Error(displayPath(options.outputFolder) + ": cannot create the folder: " + error.message());
        // Each picture is written and closed before the next; all are renamed together.
        StagedFiles staged(outputs.size());
        if (options.grid) {
            for (std::size_t i = 0; i < sheets.size(); ++i)
                for (const auto& cell : cells[i])
                    staged.add(outputs[staged.size()], existing, encodeBitmap(cutCell(sheets[i], cell)));
        } else {
            for (std::size_t i = 0; i < outputs.size(); ++i)
                staged.add(outputs[i], existing, encodeBitmap(readFrameBitmap(sources[i], colours, mapping)));
        }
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

class ConvertCommandLine final : public Command {
public:
    explicit ConvertCommandLine(CLI::App& command)
    {
        command.add_option("pictures", inputs_, "BMP or PNG pictures")->required()->type_name("FILE...");
        command.add_option("-o,--output", folder_, "The folder to write into, made when missing (NAME.bmp for each picture)")
            ->required()
            ->type_name("DIR");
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

    void takeParsed() override
    {
        for (const auto& input : inputs_)
            options_.inputs.push_back(pathFromText(input));
        options_.outputFolder = pathFromText(folder_);
        options_.colours = colourSettings(colours_);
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
