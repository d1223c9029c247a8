#include "cli/init_command.h"

#include "cli/diagnostics.h"
#include "cli/exit_codes.h"
#include "core/ascii_text.h"
#include "core/file_io.h"
#include "core/printable_text.h"
#include "core/group_names.h"
#include "deflist/deflist.h"

#include <system_error>

namespace spritel::cli {

int runInitCommand(const InitCommandOptions& options, Console& console)
{
    try {
        const auto path = defListSavePath(options.output);
        std::error_code ec;
        if (!options.force && std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found
            && !ec)
            throw Error(displayPath(path) + " already exists; --force replaces it");

        Project project;
        project.frames = frameListFromGroups(options.groups);
        if (!path.parent_path().empty()) // only once every pattern has found its frames
            std::filesystem::create_directories(path.parent_path());
        project.settings.creatureType = kOwnNumbersCreatureType;
        applyOverrides(project.settings, options.overrides);
        // Frame paths as the DefList's folder sees them; the DEF beside the DefList.
        moveProjectFolder(project, path.parent_path());
        project.settings.defPath = displayPath(std::filesystem::path(path.filename()).replace_extension(".def"));
        writeDefList(path, project.frames, project.settings);

        if (!options.quiet)
            console.out << "wrote " << terminalText(displayPath(path)) << ": "
                        << counted(options.groups.size(), "group", "groups") << ", "
                        << counted(project.frames.frameCount(), "frame", "frames") << '\n';
        return kExitSuccess;
    } catch (const std::exception& e) {
        console.err << errorLine(failureMessage(e, displayPath(options.output)), console.errColour);
        return kExitError;
    }
}

} // namespace spritel::cli
