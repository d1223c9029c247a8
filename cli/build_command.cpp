#include "cli/build_command.h"

#include "cli/cli_reporter.h"
#include "cli/depfile.h"
#include "cli/exit_codes.h"
#include "cli/project.h"
#include "core/error.h"
#include "core/file_io.h"

namespace spritel::cli {

namespace {

void markChecked(FrameList& list, const std::vector<PositionRange>& ranges)
{
    // Marks on separator entries and past the end of the list do nothing.
    for (const auto& range : ranges)
        for (std::size_t p = range.first; p <= range.last && p <= list.size(); ++p)
            if (!list[p - 1].isSeparator())
                list.setChecked(p - 1, true);
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

// The build replaces its output whole, so it must not be one of the files it reads.
void refuseOutputOverInput(const std::filesystem::path& output, const Project& project, const FrameList& list)
{
    if (sameFile(output, project.file))
        throw Error(displayPath(output) + ": is the project file itself; choose another output");
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i].isSeparator() && sameFile(output, project.folder() / pathFromText(list[i].text)))
            throw Error(displayPath(output) + ": is the bitmap of entry " + std::to_string(i + 1)
                        + "; choose another output");
}

std::string plural(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

int fail(Console& console, const std::string& message)
{
    console.err << "spritel: error: " << message << '\n';
    return kExitError;
}

} // namespace

int runBuildCommand(const BuildCommandOptions& options, Console& console)
{
    Project project;
    BuildSettings settings;
    std::filesystem::path output;
    FrameList list;
    try {
        project = loadProject(options.project, options.listKind);
        settings = project.settings();
        applyOverrides(settings, options.overrides);
        checkProjectSettings(settings, project);
        output = options.output ? *options.output : defaultOutput(project);
        applyDefList(list, project.content);
        markChecked(list, options.checked);
        refuseOutputOverInput(output, project, list);
    } catch (const std::exception& e) { // Error, and what the file system or memory may throw
        return fail(console, e.what());
    }

    const std::string projectName = displayPath(project.file);
    CliReporter reporter(console, console.errIsTerminal && !options.quiet, options.yes);
    BuildResult result;
    try {
        result = buildDef(list, settings, BuildPaths{output, project.folder()}, reporter);
    } catch (const std::exception& e) {
        reporter.clear();
        return fail(console, projectName + ": " + e.what());
    }
    reporter.clear();

    switch (result.outcome) {
    case BuildOutcome::Built:
        break;
    case BuildOutcome::EmptyList:
        return fail(console, projectName + ": the project holds no frame entries; nothing written");
    case BuildOutcome::Cancelled:
        return fail(console, projectName
                        + ": frames have another palette than the first frame; nothing written (--yes builds anyway)");
    case BuildOutcome::NoTypeChosen:
        return fail(console, projectName + ": no frame type or DEF type chosen; nothing written");
    }

    if (options.depfile) {
        std::vector<std::filesystem::path> inputs{project.file};
        inputs.insert(inputs.end(), result.inputs.begin(), result.inputs.end());
        try {
            writeDepfile(*options.depfile, output, inputs);
        } catch (const std::exception& e) {
            return fail(console, e.what());
        }
    }

    if (!options.quiet)
        console.out << "wrote " << displayPath(output) << ": " << plural(result.groupCount, "group", "groups") << ", "
                    << plural(result.frameCount, "frame", "frames") << ", " << plural(result.fileSize, "byte", "bytes")
                    << '\n';
    return kExitSuccess;
}

} // namespace spritel::cli
