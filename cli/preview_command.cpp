#include "cli/preview_command.h"

#include "cli/def_file_errors.h"
#include "cli/exit_codes.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/limits.h"
#include "core/printable_text.h"
#include "core/output_file.h"
#include "core/png_writer.h"
#include "decode/def_reader.h"
#include "decode/frame_canvas.h"
#include "preview/contact_sheet.h"
#include "preview/gif_animation.h"

#include <algorithm>
#include <cmath>

namespace spritel::cli {

namespace {

const DefGroupInfo& groupNumbered(const DefFileHead& def, std::uint32_t number, const std::string& name)
{
    for (const auto& group : def.groups)
        if (group.number == number)
            return group;
    std::string numbers;
    for (const auto& group : def.groups)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(group.number);
    throw Error(name + ": has no group " + std::to_string(number) + " (its groups: " + numbers + ")");
}

// Every group on one PNG, drawn and written a row at a time.
void writeSheet(DefRecordReader& def, const PreviewCommandOptions& options, const std::string& name)
{
    const DefOutline& outline = def.outline();
    const ContactSheetLayout layout = contactSheetLayout(outline, options.sheetWidth);
    checkContactSheetSize(outline, layout, name);
    StagedFile output(options.output);
    PngRowEncoder png(static_cast<std::int32_t>(layout.width), static_cast<std::int32_t>(layout.height),
                      [&](std::span<const std::uint8_t> bytes) { output.write(bytes); });
    drawContactSheet(
        outline, layout, [&](std::uint32_t offset) -> const DecodedFrame& { return def.record(offset); },
        [&](std::span<const std::uint8_t> row) { png.addRow(row); });
    output.commit();
}

// One group as a GIF, its frames put on the canvas and written one at a time.
std::size_t writeAnimation(DefRecordReader& def, const PreviewCommandOptions& options, const std::string& name)
{
    const DefOutline& outline = def.outline();
    const DefGroupInfo& group = groupNumbered(outline, options.group, name);
    checkImageSize(outline.width, outline.height, 1, name + ": canvas");
    checkGifSize(outline.width, outline.height, name + ": canvas");
    const Palette palette = defPalette(outline);
    const int delay = std::max(1, static_cast<int>(std::lround(100.0 / options.fps)));
    StagedFile output(options.output);
    GifAnimationEncoder gif(outline.width, outline.height, palette, delay,
                            [&](std::span<const std::uint8_t> bytes) { output.write(bytes); });
    for (const auto offset : group.offsets)
        gif.addFrame(frameOnCanvas(def.record(offset), outline.width, outline.height, palette));
    gif.finish();
    output.commit();
    return group.offsets.size();
}

} // namespace

int runPreviewCommand(const PreviewCommandOptions& options, Console& console)
{
    const std::string name = displayPath(options.def);
    try {
        const CommandFile read[] = {{options.def, "the DEF file it shows"}};
        refuseOutputThatIsInput({options.output, "the preview"}, read);
        DefRecordReader def(options.def);
        if (options.sheet) {
            writeSheet(def, options, name);
            const std::size_t groups = def.outline().groups.size();
            console.out << "wrote " << terminalText(displayPath(options.output)) << ": " << groups
                        << (groups == 1 ? " group\n" : " groups\n");
            return kExitSuccess;
        }
        const std::size_t frames = writeAnimation(def, options, name);
        console.out << "wrote " << terminalText(displayPath(options.output)) << ": group " << options.group << ", " << frames
                    << (frames == 1 ? " frame" : " frames") << " at " << options.fps << " frames a second\n";
        return kExitSuccess;
    } catch (...) {
        return reportDefFileError(console, name);
    }
}

} // namespace spritel::cli
