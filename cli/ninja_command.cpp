/*
 * Writes a Ninja file that builds one DEF for each DefList project under a folder by calling
 * spritel again. The projects are collected and sorted, each is read to learn its output, and both
 * paths are rewritten as seen from the Ninja file's folder. All text is gathered in memory and
 * written after the last project has passed, so a refused project leaves an existing Ninja file as
 * it was. Helpers report trouble by throwing, and runNinjaCommand turns that into an error line
 * and kExitError.
 */
#include "cli/ninja_command.h"

#include "cli/command.h"
#include "cli/command_options.h"

#include "cli/depfile.h"
#include "cli/diagnostics.h"
#include "cli/exit_codes.h"
#include "compile/def_path_confinement.h"
#include "core/ascii_text.h"
#include "core/command_word.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "core/printable_text.h"
#include "deflist/deflist.h"
#include "deflist/settings_block.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace spritel::cli {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> projectsUnder(const fs::path& folder)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        throw Error(displayPath(folder) + ": no such folder");
    std::vector<fs::path> found;
    // Using increment(ec) instead of ++ puts a folder that cannot be read into ec. That ends the
    // loop, and the test after it tells such a stop from a normal end.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (hasExtension(it->path(), ".h3l") && it->is_regular_file())
            found.push_back(it->path());
    if (ec)
        throw Error(displayPath(folder) + ": cannot read the folder (" + ec.message() + ")");
    // Directory iteration has no fixed order. Sorting by the UTF-8 text makes the same set of
    // projects give the same Ninja file.
    std::sort(found.begin(), found.end(),
              [](const fs::path& a, const fs::path& b) { return a.generic_u8string() < b.generic_u8string(); });
    return found;
}

// The DEF file a project builds to when no -o is given, as `spritel build` picks it (and, as
// there, refused when it would leave the project's folder).
fs::path defOf(const fs::path& project)
{
    const DefListFile file = readDefList(project);
    // Without a settings block the DEF stands beside the project: mod/walk.h3l builds
    // mod/walk.def.
    if (!file.content.settings)
        return fs::path(project).replace_extension(".def");
    try {
        checkDefPathStaysInProjectFolder(projectFromDefList(file));
    } catch (const SettingError& e) {
        // The error is thrown again with the project's name and line, because a run over many
        // projects would otherwise not say which one is meant.
        throw Error(displayPath(project) + ": line " + std::to_string(settingsBlockLine(Setting::DefPath)) + ": "
                    + e.what());
    }
    return project.parent_path() / pathFromText(file.content.settings->defPath);
}

// A path as seen from the Ninja file's folder, where ninja runs the commands.
std::string fromNinjaFolder(const fs::path& path, const fs::path& ninjaFolder)
{
    // Both paths are made absolute and normal first, so that they can be compared part by part.
    // This works on the text alone, so the DEF need not exist yet: /m/a/walk.h3l seen from /m/out
    // becomes ../a/walk.h3l.
    const auto absolute = fs::absolute(path).lexically_normal();
    const auto base = fs::absolute(ninjaFolder.empty() ? fs::path(".") : ninjaFolder).lexically_normal();
    const auto relative = absolute.lexically_relative(base);
    // The relative path is empty when the two share no root, such as different drives on Windows;
    // the absolute path is used then.
    return genericPathText(relative.empty() ? absolute : relative);
}

std::string thisProgram()
{
#ifdef _WIN32
    std::wstring self(32768, L'\0');
    // The call returns the length it wrote, or 0 on failure, so a failure leaves an empty string
    // and the plain name "spritel" is used instead.
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return self.empty() ? std::string("spritel") : displayPath(self);
#else
    std::error_code ec;
    // Where /proc is not available the link cannot be read, and the bare name is left to the
    // shell's search path.
    const auto self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("spritel") : displayPath(self);
#endif
}

// A Ninja file has no way to write a line break or "|" inside a path (a bar starts the implicit
// inputs): such a project is refused by name rather than written into a file Ninja refuses.
void checkNinjaCanName(const std::string& path, const fs::path& project)
{
    if (path.find_first_of("\r\n|") != std::string::npos)
        throw Error(displayPath(project) + ": the path '" + path
                    + "' holds a line break or '|', which a Ninja file cannot hold; rename it");
}

} // namespace

// Puts Ninja's escape sign before the characters that would end or split a path: "C:/my mod"
// becomes "C$:/my$ mod". Line breaks and bars pass through unchanged, so checkNinjaCanName has to
// run first.
std::string ninjaPath(std::string_view path)
{
    std::string out;
    for (const char c : path) {
        if (c == '$' || c == ' ' || c == ':')
            out += '$';
        out += c;
    }
    return out;
}

