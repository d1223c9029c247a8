/*
 * Runs builds in an endless loop: each turn gathers the files the project reads now, starts a
 * watch on them, builds, then blocks until one of them changes. The list is gathered anew on each
 * turn because a change to the DefList may alter which frames it names. The command class below
 * fills the options for that loop, partly through CLI11's bindings while the line is parsed and
 * partly in takeParsed, which must therefore come before run.
 */
#include "cli/watch_command.h"

#include "cli/build_command.h"
#include "cli/command.h"
#include "cli/command_options.h"
#include "cli/diagnostics.h"
#include "cli/exit_codes.h"
#include "cli/project_options.h"
#include "core/ascii_text.h"
#include "core/file_io.h"
#include "core/file_watch.h"
#include "core/frame_groups.h"
#include "core/printable_text.h"
#include "core/system_files.h"
#include "deflist/deflist.h"

#include <cstdlib>
#include <cstring>
#include <exception>

namespace spritel::cli {

namespace {

// Every file a build of the project reads, as far as the project can be read now: the DefList,
// its frames and the palette file. A project that cannot be read gives its DefList alone, so that
// mending it builds again.
std::vector<std::filesystem::path> filesToWatch(const BuildCommandOptions& options)
{
    std::vector<std::filesystem::path> files;
    // Added outside the try, so the palette file stays watched even when the project cannot be
    // read.
    if (!options.colours.paletteFile.empty())
        files.push_back(options.colours.paletteFile);
    try {
        FrameList frames;
        // Stays empty with --group; joining an empty folder to a relative entry leaves it relative
        // to the working directory.
        std::filesystem::path folder;
        if (options.fromGroups()) {
            frames = frameListFromGroups(options.groups);
        } else {
            // Must come before the read below: a throw there skips the rest of the block, but this
            // entry is already in the list.
            files.push_back(options.project);
            const Project project = projectFromDefList(readDefList(options.project, options.listKind));
            frames = project.frames;
            folder = project.folder;
        }
        for (const auto& entry : frames.entries())
            if (!entry.isSeparator())
                files.push_back(folder / pathFromText(entry.text));
    } catch (const std::exception&) {
        // the build has said what is wrong
    }
    return files;
}

// The window program: beside this one (as installed), in the build tree's ui folder, or on PATH.
std::filesystem::path windowProgram()
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    // For /build/cli/spritel this tries /build/cli/spritel-gui, then /build/ui/spritel-gui. Where
    // /proc/self/exe cannot be read, error is set and the search goes straight to PATH.
    if (!error)
        for (const auto& candidate : {self.parent_path() / "spritel-gui", self.parent_path().parent_path() / "ui" / "spritel-gui"})
            if (std::filesystem::is_regular_file(candidate, error))
                return candidate;
    if (const char* path = std::getenv("PATH")) {
        const char separator = std::filesystem::path::preferred_separator == '\\' ? ';' : ':';
        // Each turn cuts one folder off the front: "/a:/b" gives "/a", then "/b". The last folder
        // has no separator after it, so end is npos, substr takes all that is left, and the empty
        // rest ends the loop.
        for (std::string_view rest = path; !rest.empty();) {
            const auto end = rest.find(separator);
            const auto candidate = pathFromText(std::string(rest.substr(0, end))) / "spritel-gui";
            if (std::filesystem::is_regular_file(candidate, error))
                return candidate;
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    // An empty path means not found; openViewer turns it into ENOENT.
    return {};
}

int openViewer(const std::filesystem::path& def, Console& console)
{
    const auto program = windowProgram();
    // Both failures end up as an errno value, so one message below covers a program that was not
    // found and one that would not start.
    const int error = program.empty() ? ENOENT : sys::startProgram(program, {displayPath(def)});
    if (error == 0)
        return kExitSuccess;
    console.err << errorLine("--preview: cannot start the window program spritel-gui: " + std::string(std::strerror(error)),
                             console.errColour);
    return kExitError;
}

} // namespace

int runWatchCommand(const WatchCommandOptions& options, Console& console)
{
    bool viewerOpen = false;
    for (;;) {
        // Set up before the build, so that a change made while it runs builds again.
        const auto files = filesToWatch(options.build);
        FileWatch watch(files);
        std::filesystem::path written;
        // The build stands first in the condition so that it runs on every turn. A failed build
        // leaves viewerOpen false, so the viewer opens after the first later build that succeeds,
        // and written is used only after success.
        if (runBuildCommand(options.build, console, &written) == kExitSuccess && options.preview && !viewerOpen) {
            if (const int code = openViewer(written, console); code != kExitSuccess)
                return code;
            viewerOpen = true;
        }
        // std::endl flushes, so the line is visible before the wait below blocks.
        console.out << "watching " << counted(files.size(), "file", "files") << " for changes (Ctrl+C stops)"
                    << std::endl;
        const auto changed = watch.waitForChange();
        console.out << "changed: " << terminalText(displayPath(changed)) << std::endl;
    }
}

namespace {

// CLI11 keeps references to the members bound in the constructor and writes to them during
// parsing, so the object must stay at one address until then; setUpWatchCommand creates it on the
// heap.
class WatchCommandLine final : public Command {
public:
    explicit WatchCommandLine(CLI::App& command) : command_(command)
    {
        addProjectOptions(command, line_,
                          "The DEF file to write (default: as spritel build chooses it)",
                          "Print one JSON object per build on standard output instead of text");
        command.add_flag("--preview", options_.preview,
                         "Open the DEF viewer window; it shows each new DEF on the same group and frame");
        command.add_flag("-y,--yes", options_.build.yes, "Build even after palette warnings");
        command.add_flag("-q,--quiet", options_.build.quiet, "No progress line and no summary");
        command.add_flag("--share-frames", options_.build.shareFrames,
                         "Frames whose encoded records are the same share one record in the DEF file");
        // Kept as text: the check rejects a bad count during parsing, and takeParsed converts it
        // with the same parser.
        command.add_option("-j,--jobs", threads_, "Read and encode frames on N threads (default: one per core)")
            ->check(readerCheck(parseThreadCount))
            ->type_name("N");
        command.footer(commandFooter("  spritel watch walk.h3l --preview\n"
                                     "  spritel watch --group 0 'walk*.png' --quantize -o walk.def\n"));
    }

    void takeParsed() override
    {
        // Comes first because the checks below read the output and groups it puts into
        // options_.build.
        takeProjectOptions(command_, line_, options_.build);
        if (options_.build.writesToStandardOutput())
            throw CLI::ValidationError("--output", "a watch writes a DEF file again and again, not standard output (-o -)");
        if (options_.build.fromGroups() && !options_.build.output)
            throw CLI::ValidationError("--output", "with --group, name the DEF file to write (-o FILE.def)");
        // Without --jobs threads_ is empty, so the count is converted only when given and the
        // default stays otherwise.
        if (command_.count("--jobs"))
            options_.build.threads = parseThreadCount(threads_);
    }

    int run(Console& console) override { return runWatchCommand(options_, console); }

private:
    CLI::App& command_;
    ProjectLine line_;
    std::string threads_;
    WatchCommandOptions options_;
};

} // namespace

std::unique_ptr<Command> setUpWatchCommand(CLI::App& command) { return std::make_unique<WatchCommandLine>(command); }

} // namespace spritel::cli
