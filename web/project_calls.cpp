// The build page's calls: the settings options as the command line has them, a project opened
// from the page's files (a DefList with its frames, or frames alone), the page's project written
// as a DefList text with its groups numbered, and the check of a project. What each call does
// lives in the layers below; these only carry values between the page and them.
#include "compile/project_lint.h"
#include "core/ascii_text.h"
#include "core/aseprite_reader.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/frame_groups.h"
#include "core/frame_list.h"
#include "core/frame_source.h"
#include "core/group_names.h"
#include "core/list_positions.h"
#include "core/setting_options.h"
#include "deflist/deflist.h"
#include "web/module_values.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace spritel::web {

namespace {

using emscripten::val;
namespace fs = std::filesystem;

const char* kindName(SettingOption::Kind kind)
{
    switch (kind) {
    case SettingOption::Kind::Value:
        return "value";
    case SettingOption::Kind::Switch:
        return "switch";
    case SettingOption::Kind::Flag:
        return "flag";
    }
    return "value";
}

// {option name: text or null}: each option's text for the settings (core/setting_options.h).
val settingTexts(const BuildSettings& settings)
{
    val texts = val::object();
    for (const SettingOption& option : settingOptions()) {
        const auto shown = option.shown(settings);
        texts.set(std::string(option.name), shown ? val(*shown) : val::null());
    }
    return texts;
}

// The window's start-up settings with the page's option texts applied in the table's order, as
// the command line applies its options; a text an option cannot read names the option.
// `changed`, the option the user edited last, is applied once more at the end, so that it wins as
// the last option given does (a frame type sets the DEF type that goes with it).
BuildSettings settingsFrom(const val& texts, const std::string& changed)
{
    BuildSettings settings;
    const auto apply = [&](const SettingOption& option) {
        const val text = texts[std::string(option.name)];
        if (text.isUndefined() || text.isNull())
            return;
        try {
            option.apply(text.as<std::string>(), settings);
        } catch (const std::invalid_argument& e) {
            throw Error("--" + std::string(option.name) + ": " + e.what());
        }
    };
    for (const SettingOption& option : settingOptions())
        apply(option);
    for (const SettingOption& option : settingOptions())
        if (option.name == changed)
            apply(option);
    return settings;
}

val entriesOf(const FrameList& list)
{
    val entries = val::array();
    for (const auto& entry : list.entries()) {
        val row = val::object();
        row.set("text", entry.text);
        row.set("checked", entry.checked);
        row.set("separator", entry.isSeparator());
        entries.call<void>("push", row);
    }
    return entries;
}

FrameList listFrom(const val& entries, const val& groupNumbers)
{
    FrameList list;
    // An entry {separator: true} is a separator whatever its text.
    for (unsigned i = 0, n = entries["length"].as<unsigned>(); i < n; ++i)
        list.append(flag(entries[i], "separator") ? kSeparatorText : entries[i]["text"].as<std::string>(),
                    flag(entries[i], "checked"));
    if (!groupNumbers.isUndefined())
        for (unsigned k = 0, n = groupNumbers["length"].as<unsigned>(); k < n; ++k)
            list.setGroupNumber(k, static_cast<std::uint8_t>(groupNumbers[k].as<unsigned>()));
    return list;
}

val numbersOf(const std::vector<std::uint8_t>& table)
{
    val numbers = val::array();
    for (const auto n : table)
        numbers.call<void>("push", n);
    return numbers;
}

// The project's frame entries whose file is not among the given files.
val missingFrames(const Project& project)
{
    std::vector<std::string> missing;
    for (const auto& entry : project.frames.entries()) {
        if (entry.isSeparator())
            continue;
        std::error_code error;
        if (!fs::exists(frameSource(project, entry.text).file, error)
            && std::find(missing.begin(), missing.end(), entry.text) == missing.end())
            missing.push_back(entry.text);
    }
    return stringArray(missing);
}

// The files the core reads as a DefList: neither pictures, DEF files nor Aseprite files, and a
// text the DefList reader takes. A file with a settings block comes first, then ".h3l" files,
// then any other text.
std::vector<std::string> defListsAmong(const val& names)
{
    std::vector<std::string> ranked[3];
    for (unsigned i = 0, n = names["length"].as<unsigned>(); i < n; ++i) {
        const std::string name = names[i].as<std::string>();
        const fs::path path = projectPath(name);
        const Bytes start = readFileStart(path, 64);
        if (!foreignFileKind(start).empty() || hasAsepriteSignature(start))
            continue;
        try {
            const DefListFile file = readDefList(path);
            const bool named = asciiLowerCase(displayPath(path.extension())) == ".h3l";
            ranked[file.kind == DefListKind::Settings ? 0 : named ? 1 : 2].push_back(name);
        } catch (const std::exception&) {
        }
    }
    std::vector<std::string> lists;
    for (const auto& rank : ranked)
        lists.insert(lists.end(), rank.begin(), rank.end());
    return lists;
}

} // namespace

// settingOptions() -> [{name, kind: "value" | "switch" | "flag", valueName, help, excludes,
// names: [{name, item, meaning}]}]: the options `spritel build --help` lists, in its order.
val settingOptionList()
{
    val options = val::array();
    for (const SettingOption& option : settingOptions()) {
        val entry = val::object();
        entry.set("name", std::string(option.name));
        entry.set("kind", std::string(kindName(option.kind)));
        entry.set("valueName", std::string(option.valueName));
        entry.set("help", option.help);
        entry.set("excludes", std::string(option.excludes));
        val names = val::array();
        for (const SettingName& name : option.names) {
            val item = val::object();
            item.set("name", std::string(name.name));
            item.set("item", name.item);
            item.set("meaning", std::string(name.meaning));
            names.call<void>("push", item);
        }
        entry.set("names", names);
        options.call<void>("push", entry);
    }
    return options;
}