int runNinjaCommand(const NinjaCommandOptions& options, Console& console)
{
    try {
        // This is empty when the output is a bare file name; fromNinjaFolder then takes the
        // current folder.
        const fs::path ninjaFolder = options.output.parent_path();
        const auto projects = projectsUnder(options.folder);
        // Past this point there is at least one project, so the "default" line at the end always
        // names a target.
        if (projects.empty())
            throw Error(displayPath(options.folder) + ": holds no .h3l project");

        std::string program = options.program.empty() ? thisProgram() : options.program;
        if (program.find_first_of("\r\n") != std::string::npos)
            throw Error("--program: '" + program + "' holds a line break, which a Ninja file cannot hold");
        std::string command;
        // The word is quoted for the shell first and its dollar signs are doubled afterwards,
        // because Ninja undoes its own escapes before the shell sees the command. Spaces and
        // colons need no escape in a variable's value, so ninjaPath is not used.
        for (const char c : commandWord(program))
            command += c == '$' ? std::string("$$") : std::string(1, c);

        // With "deps = msvc" Ninja takes the output lines that start with msvc_deps_prefix as
        // inputs, so the prefix must be the one that --print-inputs writes.
        std::string text = "# Written by 'spritel ninja': one DEF file per DefList project under "
            + terminalText(displayPath(options.folder)) + ".\n"
            "rule def\n"
            // "=" and "--" keep a path starting with "-" from reading as an option. The inputs come
            // back as lines of output: unlike a depfile, a line holds any file name.
            "  command = " + command + " build --output=$out --print-inputs -q -- $in\n"
            "  description = DEF $out\n"
            "  deps = msvc\n"
            "  msvc_deps_prefix = " + std::string(kInputLinePrefix) + "\n\n";
        std::map<std::string, std::string> builtBy; // DEF -> project, for outputs named twice
        std::string defaults;
        std::string warnings;
        for (const auto& project : projects) {
            const std::string def = fromNinjaFolder(defOf(project), ninjaFolder);
            const std::string input = fromNinjaFolder(project, ninjaFolder);
            // The checks look at the paths before ninjaPath escapes them, and the messages show
            // them in that form.
            checkNinjaCanName(input, project);
            checkNinjaCanName(def, project);
            // Ninja's build log separates its fields with tabs: such an output is never found there.
            if (def.find('\t') != std::string::npos)
                warnings += diagnosticPrefix(Severity::Warning, console.errColour)
                    + terminalText(displayPath(project) + ": its DEF file '" + def
                                   + "' holds a tab, which Ninja's build log cannot hold: ninja rebuilds it every run")
                    + "\n";
            // Two projects must not share an output, as Ninja expects one build statement for
            // each. The paths are already normal, so "x.def" and "a/../x.def" meet under one key,
            // and the entry that stayed in the map names the earlier project.
            if (const auto [it, added] = builtBy.emplace(def, input); !added)
                throw Error(input + ": builds " + def + ", which " + it->second + " builds too");
            text += "build " + ninjaPath(def) + ": def " + ninjaPath(input) + "\n";
            defaults += " " + ninjaPath(def);
        }
        text += "\ndefault" + defaults + "\n";
        writeFileAtomically(options.output, text);
        // The warnings wait until the file has been written, so a failed run prints its error
        // alone. Quiet does not hold them back.
        console.err << warnings;

        if (!options.quiet)
            console.out << "wrote " << terminalText(displayPath(options.output)) << ": "
                        << counted(projects.size(), "project", "projects") << '\n';
        return kExitSuccess;
    } catch (const std::exception& e) {
        console.err << errorLine(exceptionText(e), console.errColour);
        return kExitError;
    }
}


namespace {

class NinjaCommandLine final : public Command {
public:
    explicit NinjaCommandLine(CLI::App& command)
    {
        command.add_option("folder", folder_, "The folder to search, subfolders too")->required()->type_name("DIR");
        command.add_option("-o,--output", output_, "The Ninja file to write (default: build.ninja)")->type_name("FILE");
        // This goes straight into the options as text, because it becomes a word in a shell
        // command and is not opened as a path here.
        command.add_option("--program", options_.program, "The spritel the build runs (default: this one, by its full path)")
            ->type_name("FILE");
        command.add_flag("-q,--quiet", options_.quiet, "No summary");
        command.footer(commandFooter("  spritel ninja mod/ -o build.ninja && ninja\n"));
    }

    void takeParsed() override
    {
        options_.folder = pathFromText(folder_);
        options_.output = pathFromText(output_);
    }

    int run(Console& console) override { return runNinjaCommand(options_, console); }

private:
    std::string folder_;
    // CLI11 leaves the member alone when -o is not given, so this initial value is the default
    // output.
    std::string output_ = "build.ninja";
    NinjaCommandOptions options_;
};

} // namespace

std::unique_ptr<Command> setUpNinjaCommand(CLI::App& command) { return std::make_unique<NinjaCommandLine>(command); }

} // namespace spritel::cli
