#include "cli/command_line.h"

#include "cli/build_command.h"
#include "cli/check_command.h"
#include "cli/convert_command.h"
#include "cli/extract_command.h"
#include "cli/exit_codes.h"
#include "cli/init_command.h"
#include "cli/diff_command.h"
#include "cli/inspect_command.h"
#include "cli/ninja_command.h"
#include "cli/preview_command.h"
#include "cli/usage.h"
#include "core/closest_name.h"
#include "core/file_io.h"
#include "core/printable_text.h"
#include "core/frame_groups.h"
#include "core/setting_names.h"
#include "core/settings.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <system_error>

namespace spritel::cli {

namespace {

constexpr const char* kSettingsGroup = "Settings (each replaces the project's)";

// A CLI11 check from one of our readers that throw std::invalid_argument.
template <typename Reader>
CLI::Validator readerCheck(Reader reader, const char* shape)
{
    return CLI::Validator(
        [reader](std::string& text) {
            try {
                reader(text);
                return std::string();
            } catch (const std::invalid_argument& e) {
                return std::string(e.what());
            }
        },
        shape);
}

// How true-colour frames are mapped (build and convert).
struct ColourLine {
    std::string palette;
    bool quantize = false;
    bool dither = false;
    bool shadowFromAlpha = false;
};

constexpr const char* kColourGroup = "True-colour frames (24- and 32-bit BMP, RGB and RGBA PNG)";

void addColourOptions(CLI::App& command, ColourLine& c)
{
    auto* palette = command.add_option("--palette", c.palette,
                                       "Map true-colour frames onto this palette: an 8-bit BMP or indexed PNG, a "
                                       "JASC or RIFF .pal, a GIMP .gpl (default: the first 8-bit frame's)")
                        ->type_name("FILE")
                        ->group(kColourGroup);
    command.add_flag("--quantize", c.quantize, "Make one palette for all true-colour frames together (colours 8-255)")
        ->excludes(palette)
        ->group(kColourGroup);
    command.add_flag("--dither", c.dither, "Spread the colour error to neighbouring pixels while mapping")
        ->group(kColourGroup);
    command.add_flag("--shadow-from-alpha", c.shadowFromAlpha,
                     "Dark half-transparent pixels become the shadow colour (index 4)")
        ->group(kColourGroup);
}

ColourSettings colourSettings(const ColourLine& c)
{
    ColourSettings s;
    s.paletteFile = pathFromText(c.palette);
    s.quantize = c.quantize;
    s.dither = c.dither;
    s.shadowFromAlpha = c.shadowFromAlpha;
    return s;
}

// The settings options as CLI11 fills them (build and init); types stay texts until read.
struct SettingsLine {
    std::string frameType;
    std::string defType;
    std::string creatureType;
    bool shadow = false;
    bool border = false;
    bool paletteCheck = false;
    std::string size;
    bool noSize = false;
    std::string nameMask;
    std::string offsetX;
    std::string offsetY;
};

// The build command's options as CLI11 fills them; turned into BuildCommandOptions after parsing.
struct BuildCommandLine {
    std::string project;
    std::string listKind;
    std::string output;
    std::string depfile;
    std::vector<std::string> checked;
    std::vector<std::vector<std::string>> groups;
    bool yes = false;
    bool quiet = false;
    bool shareFrames = false;
    bool json = false;
    bool printInputs = false;
    std::string threads;
    SettingsLine settings;
    ColourLine colours;
};

struct InitCommandLine {
    std::string output;
    std::vector<std::vector<std::string>> groups;
    bool force = false;
    bool quiet = false;
    SettingsLine settings;
};

// --NAME and --no-NAME on one value: the last one given wins.
CLI::Option* addSwitch(CLI::App& command, const std::string& name, bool& value, const std::string& help)
{
    return command.add_flag("--" + name + ",!--no-" + name, value, help)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

std::string typeHelp(const char* what, std::span<const SettingName> names, const char* numbers)
{
    return std::string(what) + ": " + nameList(names) + "; " + numbers;
}

// The settings a DefList's settings block holds, for build and init alike.
void addSettingOptions(CLI::App& command, SettingsLine& c, const std::string& group)
{
    command.add_option("--frame-type", c.frameType,
                       typeHelp("How frames are encoded", frameTypeNames(), "or 0 to 3. Also sets the DEF type that "
                                                                             "goes with it unless --def-type is given"))
        ->check(readerCheck(readFrameType, ""))
        ->type_name("NAME");
    command.add_option("--def-type", c.defType,
                       typeHelp("The DEF file's type", defTypeNames(), "or its type code 0x40 to 0x49, or 0 to 9 "
                                                                       "(type code 0x49 - N)"))
        ->check(readerCheck(readDefType, ""))
        ->type_name("NAME");
    command.add_option("--creature-type", c.creatureType,
                       typeHelp("Group numbering", creatureTypeNames(), "or -1 to 14. 'own' (14) takes the group "
                                                                        "numbers as written; the others count on "
                                                                        "from the first group's number"))
        ->check(readerCheck(readCreatureType, ""))
        ->type_name("NAME");
    addSwitch(command, "shadow", c.shadow, "Generate shadows");
    addSwitch(command, "border", c.border, "Light border around the frames marked with --check");
    auto* size = command.add_option("--size", c.size, "Cut or extend every frame to a fixed canvas")
                     ->check(readerCheck(parseCanvasSize, ""))
                     ->type_name("WxH");
    command.add_flag("--no-size", c.noSize, "Keep each frame's own size")->excludes(size);
    command.add_option("--name-mask", c.nameMask, "Frame names from this text and two characters of the file name")
        ->type_name("TEXT");
    addSwitch(command, "palette-check", c.paletteCheck, "Stop at frames with another palette than the first (they are always warned about; --yes builds anyway)");
    command.add_option("--offset-x", c.offsetX, "Manual X offset, or \"auto\"")
        ->check(readerCheck(parseOffset, ""))
        ->type_name("N|auto");
    command.add_option("--offset-y", c.offsetY, "Manual Y offset, or \"auto\"")
        ->check(readerCheck(parseOffset, ""))
        ->type_name("N|auto");
    for (const char* name : {"--frame-type", "--def-type", "--creature-type", "--shadow", "--border", "--size",
                             "--no-size", "--name-mask", "--palette-check", "--offset-x", "--offset-y"}) {
        CLI::Option* option = command.get_option(name);
        option->group(group);
        // A setting given twice: the last one counts, as with the switches.
        if (option->get_type_size() != 0)
            option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
}

// --group N PATTERN...: may be given again for each group.
CLI::Option* addGroupOption(CLI::App& command, std::vector<std::vector<std::string>>& groups, const char* help)
{
    return command.add_option("--group", groups, help)
        ->expected(2, CLI::detail::expected_max_vector_size)
        ->type_name("N PATTERN...");
}

// A word from a fixed list, as CLI11's check reads it.
CLI::Validator oneOf(std::vector<std::string> words, const char* kind)
{
    return CLI::Validator(
        [words, kind](std::string& text) {
            if (std::find(words.begin(), words.end(), text) != words.end())
                return std::string();
            std::string message = std::string("unknown ") + kind + " '" + text + "'";
            if (const auto nearest = closestName(text, words))
                message += "; did you mean '" + *nearest + "'?";
            std::string all;
            for (const auto& w : words)
                all += (all.empty() ? "" : ", ") + w;
            return message + " (choose " + all + ")";
        },
        "");
}

// `build`, and `check` with the same options, so that it checks the build they describe.
CLI::App* addBuildCommand(CLI::App& app, BuildCommandLine& c, const char* name, const char* description)
{
    auto* build = app.add_subcommand(name, description);
    build->add_option("project", c.project, "The DefList file")->type_name("FILE");
    addGroupOption(*build, c.groups,
                   "Instead of a project: group number N (0 to 255) of the frames PATTERN finds (a file, a folder's "
                   ".bmp and .png files, or a glob such as 'walk*.bmp'); again for each group. Needs -o for build");
    build->add_option("--list-kind", c.listKind,
                      "plain: frame lines only; settings: a 15-line settings block first (default: detected)")
        ->check(oneOf({"plain", "settings"}, "list kind"))
        ->type_name("KIND");
    build->add_option("-o,--output", c.output,
                      "The DEF file to write, - for standard output (default: the project's DEF path taken "
                      "from the project's folder, or for a project without settings its own name with .def)")
        ->type_name("FILE");
    build->add_option("--check", c.checked,
                      "List positions that carry a check mark, 1-based with separators counted, e.g. 2,3,7-9")
        ->delimiter(',')
        ->allow_extra_args(false) // one value per --check, so the project may follow it
        ->check(readerCheck(parsePositionRange, ""))
        ->type_name("LIST");
    build->add_option("--depfile", c.depfile, "Also write a make-style dependency file listing the DEF's inputs")
        ->type_name("FILE");
    build->add_flag("-y,--yes", c.yes, "Build even after palette warnings (without it they stop the build)");
    build->add_flag("-q,--quiet", c.quiet, "No progress line and no summary");
    build->add_flag("--share-frames", c.shareFrames,
                    "Frames whose encoded records are the same share one record in the DEF file");
    build->add_flag("--json", c.json, "Print one JSON object on standard output instead of text");
    build->add_flag("--print-inputs", c.printInputs,
                    "Print 'spritel reads: FILE' on standard output for every file the DEF was built from "
                    "(Ninja's deps = msvc reads them; any file name fits on such a line)");
    build->add_option("-j,--jobs", c.threads, "Read and encode frames on N threads (default: one per core)")
        ->check(readerCheck(parseThreadCount, ""))
        ->type_name("N");
    addSettingOptions(*build, c.settings, kSettingsGroup);
    addColourOptions(*build, c.colours);
    return build;
}

CLI::App* addInitCommand(CLI::App& app, InitCommandLine& c)
{
    auto* init = app.add_subcommand("init", "Write a DefList project (with a settings block) for the frames that "
                                            "folders and globs find");
    addGroupOption(*init, c.groups,
                   "Group number N (0 to 255) of the frames PATTERN finds: a file, a folder's .bmp and .png files, "
                   "or a glob such as 'walk*.bmp', in natural order (walk2 before walk10); again for each group");
    init->add_option("-o,--output", c.output, "The DefList file to write (.h3l)")->type_name("FILE");
    init->add_flag("--force", c.force, "Replace the DefList when it exists");
    init->add_flag("-q,--quiet", c.quiet, "No summary");
    addSettingOptions(*init, c.settings, "Settings (written into the settings block)");
    return init;
}

template <typename T>
std::optional<T> given(const CLI::App& command, const char* name, const T& value)
{
    return command.count(name) ? std::optional<T>(value) : std::nullopt;
}

SettingOverrides settingOverrides(const CLI::App& command, const SettingsLine& c)
{
    SettingOverrides s;
    if (command.count("--frame-type"))
        s.frameType = readFrameType(c.frameType);
    if (command.count("--def-type"))
        s.defType = readDefType(c.defType);
    if (command.count("--creature-type"))
        s.creatureType = readCreatureType(c.creatureType);
    s.shadow = given(command, "--shadow", c.shadow);
    s.border = given(command, "--border", c.border);
    s.paletteCheck = given(command, "--palette-check", c.paletteCheck);
    if (command.count("--size"))
        s.size = parseCanvasSize(c.size);
    s.noSize = c.noSize;
    s.nameMask = given(command, "--name-mask", c.nameMask);
    if (command.count("--offset-x"))
        s.offsetX = parseOffset(c.offsetX);
    if (command.count("--offset-y"))
        s.offsetY = parseOffset(c.offsetY);
    return s;
}

// --group values: the number first, then the patterns (CLI11 has counted them).
std::vector<GroupSource> groupSources(const std::vector<std::vector<std::string>>& groups)
{
    std::vector<GroupSource> sources;
    for (const auto& g : groups) {
        GroupSource source;
        try {
            source.number = readGroupNumber(g.front());
        } catch (const std::invalid_argument& e) {
            throw CLI::ValidationError("--group", e.what());
        }
        if (g.size() < 2)
            throw CLI::ValidationError("--group", "group " + g.front() + " needs a file, folder or glob after its number");
        source.patterns.assign(g.begin() + 1, g.end());
        sources.push_back(std::move(source));
    }
    return sources;
}

// A project, or --group patterns: one of them (build and check).
void checkProjectOrGroups(const CLI::App& command, const BuildCommandLine& c)
{
    const bool groups = command.count("--group") > 0;
    groupSources(c.groups); // a group's own faults first
    if (groups && !c.project.empty())
        throw CLI::ValidationError("--group", "builds without a project; give either a project or --group");
    if (!groups && c.project.empty())
        throw CLI::ValidationError("project", "give a DefList project, or --group N PATTERN...");
    if (groups && command.count("--list-kind"))
        throw CLI::ValidationError("--list-kind", "is for a project; --group reads no DefList");
}

BuildCommandOptions buildOptions(const CLI::App& build, const BuildCommandLine& c)
{
    BuildCommandOptions o;
    o.project = pathFromText(c.project);
    if (!c.listKind.empty())
        o.listKind = c.listKind == "plain" ? DefListKind::Plain : DefListKind::Settings;
    if (build.count("--output"))
        o.output = pathFromText(c.output);
    if (build.count("--depfile"))
        o.depfile = pathFromText(c.depfile);
    for (const auto& item : c.checked)
        o.checked.push_back(parsePositionRange(item));
    o.yes = c.yes;
    o.quiet = c.quiet;
    o.shareFrames = c.shareFrames;
    o.json = c.json;
    o.printInputs = c.printInputs;
    if (build.count("--jobs"))
        o.threads = parseThreadCount(c.threads);
    o.colours = colourSettings(c.colours);

    o.overrides = settingOverrides(build, c.settings);
    o.groups = groupSources(c.groups);
    return o;
}

} // namespace

namespace {

constexpr const char* kFooter =
    "Names for numbers:\n"
    "  --def-type       NAMES_DEF\n"
    "                   or the type code 0x40..0x49, or 0..9 (code 0x49 - N)\n"
    "  --frame-type     NAMES_FRAME, or 0..3\n"
    "  --creature-type  NAMES_CREATURE, or -1..14\n"
    "\n"
    "Examples:\n"
    "  spritel init -o walk.h3l --def-type creature --group 0 'walk*.bmp' --group 2 attack/\n"
    "  spritel build walk.h3l --shadow -o walk.def\n"
    "  spritel build --group 0 tiles/ --frame-type terrain -o tiles.def\n"
    "  spritel ninja mod/ -o build.ninja && ninja\n"
    "\n"
    "Exit codes: 0 success, 1 an error (the output is left as it was), 2 a usage error.\n"
    "Run 'spritel COMMAND --help' for the options of a command.\n";

std::string footer()
{
    std::string text = kFooter;
    const auto put = [&](const char* key, const std::string& value) { text.replace(text.find(key), std::string_view(key).size(), value); };
    put("NAMES_DEF", nameList(defTypeNames()));
    put("NAMES_FRAME", nameList(frameTypeNames()));
    put("NAMES_CREATURE", nameList(creatureTypeNames()));
    return text;
}

int usageError(Console& console, const std::string& message, const CLI::App& command)
{
    const std::string help = command.get_parent() ? "spritel " + command.get_name() + " --help" : "spritel --help";
    console.err << terminalText(message) << "\nRun '" << help << "' for usage.\n";
    return kExitUsage;
}

} // namespace

int runSpritel(int argc, const char* const* argv, Console& console)
{
    CLI::App app("Spritel compiles lists of 256-colour BMP frames into DEF files.", "spritel");
    app.formatter(plainFormatter());
    // Options are -x and --name on every system: on Windows, "/path" is a path too.
    app.allow_windows_style_options(false);
    app.set_version_flag("-V,--version", std::string("spritel ") + SPRITEL_VERSION);
    app.set_help_flag("-h,--help", "Show this help and exit");
    app.require_subcommand(0, 1);
    app.footer(footer());

    BuildCommandLine buildLine;
    CLI::App* build = addBuildCommand(app, buildLine, "build", "Build the DEF file that a DefList project (.h3l) "
                                                               "describes, or that --group patterns find");
    BuildCommandLine checkLine;
    CLI::App* check = addBuildCommand(app, checkLine, "check",
                                      "Report every problem of a DefList project, with its line; takes build's options");
    InitCommandLine initLine;
    CLI::App* init = addInitCommand(app, initLine);
    auto* convert = app.add_subcommand(
        "convert", "Write pictures as 8-bit BMPs, true-colour ones mapped onto one palette as a build would");
    std::vector<std::string> convertInputs;
    std::string convertFolder;
    bool convertQuiet = false;
    ColourLine convertColours;
    convert->add_option("pictures", convertInputs, "BMP or PNG pictures")->required()->type_name("FILE...");
    convert->add_option("-o,--output", convertFolder, "The folder to write into (NAME.bmp for each picture)")
        ->required()
        ->check(readerCheck(
            [](const std::string& text) {
                std::error_code ec;
                if (!std::filesystem::is_directory(pathFromText(text), ec))
                    throw std::invalid_argument("Directory does not exist: " + text);
            },
            ""))
        ->type_name("DIR");
    bool convertForce = false;
    convert->add_flag("--force", convertForce,
                      "Replace files standing under the pictures' names (a link is replaced itself, not its target)");
    convert->add_flag("-q,--quiet", convertQuiet, "No summary");
    addColourOptions(*convert, convertColours);

    auto* preview = app.add_subcommand(
        "preview", "Write one group of a DEF file as an animated GIF, or every group on a contact sheet");
    PreviewCommandOptions previewOptions;
    std::string previewDef, previewOutput;
    preview->add_option("file", previewDef, "The DEF file")->required()->type_name("FILE");
    auto* previewGroup =
        preview->add_option("--group", previewOptions.group, "The group's number, as 'spritel inspect' shows it")
            ->type_name("N");
    auto* previewSheet = preview->add_flag("--sheet", previewOptions.sheet, "Every group on one PNG picture, with frame names and numbers")
        ->excludes(previewGroup);
    preview->add_option("--width", previewOptions.sheetWidth,
                        "With --sheet: the widest row in pixels (default 4096); a group's frames go on as many "
                        "rows as they need")
        ->check(readerCheck(parseSheetWidth, ""))
        ->needs(previewSheet)
        ->type_name("N");
    preview->add_option("-o,--output", previewOutput, "The GIF (or with --sheet, PNG) file to write")
        ->required()
        ->type_name("FILE");
    preview->add_option("--fps", previewOptions.fps, "Frames a second (default 10)")
        ->check(readerCheck(
            [](const std::string& text) {
                std::size_t used = 0;
                double fps = 0;
                try {
                    fps = std::stod(text, &used);
                } catch (const std::exception&) {
                }
                if (used != text.size() || !(fps >= 1 && fps <= 100))
                    throw std::invalid_argument("'" + text + "' is not a number from 1 to 100");
            },
            ""))
        ->type_name("N");

    auto* inspect = app.add_subcommand("inspect", "Check a DEF file and show its groups and frames");
    std::string inspectFile;
    bool json = false;
    inspect->add_option("file", inspectFile, "The DEF file")->required()->type_name("FILE");
    inspect->add_flag("--json", json, "Print JSON instead of text");

    auto* diff = app.add_subcommand("diff", "Show what differs between two DEF files (exit 0 same, 1 different, 2 trouble)");
    DiffCommandOptions diffOptions;
    std::string diffA, diffB, diffSheet;
    diff->add_option("first", diffA, "The first DEF file")->required()->type_name("FILE");
    diff->add_option("second", diffB, "The second DEF file")->required()->type_name("FILE");
    diff->add_flag("--json", diffOptions.json, "Print JSON instead of text");
    diff->add_option("--sheet", diffSheet,
                     "Also write a PNG of the frames whose pixels differ: first file, second file, changes in red")
        ->type_name("FILE");

    auto* extract = app.add_subcommand(
        "extract", "Take a DEF file apart into pictures and a DefList project that builds it again");
    ExtractCommandOptions extractOptions;
    std::string extractFormat = "bmp", extractDef, extractFolder;
    extract->add_option("file", extractDef, "The DEF file")->required()->type_name("FILE");
    extract->add_option("-o,--output", extractFolder,
                        "The folder to write into (created when missing): a picture per frame and NAME.h3l")
        ->required()
        ->type_name("DIR");
    extract->add_option("--format", extractFormat, "The pictures' file format (default: bmp)")
        ->check(oneOf({"bmp", "png"}, "picture format"))
        ->type_name("bmp|png");
    extract->add_flag("--force", extractOptions.extraction.replaceExisting,
                      "Replace files standing under the names it writes (a link is replaced itself, not its target)");
    extract->add_flag("--pictures-only", extractOptions.extraction.picturesOnly,
                      "Every record as a picture and NAME.txt listing groups, numbers, names and offsets; no project");
    extract->add_flag("-q,--quiet", extractOptions.quiet, "No summary");

    auto* ninja = app.add_subcommand(
        "ninja", "Write a Ninja file that builds every DefList project (.h3l) under a folder into its DEF file");
    NinjaCommandOptions ninjaOptions;
    std::string ninjaFolder, ninjaOutput = "build.ninja";
    ninja->add_option("folder", ninjaFolder, "The folder to search, subfolders too")->required()->type_name("DIR");
    ninja->add_option("-o,--output", ninjaOutput, "The Ninja file to write (default: build.ninja)")->type_name("FILE");
    ninja->add_option("--program", ninjaOptions.program,
                      "The spritel the build runs (default: this one, by its full path)")
        ->type_name("FILE");
    ninja->add_flag("-q,--quiet", ninjaOptions.quiet, "No summary");

    for (CLI::App* command : app.get_subcommands({}))
        command->formatter(plainFormatter());

    std::vector<std::string> commandNames;
    for (const CLI::App* command : app.get_subcommands({}))
        commandNames.push_back(command->get_name());
    std::string commandList;
    for (const auto& name : commandNames)
        commandList += (commandList.empty() ? "" : ", ") + name;

    const std::string first = argc > 1 ? argv[1] : "";
    if (argc < 2)
        return usageError(console, "spritel: a command is required (commands: " + commandList + ")", app);
    if (first[0] != '-' && std::find(commandNames.begin(), commandNames.end(), first) == commandNames.end()) {
        std::string message = "spritel: unknown command '" + first + "'";
        if (const auto nearest = closestName(first, commandNames))
            message += "; did you mean '" + *nearest + "'?";
        return usageError(console, message + " (commands: " + commandList + ")", app);
    }

    // The command being parsed, for the wording of its errors.
    const CLI::App* current = &app;
    for (CLI::App* command : app.get_subcommands({}))
        if (command->get_name() == first)
            current = command;

    BuildCommandOptions buildOptionsParsed;
    InitCommandOptions initOptions;
    try {
        app.parse(argc, argv);
        if (app.get_subcommands().empty())
            throw CLI::RequiredError("A subcommand");
        if (app.got_subcommand(preview) && !previewOptions.sheet && !previewGroup->count())
            throw CLI::ValidationError("--group or --sheet", "one of them is needed");
        if (app.got_subcommand(build)) {
            checkProjectOrGroups(*build, buildLine);
            if (build->count("--group") && !build->count("--output"))
                throw CLI::ValidationError("--group", "needs -o FILE, the DEF file to write");
            if (buildLine.output == "-" && build->count("--depfile"))
                throw CLI::ValidationError("--depfile", "a dependency file needs a DEF file, not standard output (-o -)");
            if (buildLine.output == "-" && buildLine.printInputs)
                throw CLI::ValidationError("--print-inputs", "the input lines and the DEF file cannot both go to standard output (-o -)");
            if (buildLine.printInputs && buildLine.json)
                throw CLI::ValidationError("--print-inputs", "the input lines and the JSON summary cannot both go to standard output");
            if (buildLine.output == "-" && buildLine.json)
                throw CLI::ValidationError("--json", "the JSON summary and the DEF file cannot both go to standard output (-o -)");
            buildOptionsParsed = buildOptions(*build, buildLine);
        }
        if (app.got_subcommand(check)) {
            checkProjectOrGroups(*check, checkLine);
            buildOptionsParsed = buildOptions(*check, checkLine);
        }
        if (app.got_subcommand(init)) {
            if (!init->count("--group"))
                throw CLI::ValidationError("--group", "at least one group is needed: --group N PATTERN...");
            if (!init->count("--output"))
                throw CLI::ValidationError("--output", "needs the DefList file to write, e.g. -o walk.h3l");
            initOptions.output = pathFromText(initLine.output);
            initOptions.groups = groupSources(initLine.groups);
            initOptions.overrides = settingOverrides(*init, initLine.settings);
            initOptions.force = initLine.force;
            initOptions.quiet = initLine.quiet;
        }
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(e, console.out, console.err); // --help, --version
        return usageError(console, usageMessage(*current, e), *current);
    }

    if (app.got_subcommand(check))
        return runCheckCommand(buildOptionsParsed, console);
    if (app.got_subcommand(init))
        return runInitCommand(initOptions, console);
    if (app.got_subcommand(ninja)) {
        ninjaOptions.folder = pathFromText(ninjaFolder);
        ninjaOptions.output = pathFromText(ninjaOutput);
        return runNinjaCommand(ninjaOptions, console);
    }
    if (app.got_subcommand(inspect))
        return runInspectCommand(pathFromText(inspectFile), json, console);
    if (app.got_subcommand(diff)) {
        diffOptions.a = pathFromText(diffA);
        diffOptions.b = pathFromText(diffB);
        if (!diffSheet.empty())
            diffOptions.sheet = pathFromText(diffSheet);
        return runDiffCommand(diffOptions, console);
    }
    if (app.got_subcommand(extract)) {
        extractOptions.def = pathFromText(extractDef);
        extractOptions.outputFolder = pathFromText(extractFolder);
        extractOptions.extraction.format = extractFormat == "png" ? PictureFormat::Png : PictureFormat::Bmp;
        return runExtractCommand(extractOptions, console);
    }
    if (app.got_subcommand(preview)) {
        previewOptions.def = pathFromText(previewDef);
        previewOptions.output = pathFromText(previewOutput);
        return runPreviewCommand(previewOptions, console);
    }
    if (app.got_subcommand(convert)) {
        std::vector<std::filesystem::path> pictures;
        for (const auto& input : convertInputs)
            pictures.push_back(pathFromText(input));
        return runConvertCommand({pictures, pathFromText(convertFolder),
                                  colourSettings(convertColours), convertForce, convertQuiet},
                                 console);
    }
    return runBuildCommand(buildOptionsParsed, console);
}

} // namespace spritel::cli
