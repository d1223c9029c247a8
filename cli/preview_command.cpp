#include "cli/preview_command.h"

#include "cli/def_file_errors.h"
#include "cli/exit_codes.h"
#include "core/ascii_text.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/printable_text.h"
#include "core/output_file.h"
#include "core/png_writer.h"
#include "decode/def_reader.h"
#include "preview/contact_sheet.h"
#include "preview/group_animation.h"

#include <algorithm>

namespace spritel::cli {

namespace {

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
            console.out << "wrote " << terminalText(displayPath(options.output)) << ": " << counted(groups, "group", "groups")
                        << '\n';
            return kExitSuccess;
        }
        const DefGroupInfo& group = groupNumbered(def.outline(), options.group, name);
        const std::size_t frames = writeGroupAnimation(def, options.def, group, options.fps, options.output, name);
        console.out << "wrote " << terminalText(displayPath(options.output)) << ": group " << options.group << ", "
                    << counted(frames, "frame", "frames") << " at " << options.fps << " frames a second\n";
        return kExitSuccess;
    } catch (...) {
        return reportDefFileError(console, name);
    }
}

} // namespace spritel::cli
