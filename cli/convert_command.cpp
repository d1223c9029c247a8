#include "cli/convert_command.h"

#include "cli/diagnostics.h"
#include "cli/exit_codes.h"
#include "cli/palette_report.h"
#include "compile/frame_colours.h"
#include "core/bitmap.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/printable_text.h"
#include "core/output_file.h"

#include <map>
#include <system_error>

namespace spritel::cli {

namespace {

// DIR/NAME.bmp for every input; two inputs with one name, or an output that is an input, would
// lose a picture.
std::vector<std::filesystem::path> outputPaths(const ConvertCommandOptions& options)
{
    std::vector<std::filesystem::path> outputs;
    std::map<std::filesystem::path, std::filesystem::path> taken;
    for (const auto& input : options.inputs) {
        auto output = options.outputFolder / input.filename();
        output.replace_extension(".bmp");
        if (const auto [at, added] = taken.emplace(output, input); !added)
            throw Error(displayPath(input) + ": would be written to " + displayPath(output) + " like "
                        + displayPath(at->second) + "; convert them into separate folders");
        for (const auto& other : options.inputs) {
            std::error_code ec;
            if (std::filesystem::equivalent(output, other, ec))
                throw Error(displayPath(output) + ": is one of the inputs; choose another output folder");
        }
        outputs.push_back(std::move(output));
    }
    return outputs;
}

} // namespace

int runConvertCommand(const ConvertCommandOptions& options, Console& console)
{
    MappingSummary mapping;
    try {
        const auto outputs = outputPaths(options);
        const FrameColours colours = chooseFrameColours(options.inputs, options.colours);
        std::vector<StagedFile> staged;
        staged.reserve(outputs.size());
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            const Bitmap bitmap = readFrameBitmap(options.inputs[i], colours, mapping);
            staged.emplace_back(outputs[i]).write(encodeBitmap(bitmap));
        }
        for (auto& file : staged)
            file.finish();
        for (auto& file : staged)
            file.commit();
    } catch (const std::exception& e) {
        console.err << errorLine(exceptionText(e), console.errColour);
        return kExitError;
    }
    if (!options.quiet) {
        console.out << "wrote " << options.inputs.size() << (options.inputs.size() == 1 ? " picture" : " pictures")
                    << " into " << terminalText(displayPath(options.outputFolder)) << '\n';
        if (mapping.frames > 0)
            console.out << mappingSummaryText(mapping) << '\n';
    }
    return kExitSuccess;
}

} // namespace spritel::cli
