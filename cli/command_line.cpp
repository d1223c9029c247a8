#include "cli/command_line.h"

#include "cli/build_command.h"
#include "cli/check_command.h"
#include "cli/convert_command.h"
#include "cli/extract_command.h"
#include "cli/exit_codes.h"
#include "cli/inspect_command.h"
#include "cli/preview_command.h"
#include "core/settings.h"

#include <CLI/CLI.hpp>

#include <stdexcept>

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
    s.paletteFile = c.palette;
    s.quantize = c.quantize;
    s.dither = c.dither;
    s.shadowFromAlpha = c.shadowFromAlpha;
    return s;
}

// The build command's options as CLI11 fills them; turned into BuildCommandOptions after parsing.
struct BuildCommandLine {
    std::string project;
    std::string listKind;
    std::string output;
    std::string depfile;
    std::vector<std::string> checked;
    bool yes = false;
    bool quiet = false;
    bool shareFrames = false;
    bool json = false;
    std::string threads;
    int frameType = 0;
    int defType = 0;
    int creatureType = 0;
    bool shadow = false;
    bool border = false;
    bool paletteCheck = false;
    std::string size;
    bool noSize = false;
    std::string nameMask;
    std::string offsetX;
    std::string offsetY;
    ColourLine colours;
};

// --NAME and --no-NAME on one value: the last one given wins.
CLI::Option* addSwitch(CLI::App& command, const std::string& name, bool& value, const std::string& help)
{
    return command.add_flag("--" + name + ",!--no-" + name, value, help)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->group(kSettingsGroup);
}

// `build`, and `check` with the same options, so that it checks the build they describe.
CLI::App* addBuildCommand(CLI::App& app, BuildCommandLine& c, const char* name, const char* description)
{
    auto* build = app.add_subcommand(name, description);
    build->add_option("project", c.project, "The DefList file")->required()->type_name("FILE");
    build->add_option("--list-kind", c.listKind,
                      "plain: frame lines only; settings: a 15-line settings block first (default: detected)")
        ->check(CLI::IsMember({"plain", "settings"}))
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
    build->add_option("-j,--jobs", c.threads, "Read and encode frames on N threads (default: one per core)")
        ->check(readerCheck(parseThreadCount, ""))
        ->type_name("N");

    build->add_option("--frame-type", c.frameType,
                      "0 row-segment frames (buttons, backgrounds, creatures), 1 raw (roads, shadows), "
                      "2 block-segment (map objects), 3 raw 32 x 32 tiles (terrain)")
        ->check(CLI::Range(0, kFrameTypeCount - 1))
        ->type_name("N")
        ->group(kSettingsGroup);
    build->add_option("--def-type", c.defType, "DEF type N, written as type code 0x49 - N; 0 to 9")
        ->check(CLI::Range(0, kDefTypeCount - 1))
        ->type_name("N")
        ->group(kSettingsGroup);
    build->add_option("--creature-type", c.creatureType,
                      "Group numbering: -1 none, 0 to 13 a kind of creature, 14 the project's own numbers")
        ->check(CLI::Range(kCreatureTypeMin, kCreatureTypeMax))
        ->type_name("N")
        ->group(kSettingsGroup);
    addSwitch(*build, "shadow", c.shadow, "Generate shadows");
    addSwitch(*build, "border", c.border, "Light border around the frames marked with --check");
    auto* size = build->add_option("--size", c.size, "Cut or extend every frame to a fixed canvas")
                     ->check(readerCheck(parseCanvasSize, ""))
                     ->type_name("WxH")
                     ->group(kSettingsGroup);
    build->add_flag("--no-size", c.noSize, "Keep each frame's own size")->excludes(size)->group(kSettingsGroup);
    build->add_option("--name-mask", c.nameMask, "Frame names from this text and two characters of the file name")
        ->type_name("TEXT")
        ->group(kSettingsGroup);
    addSwitch(*build, "palette-check", c.paletteCheck, "Stop at frames with another palette than the first (they are always warned about; --yes builds anyway)");
    build->add_option("--offset-x", c.offsetX, "Manual X offset, or \"auto\"")
        ->check(readerCheck(parseOffset, ""))
        ->type_name("N|auto")
        ->group(kSettingsGroup);
    build->add_option("--offset-y", c.offsetY, "Manual Y offset, or \"auto\"")
        ->check(readerCheck(parseOffset, ""))
        ->type_name("N|auto")
        ->group(kSettingsGroup);
    addColourOptions(*build, c.colours);
    return build;
}

template <typename T>
std::optional<T> given(const CLI::App& command, const char* name, const T& value)
{
    return command.count(name) ? std::optional<T>(value) : std::nullopt;
}

BuildCommandOptions buildOptions(const CLI::App& build, const BuildCommandLine& c)
{
    BuildCommandOptions o;
    o.project = c.project;
    if (!c.listKind.empty())
        o.listKind = c.listKind == "plain" ? DefListKind::Plain : DefListKind::Settings;
    if (build.count("--output"))
        o.output = c.output;
    if (build.count("--depfile"))
        o.depfile = c.depfile;
    for (const auto& item : c.checked)
        o.checked.push_back(parsePositionRange(item));
    o.yes = c.yes;
    o.quiet = c.quiet;
    o.shareFrames = c.shareFrames;
    o.json = c.json;
    if (build.count("--jobs"))
        o.threads = parseThreadCount(c.threads);
    o.colours = colourSettings(c.colours);

    SettingOverrides& s = o.overrides;
    s.frameType = given(build, "--frame-type", c.frameType);
    s.defType = given(build, "--def-type", c.defType);
    s.creatureType = given(build, "--creature-type", c.creatureType);
    s.shadow = given(build, "--shadow", c.shadow);
    s.border = given(build, "--border", c.border);
    s.paletteCheck = given(build, "--palette-check", c.paletteCheck);
    if (build.count("--size"))
        s.size = parseCanvasSize(c.size);
    s.noSize = c.noSize;
    s.nameMask = given(build, "--name-mask", c.nameMask);
    if (build.count("--offset-x"))
        s.offsetX = parseOffset(c.offsetX);
    if (build.count("--offset-y"))
        s.offsetY = parseOffset(c.offsetY);
    return o;
}

} // namespace

