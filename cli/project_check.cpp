#include "cli/project_check.h"

#include "cli/diagnostics.h"
#include "core/file_io.h"
#include "core/frame_groups.h"
#include "core/group_names.h"
#include "core/output_file.h"
#include "core/same_file.h"
#include "core/temporary_files.h"

#include <filesystem>

namespace spritel::cli {

namespace {

// Where the DEF goes without -o: the settings block's DEF path (taken from the project's folder),
// or for a project without settings block the project's own path with ".def".
void chooseOutput(Project& project, const DefListFile& file, const BuildCommandOptions& options)
{
    if (options.output && !options.writesToStandardOutput())
        project.settings.defPath = displayPath(std::filesystem::absolute(*options.output));
    else if (!file.content.settings && !options.fromGroups())
        project.settings.defPath = builtDefPath(file);
}

} // namespace

LoadedProject loadProject(const BuildCommandOptions& options)
{
    LoadedProject loaded;
    if (options.fromGroups()) {
        // No DefList: the window's start-up settings, numbered as the groups say.
        loaded.project.frames = frameListFromGroups(options.groups);
        loaded.project.settings.creatureType = kOwnNumbersCreatureType;
        loaded.name = "--group";
    } else {
        loaded.file = readDefList(options.project, options.listKind);
        loaded.project = projectFromDefList(loaded.file);
        loaded.name = displayPath(loaded.file.path);
    }
    loaded.project.colours = options.colours;
    loaded.project.colours.warnAboutPalettes = true; // the palette check, when on, may also stop the build
    loaded.project.options.shareIdenticalRecords = options.shareFrames;
    loaded.project.options.threads = options.threads;
    options.overrides.applyTo(loaded.project.settings);
    chooseOutput(loaded.project, loaded.file, options);
    if (!options.checked.empty()) // --check replaces the marks the DefList saved
        loaded.project.frames.checkOnly(options.checked);
    return loaded;
}

const char* optionOf(Setting setting, const BuildCommandOptions& options)
{
    if (setting == Setting::DefPath)
        return options.output ? "--output" : nullptr;
    return options.overrides.optionGiving(setting);
}

LintInput lintInput(const LoadedProject& loaded, const BuildCommandOptions& options)
{
    const DefListContent& content = loaded.file.content;
    LintInput input = lintInputFromDefList(loaded.project, content);
    for (std::size_t s = 0; s < kSettingCount; ++s)
        input.settingOptions[s] = optionOf(static_cast<Setting>(s), options);
    if (!options.checked.empty()) { // --check's marks stand for the DefList's
        input.checkMarks = options.checked;
        input.checkMarksLine = 0;
    }
    // A DEF path the DefList chose (not -o) must keep the DEF file inside the project's folder.
    const bool chosenByDefList = !options.output && !options.fromGroups() && content.settings;
    input.output = options.writesToStandardOutput() ? PlannedOutput::Stream
        : chosenByDefList                           ? PlannedOutput::FileInProjectFolder
                                                    : PlannedOutput::File;
    return input;
}

namespace {

// Temporary files that killed runs left in the project's folder or beside its DEF file.
std::vector<Finding> leftoverFindings(const Project& project)
{
    std::vector<std::filesystem::path> folders{project.folder};
    if (!project.settings.defPath.empty()) {
        const auto defFolder = project.resolve(project.settings.defPath).parent_path();
        if (!isSameFile(defFolder, project.folder))
            folders.push_back(defFolder);
    }
    std::vector<Finding> findings;
    for (const auto& folder : folders)
        for (const auto& leftover : leftoverTemporaryFiles(folder))
            findings.push_back({Severity::Warning, 0,
                                displayPath(leftover)
                                    + ": a temporary file left by a run that was stopped; the next command that "
                                      "writes into its folder removes it"});
    return findings;
}

} // namespace

std::vector<Finding> checkProject(const BuildCommandOptions& options)
{
    const std::string name = options.fromGroups() ? "--group" : displayPath(options.project);
    try {
        const LoadedProject loaded = loadProject(options);
        auto findings = lintProject(lintInput(loaded, options));
        for (auto& leftover : leftoverFindings(loaded.project))
            findings.push_back(std::move(leftover));
        return findings;
    } catch (const NotADefListError& e) {
        return {{Severity::Error, 0, notAProjectMessage(e, name)}};
    } catch (const DefListError& e) {
        return {defListErrorFinding(e, name)};
    } catch (const std::exception& e) { // the file cannot be read, or memory runs out
        return {{Severity::Error, 0, failureMessage(e, name)}};
    }
}

std::string notAProjectMessage(const NotADefListError& e, const std::string& given)
{
    if (e.kind().ends_with("picture"))
        return std::string(e.what()) + "; to build it, list it in a DefList or use `spritel build --group 0 " + given
            + " -o out.def`";
    return std::string(e.what()) + "; `spritel inspect " + given + "` shows what it holds, `spritel extract " + given
        + " -o DIR` takes it apart into a project";
}

} // namespace spritel::cli
