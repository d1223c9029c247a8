/*
 * Declares the options that name what to build and how, and turns their parsed texts into
 * BuildCommandOptions. addProjectOptions() binds them to a ProjectLine by reference, so that
 * object must outlive the parsing. takeProjectOptions() runs afterwards: it first refuses
 * combinations that the declarations let through, then fills the result.
 */
#include "cli/project_options.h"

#include "core/file_io.h"

namespace spritel::cli {

void addProjectOptions(CLI::App& command, ProjectLine& c, const char* outputHelp, const char* jsonHelp)
{
    command.add_option("project", c.project, "The DefList file")->type_name("FILE");
    addGroupOption(command, c.groups,
                   "Instead of a project: group number N (0 to 255) of the frames PATTERN finds (a file, a folder's "
                   ".bmp and .png files, or a glob such as 'walk*.bmp'); again for each group");
    command.add_option("--list-kind", c.listKind,
                       "plain: frame lines only; settings: a 15-line settings block first (default: detected)")
        ->check(oneOf({"plain", "settings"}, "list kind"))
        ->type_name("KIND");
    command.add_option("-o,--output", c.output, outputHelp)->type_name("FILE");
    // The delimiter splits "2,3,7-9" into three texts, each checked and stored by itself; a
    // repeated --check adds to the same list.
    command.add_option("--check", c.checked,
                       "List positions that carry a check mark, 1-based with separators counted, e.g. 2,3,7-9 (in place "
                       "of the marks the DefList saved)")
        ->delimiter(',')
        ->allow_extra_args(false) // one value per --check, so the project may follow it
        ->check(readerCheck(parsePositionRange))
        ->type_name("LIST");
    command.add_flag("--json", c.json, jsonHelp);
    addSettingOptions(command, c.settings, "Settings (each replaces the project's)");
    addColourOptions(command, c.colours);
}

void takeProjectOptions(const CLI::App& command, const ProjectLine& c, BuildCommandOptions& o)
{
    const bool groups = command.count("--group") > 0;
    o.groups = groupSources(c.groups); // a group's own faults first
    if (groups && !c.project.empty())
        throw CLI::ValidationError("--group", "builds without a project; give either a project or --group");
    if (!groups && c.project.empty())
        throw CLI::ValidationError("project", "give a DefList project, or --group N PATTERN...");
    if (groups && command.count("--list-kind"))
        throw CLI::ValidationError("--list-kind", "is for a project; --group reads no DefList");
    o.project = pathFromText(c.project);
    // The option's check admits only these two words, so what is not "plain" is "settings".
    if (!c.listKind.empty())
        o.listKind = c.listKind == "plain" ? DefListKind::Plain : DefListKind::Settings;
    // Left unset without -o, which is how later code tells that the DEF's place is still to be
    // chosen.
    if (command.count("--output"))
        o.output = pathFromText(c.output);
    // The check during parsing only tested these texts, so they are parsed again here for their
    // values. They are appended, so `o` should arrive without marks.
    for (const auto& item : c.checked)
        o.checked.push_back(parsePositionRange(item));
    o.json = c.json;
    o.colours = colourSettings(c.colours);
    o.overrides = settingOverrides(command, c.settings);
}

} // namespace spritel::cli
