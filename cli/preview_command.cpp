#include "cli/preview_command.h"

#include "cli/def_file_errors.h"
#include "cli/exit_codes.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/printable_text.h"
#include "core/output_file.h"
#include "decode/def_reader.h"
#include "decode/frame_canvas.h"
#include "core/png_writer.h"
#include "preview/contact_sheet.h"
#include "preview/gif_animation.h"

#include <algorithm>
#include <cmath>

namespace spritel::cli {

namespace {

const DefGroupInfo& groupNumbered(const DefFileInfo& def, std::uint32_t number, const std::string& name)
{
    for (const auto& group : def.groups)
        if (group.number == number)
            return group;
    std::string numbers;
    for (const auto& group : def.groups)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(group.number);
    throw Error(name + ": has no group " + std::to_string(number) + " (its groups: " + numbers + ")");
}

} // namespace

int runPreviewCommand(const PreviewCommandOptions& options, Console& console)
{
    const std::string name = displayPath(options.def);
    try {
        const DefFileInfo def = parseDef(readFile(options.def));
        if (options.sheet) {
            writeFileAtomically(options.output, encodePng(contactSheet(def)));
            console.out << "wrote " << terminalText(displayPath(options.output)) << ": " << def.groups.size()
                        << (def.groups.size() == 1 ? " group\n" : " groups\n");
            return kExitSuccess;
        }
        const Palette palette = defPalette(def);
        std::vector<Bitmap> frames;
        for (const auto offset : groupNumbered(def, options.group, name).offsets) {
            frames.push_back(frameOnCanvas(recordAt(def, offset)->frame, def.width, def.height, palette));
        }
        const int delay = std::max(1, static_cast<int>(std::lround(100.0 / options.fps)));
        writeFileAtomically(options.output, encodeGifAnimation(frames, palette, delay));
        console.out << "wrote " << terminalText(displayPath(options.output)) << ": group " << options.group << ", "
                    << frames.size() << (frames.size() == 1 ? " frame" : " frames") << " at " << options.fps
                    << " frames a second\n";
        return kExitSuccess;
    } catch (...) {
        return reportDefFileError(console, name);
    }
}

} // namespace spritel::cli