// openProject({files: {name: Uint8Array}}) -> {ok, list (the DefList's name, "" without one),
// otherLists: [name], entries: [{text, checked, separator}], groupNumbers, settings: {option: text | null},
// defPath, notes: [text], missing: [entry text]} or {ok: false, error}. Among the files the one
// the core reads as a DefList is the project, its paths taken from its folder; without one every
// picture (Aseprite files as their frames) becomes a group, as `spritel build --group 0 FILES`.
val openProject(const val& request)
{
    try {
        const CallFolder folder;
        writeProjectFiles(request["files"]);
        const val names = val::global("Object").call<val>("keys", request["files"]);
        const std::vector<std::string> lists = defListsAmong(names);
        Project project;
        val notes = val::array();
        std::string listName;
        if (!lists.empty()) {
            listName = lists.front();
            const DefListFile file = readDefList(projectPath(listName));
            project = projectFromDefList(file);
            project.settings.defPath = builtDefPath(file);
            for (const auto& note : file.content.notes)
                notes.call<void>("push", listName + ": line " + std::to_string(note.line) + ": " + note.text);
        } else {
            GroupSource group;
            for (unsigned i = 0, n = names["length"].as<unsigned>(); i < n; ++i)
                group.patterns.push_back(names[i].as<std::string>());
            std::sort(group.patterns.begin(), group.patterns.end(), naturalLess);
            project.frames = frameListFromGroups({group});
            project.settings.creatureType = kOwnNumbersCreatureType;
        }
        val result = val::object();
        result.set("ok", true);
        result.set("list", listName);
        result.set("otherLists", stringArray({lists.begin() + (lists.empty() ? 0 : 1), lists.end()}));
        result.set("entries", entriesOf(project.frames));
        result.set("groupNumbers", numbersOf(project.frames.groupNumbers()));
        result.set("settings", settingTexts(project.settings));
        result.set("defPath", project.settings.defPath);
        result.set("notes", notes);
        result.set("missing", missingFrames(project));
        return result;
    } catch (const std::exception& e) {
        return failure(e.what());
    }
}

// projectText({entries: [{text, checked, separator}], groupNumbers, settings: {option: text}, changed: option,
// defPath}) -> {ok, text (the DefList the core writes), groups: [number shown at each separator],
// settings: {option: text | null} as read} or {ok: false, error} naming the option whose text
// cannot be read.
val projectText(const val& request)
{
    try {
        const FrameList list = listFrom(request["entries"], request["groupNumbers"]);
        const val changed = request["changed"];
        BuildSettings settings = settingsFrom(request["settings"], changed.isUndefined() ? "" : changed.as<std::string>());
        if (const val defPath = request["defPath"]; !defPath.isUndefined() && !defPath.as<std::string>().empty())
            settings.defPath = defPath.as<std::string>();
        val groups = val::array();
        for (const auto n : shownGroupNumbers(settings.creatureType, list.groupNumbers(), list.separatorCount()))
            groups.call<void>("push", n);
        val result = val::object();
        result.set("ok", true);
        result.set("text", formatDefList(list, settings));
        result.set("groups", groups);
        result.set("settings", settingTexts(settings));
        return result;
    } catch (const std::exception& e) {
        return failure(e.what());
    }
}

// check({list, files, checked}) -> {ok, findings: [{severity: "error" | "warning", line, message}]}:
// what `spritel check` finds, at the DefList's lines.
val check(const val& request)
{
    const std::string list = request["list"].as<std::string>();
    std::vector<Finding> findings;
    try {
        const CallFolder folder;
        writeProjectFiles(request["files"]);
        try {
            const DefListFile file = readDefList(projectPath(list));
            LintInput input = lintInputFromDefList(projectFromDefList(file), file.content);
            input.project.colours.warnAboutPalettes = true;
            if (const val checked = request["checked"]; !checked.isUndefined() && !checked.as<std::string>().empty()) {
                input.checkMarks = parsePositionList(checked.as<std::string>());
                input.checkMarksLine = 0;
                input.project.frames.checkOnly(input.checkMarks);
            }
            input.output = PlannedOutput::Stream; // the DEF goes to the page, not to a path
            findings = lintProject(input);
        } catch (const DefListError& e) {
            findings.push_back(defListErrorFinding(e, list));
        }
    } catch (const std::exception& e) {
        findings.push_back({Severity::Error, 0, list + ": " + e.what()});
    }
    val rows = val::array();
    for (const auto& finding : findings) {
        val row = val::object();
        row.set("severity", std::string(finding.severity == Severity::Error ? "error" : "warning"));
        row.set("line", finding.line);
        row.set("message", finding.message);
        rows.call<void>("push", row);
    }
    val result = val::object();
    result.set("ok", true);
    result.set("findings", rows);
    return result;
}

} // namespace spritel::web

EMSCRIPTEN_BINDINGS(spritel_project)
{
    emscripten::function("settingOptions", &spritel::web::settingOptionList);
    emscripten::function("openProject", &spritel::web::openProject);
    emscripten::function("projectText", &spritel::web::projectText);
    emscripten::function("check", &spritel::web::check);
}
