#include "compile/def_path_confinement.h"

#include "core/settings.h"

#include <filesystem>
#include <system_error>

namespace spritel {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void refuse(const std::string& defPath, const std::string& why)
{
    throw SettingError(Setting::DefPath,
                       "DEF path '" + defPath + "' " + why + "; choose where the DEF file goes with -o FILE");
}

// The file a write to `path` lands in: links followed, a dangling one too (the write creates its
// target), so that only folders that do not exist yet are taken as written.
fs::path whereWritten(fs::path path, std::error_code& ec)
{
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        const fs::path target = fs::read_symlink(path, ec);
        if (ec)
            return {};
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return fs::weakly_canonical(path, ec);
}

bool isInside(const fs::path& path, const fs::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) // a trailing separator
            continue;
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

} // namespace

void checkDefPathStaysInProjectFolder(const Project& project)
{
    const std::string& text = project.settings.defPath;
    if (text.empty())
        return;
    const fs::path path = pathFromText(text);
    if (path.has_root_name() || path.has_root_directory())
        refuse(text, "is absolute");
    const fs::path normal = path.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..")
        refuse(text, "climbs above the project's folder");

    // The file is written where its links lead: the real folder must be the project's too.
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::absolute(project.folder.empty() ? "." : project.folder), ec);
    if (ec)
        return; // an unreadable folder fails the build with its own message
    const fs::path target = whereWritten(fs::absolute(project.resolve(text)), ec);
    if (ec)
        return;
    if (target == folder)
        refuse(text, "names the project's folder itself, not a file in it");
    if (!isInside(target.parent_path(), folder))
        refuse(text, "leads out of the project's folder through a symbolic link (to " + displayPath(target) + ")");
}

} // namespace spritel
