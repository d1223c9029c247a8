/*
 * Turns a DEF file into either a GIF of one group or a PNG contact sheet of every group, and
 * reports what was written. CLI11 fills the command object's members while it parses; takeParsed()
 * then settles which of the two is meant, completes the output name and converts the texts to
 * paths, and run() hands the finished options on. runPreviewCommand() relies on those choices and
 * does not compare the kind with the output's extension again.
 */
#include "cli/preview_command.h"

#include "cli/command.h"
#include "cli/command_options.h"

#include "cli/def_file_errors.h"
#include "cli/exit_codes.h"
#include "core/ascii_text.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/printable_text.h"
#include "core/output_file.h"
#include "decode/def_reader.h"
#include "preview/contact_sheet.h"
#include "preview/group_animation.h"

#include <algorithm>

namespace spritel::cli {

namespace {

// Every group on one PNG, drawn and written a row at a time.
void writeSheet(DefRecordReader& def, const PreviewCommandOptions& options, const std::string& name)
{
    StagedFile output(options.output);
    encodeContactSheet(def, options.sheetWidth, name, [&](std::span<const std::uint8_t> bytes) { output.write(bytes); });
    // Has to come last: an exception from the encoder or from a write leaves before it, so an
    // incomplete sheet is never committed.
    output.commit();
}

} // namespace

int runPreviewCommand(const PreviewCommandOptions& options, Console& console)
{
    const std::string name = displayPath(options.def);
    try {
        // Runs before the DEF is opened or an output begun, so a preview aimed at its own source
        // is refused while nothing has been written.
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


namespace {

// Compares the last four characters in lower case, so `extension` must be four characters with its
// dot, and lower case itself: "Walk.PNG" matches ".png". A shorter name gives an empty tail and
// does not match.
bool hasExtension(const std::string& file, const char* extension)
{
    std::string tail = file.size() >= 4 ? file.substr(file.size() - 4) : "";
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == extension;
}

// A number of frames a second from 1 to 100.
void readFps(const std::string& text)
{
    // stod() stops at the first character it cannot use: "25x" leaves `used` at 2 against a size
    // of 3 and is refused. When stod() throws, both values stay 0, so an empty text passes the
    // length test and is left to the speed test.
    std::size_t used = 0;
    double fps = 0;
    try {
        fps = std::stod(text, &used);
    } catch (const std::exception&) {
    }
    if (used != text.size() || !isAnimationSpeed(fps))
        throw std::invalid_argument("'" + text + "' is not a number from 1 to 100");
}

class PreviewCommandLine final : public Command {
public:
    // The options keep references to this object's members, so it must stay at one address until
    // parsing is over.
    explicit PreviewCommandLine(CLI::App& command)
    {
        command.add_option("file", def_, "The DEF file")->required()->type_name("FILE");
        group_ = command.add_option("--group", options_.group, "The group's number, as 'spritel inspect' shows it")
                     ->type_name("N");
        auto* sheet = command.add_flag("--sheet", options_.sheet, "Every group on one PNG picture, with frame names and numbers")
                          ->excludes(group_);
        // needs() looks for the flag itself, so --width with only an output ending in .png is
        // refused in parsing, before takeParsed() could infer the sheet.
        command.add_option("--width", options_.sheetWidth,
                           "With --sheet: the widest row in pixels (default 4096); a group's frames go on as many "
                           "rows as they need")
            ->check(readerCheck(parseSheetWidth))
            ->needs(sheet)
            ->type_name("N");
        command.add_option("-o,--output", output_,
                           "The file to write: a .gif of the group, or a .png contact sheet (default: "
                           "DEF-groupN.gif, or DEF-sheet.png with --sheet, in the current folder)")
            ->type_name("FILE");
        command.add_option("--fps", options_.fps, "Frames a second (default 10)")->check(readerCheck(readFps))->type_name("N");
        command.footer(commandFooter("  spritel preview walk.def --group 0 -o walk.gif\n"
                                     "  spritel preview walk.def -o walk.png   (a .png is the contact sheet)\n"));
    }

    void takeParsed() override
    {
        // The output's extension says which kind it is, where it names one of the two.
        if (!options_.sheet && !group_->count() && hasExtension(output_, ".png"))
            options_.sheet = true;
        // Comes after the inference above, so `-o walk.png` alone gets through. With --group 2 the
        // inference is skipped, and the same output is refused further down.
        if (!options_.sheet && !group_->count())
            throw CLI::ValidationError("--group or --sheet", "one of them is needed (or an output ending in .png for the sheet)");
        if (options_.sheet && hasExtension(output_, ".gif"))
            throw CLI::ValidationError("--output", "a contact sheet is a PNG picture; name the file .png");
        if (!options_.sheet && hasExtension(output_, ".png"))
            throw CLI::ValidationError("--output", "a group's animation is a GIF; name the file .gif, or take --sheet for a PNG of every group");
        options_.def = pathFromText(def_);
        if (output_.empty()) {
            // units/walk.def gives walk-group0.gif or walk-sheet.png: stem() drops the folder,
            // which puts the file in the current one.
            const std::string stem = displayPath(options_.def.stem());
            output_ = options_.sheet ? stem + "-sheet.png" : stem + "-group" + std::to_string(options_.group) + ".gif";
        }
        options_.output = pathFromText(output_);
    }

    int run(Console& console) override { return runPreviewCommand(options_, console); }

private:
    CLI::Option* group_ = nullptr;
    std::string def_;
    std::string output_;
    PreviewCommandOptions options_;
};

} // namespace

std::unique_ptr<Command> setUpPreviewCommand(CLI::App& command) { return std::make_unique<PreviewCommandLine>(command); }

} // namespace spritel::cli
