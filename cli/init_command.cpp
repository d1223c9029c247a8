#include "cli/init_command.h"

#include "cli/command.h"
#include "cli/command_options.h"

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
        options.overrides.applyTo(project.settings);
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


namespace {

class InitCommandLine final : public Command {
public:
    explicit InitCommandLine(CLI::App& command) : command_(command)
    {
        addGroupOption(command, groups_,
                       "Group number N (0 to 255) of the frames PATTERN finds: a file, a folder's .bmp and .png "
                       "files, or a glob such as 'walk*.bmp', in natural order (walk2 before walk10); again for "
                       "each group");
        command.add_option("-o,--output", output_, "The DefList file to write (.h3l)")->type_name("FILE");
        command.add_flag("--force", options_.force, "Replace the DefList when it exists");
        command.add_flag("-q,--quiet", options_.quiet, "No summary");
        addSettingOptions(command, settings_, "Settings (written into the settings block)");
        command.footer(namesForNumbers() + "\n"
                       + commandFooter("  spritel init -o walk.h3l --def-type creature --group 0 'walk*.bmp' --group 2 attack/\n"));
    }

    void takeParsed() override
    {
        if (!command_.count("--group"))
            throw CLI::ValidationError("--group", "at least one group is needed: --group N PATTERN...");
        if (!command_.count("--output"))
            throw CLI::ValidationError("--output", "needs the DefList file to write, e.g. -o walk.h3l");
        options_.output = pathFromText(output_);
        options_.groups = groupSources(groups_);
        options_.overrides = settingOverrides(command_, settings_);
    }

    int run(Console& console) override { return runInitCommand(options_, console); }

private:
    CLI::App& command_;
    std::vector<std::vector<std::string>> groups_;
    std::string output_;
    SettingsLine settings_;
    InitCommandOptions options_;
};

} // namespace

std::unique_ptr<Command> setUpInitCommand(CLI::App& command) { return std::make_unique<InitCommandLine>(command); }

} // namespace spritel::cli
