/*
 * Turns file paths into the text a project stores and rewrites that text when the project changes
 * folder, comparing absolute, normalized paths by their parts alone, so the files need not exist
 * and links are not followed.
 */
#include "core/project.h"

namespace spritel {

namespace {

std::filesystem::path normalAbsolute(const std::filesystem::path& path)
{
    return std::filesystem::absolute(path).lexically_normal();
}

} // namespace

void moveProjectFolder(Project& project, const std::filesystem::path& newFolder)
{
    const auto from = normalAbsolute(project.folder.empty() ? "." : project.folder);
    const auto to = normalAbsolute(newFolder.empty() ? "." : newFolder);
    const auto rebased = [&](const std::string& text) {
        const auto path = pathFromText(text);
        // Without this test an empty text would turn into the path of the old folder itself.
        if (text.empty() || path.is_absolute())
            return text;
        // With `from` /a/p and `to` /a/q, "f/x.bmp" becomes the target /a/p/f/x.bmp and then
        // "../p/f/x.bmp".
        const auto target = (from / path).lexically_normal();
        const auto relative = target.lexically_relative(to);
        return genericPathText(relative.empty() ? target : relative);
    };

    if (from != to) {
        for (std::size_t i = 0; i < project.frames.size(); ++i)
            if (!project.frames[i].isSeparator())
                project.frames.setText(i, rebased(project.frames[i].text));
        project.settings.defPath = rebased(project.settings.defPath);
    }
    project.folder = newFolder;
}

std::string frameEntryText(const Project& project, const std::filesystem::path& file)
{
    if (project.file.empty())
        return genericPathText(file);
    const auto target = normalAbsolute(file);
    // The result is empty when no relative form exists, as between two drives; the absolute path
    // is used then.
    const auto relative = target.lexically_relative(normalAbsolute(project.folder.empty() ? "." : project.folder));
    return genericPathText(relative.empty() ? target : relative);
}

} // namespace spritel