int runSpritel(int argc, const char* const* argv, Console& console)
{
    CLI::App app("Spritel compiles lists of 256-colour BMP frames into DEF files.", "spritel");
    app.set_version_flag("--version", std::string("spritel ") + SPRITEL_VERSION);
    app.require_subcommand(1);
    app.footer("Exit codes: 0 success, 1 an error (the output is left as it was), 2 a usage error.\n"
               "Run 'spritel COMMAND --help' for the options of a command.\n");

    BuildCommandLine buildLine;
    CLI::App* build = addBuildCommand(app, buildLine, "build", "Build the DEF file that a DefList project (.h3l) describes");
    BuildCommandLine checkLine;
    CLI::App* check = addBuildCommand(app, checkLine, "check",
                                      "Report every problem of a DefList project, with its line; takes build's options");

    auto* convert = app.add_subcommand(
        "convert", "Write pictures as 8-bit BMPs, true-colour ones mapped onto one palette as a build would");
    std::vector<std::string> convertInputs;
    std::string convertFolder;
    bool convertQuiet = false;
    ColourLine convertColours;
    convert->add_option("pictures", convertInputs, "BMP or PNG pictures")->required()->type_name("FILE...");
    convert->add_option("-o,--output", convertFolder, "The folder to write into (NAME.bmp for each picture)")
        ->required()
        ->check(CLI::ExistingDirectory)
        ->type_name("DIR");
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
    preview->add_flag("--sheet", previewOptions.sheet, "Every group on one PNG picture, with frame names and numbers")
        ->excludes(previewGroup);
    preview->add_option("-o,--output", previewOutput, "The GIF (or with --sheet, PNG) file to write")
        ->required()
        ->type_name("FILE");
    preview->add_option("--fps", previewOptions.fps, "Frames a second (default 10)")
        ->check(CLI::Range(1.0, 100.0))
        ->type_name("N");

    auto* inspect = app.add_subcommand("inspect", "Check a DEF file and show its groups and frames");
    std::string inspectFile;
    bool json = false;
    inspect->add_option("file", inspectFile, "The DEF file")->required()->type_name("FILE");
    inspect->add_flag("--json", json, "Print JSON instead of text");

    auto* extract = app.add_subcommand(
        "extract", "Take a DEF file apart into pictures and a DefList project that builds it again");
    ExtractCommandOptions extractOptions;
    std::string extractFormat = "bmp";
    extract->add_option("file", extractOptions.def, "The DEF file")->required()->type_name("FILE");
    extract->add_option("-o,--output", extractOptions.outputFolder,
                        "The folder to write into (created when missing): a picture per frame and NAME.h3l")
        ->required()
        ->type_name("DIR");
    extract->add_option("--format", extractFormat, "The pictures' file format (default: bmp)")
        ->check(CLI::IsMember({"bmp", "png"}))
        ->type_name("bmp|png");
    extract->add_flag("-q,--quiet", extractOptions.quiet, "No summary");

    const std::string first = argc > 1 ? argv[1] : "";
    if (!first.empty() && first[0] != '-' && first != build->get_name() && first != convert->get_name()
        && first != inspect->get_name() && first != extract->get_name() && first != preview->get_name()
        && first != check->get_name()) {
        console.err << "spritel: error: unknown command '" << argv[1]
                    << "' (commands: build, check, convert, extract, inspect, preview)\n"
                    << "Run 'spritel --help' for usage.\n";
        return kExitUsage;
    }
    try {
        app.parse(argc, argv);
        if (app.got_subcommand(preview) && !previewOptions.sheet && !previewGroup->count())
            throw CLI::RequiredError("--group or --sheet");
        if (app.got_subcommand(build) && buildLine.output == "-" && build->count("--depfile"))
            throw CLI::ValidationError("--depfile", "a dependency file needs a DEF file, not standard output (-o -)");
        if (app.got_subcommand(build) && buildLine.output == "-" && buildLine.json)
            throw CLI::ValidationError("--json", "the JSON summary and the DEF file cannot both go to standard output (-o -)");
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(e, console.out, console.err); // --help, --version
        console.err << "spritel: error: " << e.what()
                    << "\nRun 'spritel --help' or 'spritel COMMAND --help' for usage.\n";
        return kExitUsage;
    }

    if (app.got_subcommand(check))
        return runCheckCommand(buildOptions(*check, checkLine), console);
    if (app.got_subcommand(inspect))
        return runInspectCommand(inspectFile, json, console);
    if (app.got_subcommand(extract)) {
        extractOptions.format = extractFormat == "png" ? PictureFormat::Png : PictureFormat::Bmp;
        return runExtractCommand(extractOptions, console);
    }
    if (app.got_subcommand(preview)) {
        previewOptions.def = previewDef;
        previewOptions.output = previewOutput;
        return runPreviewCommand(previewOptions, console);
    }
    if (app.got_subcommand(convert))
        return runConvertCommand({{convertInputs.begin(), convertInputs.end()}, convertFolder,
                                  colourSettings(convertColours), convertQuiet},
                                 console);
    return runBuildCommand(buildOptions(*build, buildLine), console);
}

} // namespace spritel::cli
