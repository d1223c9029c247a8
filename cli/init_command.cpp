/*
 * Creates a DefList project from the frames that patterns or sheet tags name, and writes it to
 * disk. The command object gathers text, takeParsed() refuses bad combinations and converts the
 * rest, run() reads the sheet data if a file was given, and runInitCommand does the work. Its
 * order matters: the output path is checked first, the frames are gathered before a folder is
 * made, and the settings are complete before the file is written. Wrong combinations are thrown as
 * CLI11 errors, while failed work becomes an error line and kExitError.
 */
#include "cli/init_command.h"

#include "cli/command.h"
#include "cli/command_options.h"

#include "cli/diagnostics.h"
#include "cli/exit_codes.h"
#include "core/ascii_text.h"
#include "core/file_io.h"
#include "core/frame_reference.h"
#include "core/printable_text.h"
#include "core/group_names.h"
#include "deflist/deflist.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace spritel::cli {

namespace {

// Gathers the distinct files before looking into them, so a file that 50 frames refer to is
// checked at most once, and the search stops at the first border layer. Entries that do not parse
// as a reference, or whose reference names no frame, are passed over.
bool usesBorderLayer(const FrameList& list)
{
    std::set<std::string> files;
    for (const auto& entry : list.entries())
        if (const auto reference = parseFrameReference(entry.text); reference && reference->frame)
            files.insert(reference->file);
    return std::any_of(files.begin(), files.end(), [](const std::string& file) { return hasBorderLayer(file); });
}

} // namespace

int runInitCommand(const InitCommandOptions& options, Console& console)
{
    try {
        const auto path = defListSavePath(options.output);
        std::error_code ec;
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // existing. The order of the conditions matters: ec is tested last because the call before
        // it sets it.
        if (!options.force && std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found
            && !ec)
            throw Error(displayPath(path) + " already exists; --force replaces it");

        Project project;
        // A tags file decides the source alone and the groups are then not looked at; takeParsed()
        // refuses a command line that gives both.
        project.frames = options.tagsFile.empty() ? frameListFromGroups(options.groups, options.cutting)
                                                  : frameListFromTags(options.tagsFile, options.cutting);
        // A bare file name such as walk.h3l has an empty parent path, which names no folder to
        // create.
        if (!path.parent_path().empty()) // only once every pattern has found its frames
            std::filesystem::create_directories(path.parent_path());
        // The creature type and the border are set before the overrides are applied, so a setting
        // given on the command line wins over both.
        project.settings.creatureType = kOwnNumbersCreatureType;
        // An Aseprite border layer marks frames for the border, which the setting turns on.
        project.settings.border = usesBorderLayer(project.frames);
        options.overrides.applyTo(project.settings);
        // Frame paths as the DefList's folder sees them; the DEF beside the DefList.
        moveProjectFolder(project, path.parent_path());
        // Only the file name is kept: out/walk.h3l gives walk.def, which is read from the
        // DefList's own folder.
        project.settings.defPath = displayPath(std::filesystem::path(path.filename()).replace_extension(".def"));
        writeDefList(path, project.frames, project.settings);

        // The list holds group entries and frame entries together, so whatever is not a frame is
        // counted as a group: 12 entries with 10 frames print "2 groups".
        if (!options.quiet)
            console.out << "wrote " << terminalText(displayPath(path)) << ": "
                        << counted(project.frames.size() - project.frames.frameCount(), "group", "groups") << ", "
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
    // The reference is kept because takeParsed() asks it which options were given, so the CLI::App
    // has to outlive this object.
    explicit InitCommandLine(CLI::App& command) : command_(command)
    {
        addGroupOption(command, groups_,
                       "Group number N (0 to 255) of the frames PATTERN finds: a file (every frame of an Aseprite "
                       "file; FILE:TAG one tag's), a folder's .bmp and .png files, or a glob such as 'walk*.bmp', "
                       "in natural order (walk2 before walk10); again for each group");
        command.add_option("--tags", tags_,
                           "A group for each tag of an Aseprite file (or of --sheet-data), in tag order, numbered by "
                           "the tag's user data 'group N' or else by its place from 0")
            ->type_name("FILE");
        // The pointer is kept so that --sheet-data can exclude this option. The check uses the
        // same parser that takeParsed() calls later, so a malformed grid is refused during
        // parsing.
        auto* grid = command.add_option("--grid", grid_,
                                        "Cut pictures as sprite sheets into cells of WxH, row by row "
                                        "(WxH+OFFSET+SPACING for margins); empty cells at the end are dropped")
                         ->type_name("WxH")
                         ->check(readerCheck(parseSheetGrid));
        command.add_option("--sheet-data", sheetData_,
                           "Cut pictures where this JSON sheet data (Aseprite's or TexturePacker's) puts the frames; "
                           "its frame tags serve FILE:TAG and --tags")
            ->type_name("JSON")
            ->excludes(grid);
        command.add_option("-o,--output", output_, "The DefList file to write (.h3l)")->type_name("FILE");
        command.add_flag("--force", options_.force, "Replace the DefList when it exists");
        command.add_flag("-q,--quiet", options_.quiet, "No summary");
        addSettingOptions(command, settings_, "Settings (written into the settings block)");
        command.footer(namesForNumbers() + "\n"
                       + commandFooter("  spritel init -o walk.h3l --def-type creature --group 0 'walk*.bmp' --group 2 attack/\n"
                                       "  spritel init -o hero.h3l --def-type creature --tags hero.aseprite\n"
                                       "  spritel init -o hero.h3l --group 0 hero.aseprite:walk --group 2 hero.aseprite:attack\n"
                                       "  spritel init -o hero.h3l --group 0 hero-sheet.png --grid 32x32\n"));
    }

    void takeParsed() override
    {
        // Neither option can be marked as required, since either one is enough, so the rule is
        // checked here once both have been parsed.
        if (!command_.count("--group") && tags_.empty())
            throw CLI::ValidationError("--group", "at least one group is needed: --group N PATTERN... or --tags FILE");
        if (command_.count("--group") && !tags_.empty())
            throw CLI::ValidationError("--tags", "makes every group itself: give it without --group");
        if (!command_.count("--output"))
            throw CLI::ValidationError("--output", "needs the DefList file to write, e.g. -o walk.h3l");
        options_.output = pathFromText(output_);
        options_.groups = groupSources(groups_);
        options_.tagsFile = tags_;
        if (!grid_.empty())
            options_.cutting.grid = parseSheetGrid(grid_);
        // Only the name is stored here. Reading is left to run(), so an unreadable file counts as
        // failed work (kExitError) and not as a wrong command line.
        sheetDataFile_ = sheetData_;
        options_.overrides = settingOverrides(command_, settings_);
    }

    int run(Console& console) override
    {
        // This has its own handler so that the message is built with the sheet data file's name;
        // the one in runInitCommand uses the output's name.
        if (!sheetDataFile_.empty()) {
            try {
                options_.cutting.data = readSheetData(pathFromText(sheetDataFile_));
            } catch (const std::exception& e) {
                console.err << errorLine(failureMessage(e, sheetDataFile_), console.errColour);
                return kExitError;
            }
        }
        return runInitCommand(options_, console);
    }

private:
    CLI::App& command_;
    std::vector<std::vector<std::string>> groups_;
    std::string tags_;
    std::string grid_;
    std::string sheetData_;
    std::string sheetDataFile_;
    std::string output_;
    SettingsLine settings_;
    InitCommandOptions options_;
};

} // namespace

std::unique_ptr<Command> setUpInitCommand(CLI::App& command) { return std::make_unique<InitCommandLine>(command); }

} // namespace spritel::cli
