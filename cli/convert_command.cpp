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

#include <map>

namespace spritel::cli {

namespace {

// DIR/NAME.bmp for every input. Two inputs with one name would lose a picture; an output may be
// none of the inputs, and (without --force) no file may stand under its name.
std::vector<std::filesystem::path> outputPaths(const ConvertCommandOptions& options, ExistingFile existing)
{
    std::vector<CommandFile> read;
    for (const auto& input : options.inputs)
        read.push_back({input, "one of its inputs (" + displayPath(input) + ")"});
    std::vector<std::filesystem::path> outputs;
    std::map<std::filesystem::path, std::filesystem::path> taken;
    for (const auto& input : options.inputs) {
        auto output = options.outputFolder / input.filename();
        output.replace_extension(".bmp");
        if (const auto [at, added] = taken.emplace(output, input); !added)
            throw Error(displayPath(input) + ": would be written to " + displayPath(output) + " like "
                        + displayPath(at->second) + "; convert them into separate folders");
        refuseOutputNamedAfterInput({output, "the converted picture"}, read, existing);
        outputs.push_back(std::move(output));
    }
    return outputs;
}

} // namespace

int runConvertCommand(const ConvertCommandOptions& options, Console& console)
{
    MappingSummary mapping;
    try {
        const ExistingFile existing = options.replaceExisting ? ExistingFile::ReplaceItself : ExistingFile::Refuse;
        const auto outputs = outputPaths(options, existing);
        const FrameColours colours = chooseFrameColours(options.inputs, options.colours);
        std::error_code error;
        std::filesystem::create_directories(options.outputFolder, error);
        if (error)
            throw Error(displayPath(options.outputFolder) + ": cannot create the folder: " + error.message());
        // Each picture is written, flushed and closed before the next; all are renamed together.
        StagedFiles staged(outputs.size());
        for (std::size_t i = 0; i < outputs.size(); ++i)
            staged.add(outputs[i], existing, encodeBitmap(readFrameBitmap(options.inputs[i], colours, mapping)));
        staged.commit();
    } catch (const std::exception& e) {
        console.err << errorLine(exceptionText(e), console.errColour);
        return kExitError;
    }
    if (!options.quiet) {
        console.out << "wrote " << counted(options.inputs.size(), "picture", "pictures") << " into "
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
        command.add_flag("--force", options_.replaceExisting,
                         "Replace files standing under the pictures' names (a link is replaced itself, not its target)");
        command.add_flag("-q,--quiet", options_.quiet, "No summary");
        addColourOptions(command, colours_);
        command.footer(commandFooter("  spritel convert art/*.png -o touched-up/ --quantize\n"));
    }

    void takeParsed() override
    {
        for (const auto& input : inputs_)
            options_.inputs.push_back(pathFromText(input));
        options_.outputFolder = pathFromText(folder_);
        options_.colours = colourSettings(colours_);
    }

    int run(Console& console) override { return runConvertCommand(options_, console); }

private:
    std::vector<std::string> inputs_;
    std::string folder_;
    ColourLine colours_;
    ConvertCommandOptions options_;
};

} // namespace

std::unique_ptr<Command> setUpConvertCommand(CLI::App& command) { return std::make_unique<ConvertCommandLine>(command); }

} // namespace spritel::cli
