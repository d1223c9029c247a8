#include "deflist/deflist.h"

#include "core/error.h"
#include "core/file_io.h"
#include "deflist/deflist_lines.h"
#include "deflist/group_marker.h"
#include "deflist/settings_block.h"

namespace spritel {

DefListKind detectDefListKind(std::string_view text)
{
    return looksLikeSettingsBlock(splitDefListLines(text)) ? DefListKind::Settings : DefListKind::Plain;
}

DefListContent parseDefList(std::string_view text, DefListKind kind, const std::string& name)
{
    const auto lines = splitDefListLines(text);
    DefListContent content;
    std::size_t firstFrameLine = 0;
    if (kind == DefListKind::Settings) {
        content.settings = parseSettingsBlock(lines, name);
        firstFrameLine = kSettingsBlockLines;
    }

    for (std::size_t i = firstFrameLine; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty())
            continue;
        if (!line.ends_with('+')) {
            content.entries.emplace_back(line);
            continue;
        }
        auto reading = readGroupMarker(line);
        if (!reading.fault.empty())
            throw Error(name + ": line " + std::to_string(i + 1) + ": " + reading.fault);
        if (!reading.marker.path.empty())
            content.entries.push_back(std::move(reading.marker.path));
        content.entries.push_back(kSeparatorText);
        if (reading.marker.number)
            content.groupNumbers.push_back(*reading.marker.number);
    }
    return content;
}

DefListFile readDefList(const std::filesystem::path& path, std::optional<DefListKind> kind)
{
    const Bytes data = readFile(path);
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    DefListFile file{path, kind.value_or(detectDefListKind(text)), {}};
    file.content = parseDefList(text, file.kind, displayPath(path));
    return file;
}

Project projectFromDefList(const DefListFile& file)
{
    Project project;
    applyDefList(project.frames, file.content);
    project.settings = file.content.settings.value_or(BuildSettings{});
    project.file = file.path;
    project.folder = file.path.parent_path();
    return project;
}

void applyDefList(FrameList& list, const DefListContent& content)
{
    list.setEntries(content.entries);
    for (std::size_t k = 0; k < content.groupNumbers.size(); ++k)
        list.setGroupNumber(k, content.groupNumbers[k]);
}

} // namespace spritel
