/*
 * Turns the bytes of a DefList file into a Project. readDefList turns away files of foreign
 * formats, decodes the rest to UTF-8, settles the kind and has parseDefList take the text apart;
 * projectFromDefList then fills a frame list and settings from that result. Line numbers are
 * carried along from 1, so that notes and errors can name the place in the file. What cannot be
 * read throws, while what is read in spite of an oddity leaves a note.
 */
#include "deflist/deflist.h"

#include "core/error.h"
#include "core/file_io.h"
#include "deflist/deflist_lines.h"
#include "deflist/group_marker.h"
#include "deflist/settings_block.h"
#include "core/group_names.h"
#include "core/windows1250.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <stdexcept>

namespace spritel {

namespace {

// A DEF path written on Windows: backslashes, or a drive letter in front.
bool namesWindowsFolders(std::string_view path)
{
    // The cast matters: std::isalpha is undefined for negative values, which non-ASCII bytes give
    // where char is signed.
    const bool driveLetter = path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    return driveLetter || path.find('\\') != std::string_view::npos;
}

// Where "\\" is a file-name character, such a path would become one file of that long name in the
// project's folder: the file name alone names what was meant, beside the project.
void keepDefFileNameOnly(BuildSettings& settings, std::vector<DefListNote>& notes)
{
    // With the backslash as preferred separator, as on Windows, the path is usable and stays as
    // written.
    if constexpr (std::filesystem::path::preferred_separator != '/')
        return;
    if (!namesWindowsFolders(settings.defPath))
        return;
    const std::string fileName(fileNamePart(settings.defPath));
    // The note quotes the old path, so it has to be made before the setting is overwritten below.
    notes.push_back({settingsBlockLine(Setting::DefPath),
                     "DEF path '" + settings.defPath + "' names Windows folders; the DEF file is written beside "
                         "the project as '" + fileName + "'"});
    settings.defPath = fileName;
}

std::string_view withoutTrailingBlanks(std::string_view line)
{
    // Blanks here are spaces and tabs; a line of nothing else comes out empty.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}

} // namespace

DefListKind detectDefListKind(std::string_view text)
{
    return looksLikeSettingsBlock(splitDefListLines(text)) ? DefListKind::Settings : DefListKind::Plain;
}

// Works from both ends inwards: the settings block comes off the front, empty lines and the check
// marks line off the back, and what remains is read as frame lines. `name` only serves error
// messages.
DefListContent parseDefList(std::string_view text, DefListKind kind, const std::string& name)
{
    const auto lines = splitDefListLines(text);
    DefListContent content;
    std::size_t firstFrameLine = 0;
    if (kind == DefListKind::Settings) {
        content.settings = parseSettingsBlock(lines, name, &content.notes);
        keepDefFileNameOnly(*content.settings, content.notes);
        firstFrameLine = kSettingsBlockLines;
    }

    // One past the last line still to be read. Empty lines at the end are passed over first, so
    // the check marks line is found even when some follow it.
    std::size_t frameLinesEnd = lines.size();
    while (frameLinesEnd > firstFrameLine && lines[frameLinesEnd - 1].empty())
        --frameLinesEnd;
    if (frameLinesEnd > firstFrameLine && lines[frameLinesEnd - 1].starts_with(kCheckMarksPrefix)) {
        // An end index counted from 0 equals the last line's number counted from 1: for 20 lines
        // the marks stand in lines[19], and 20 is the number to report.
        content.checkMarksLine = frameLinesEnd;
        try {
            content.checkMarks = parsePositionList(lines[frameLinesEnd - 1].substr(kCheckMarksPrefix.size()));
        } catch (const std::invalid_argument& e) {
            throw DefListError(frameLinesEnd, name + ": line " + std::to_string(frameLinesEnd) + ": check marks: " + e.what());
        }
        // Taken off the range, or the loop below would read the marks as a frame path.
        --frameLinesEnd;
    }

    for (std::size_t i = firstFrameLine; i < frameLinesEnd; ++i) {
        const std::size_t lineNumber = i + 1;
        const std::string_view line = lines[i];
        if (line.empty())
            continue;
        // A marker's blanks after the "+" only; a frame path may end in blanks on some disks.
        const std::string_view marker = withoutTrailingBlanks(line);
        // A line without the "+" is a frame path and is stored whole, trailing blanks included.
        if (!marker.ends_with('+')) {
            content.entries.emplace_back(line);
            content.entryLines.push_back(lineNumber);
            continue;
        }
        if (marker.size() != line.size())
            content.notes.push_back({lineNumber, "blanks after the group marker's \"+\" ignored"});
        auto reading = readGroupMarker(marker);
        if (!reading.fault.empty())
            throw DefListError(lineNumber, name + ": line " + std::to_string(lineNumber) + ": " + reading.fault);
        if (!reading.marker.path.empty()) {
            content.entries.push_back(std::move(reading.marker.path));
            content.entryLines.push_back(lineNumber);
        }
        content.entries.push_back(kSeparatorText);
        content.entryLines.push_back(lineNumber);
        if (reading.marker.number) {
            content.groupNumbers.push_back(*reading.marker.number);
            content.groupNumberLines.push_back(lineNumber);
        }
    }
    return content;
}

DefListFile readDefList(const std::filesystem::path& path, std::optional<DefListKind> kind)
{
    const Bytes data = readFile(path);
    // Has to come before decoding: binary data that fails the UTF-8 test would otherwise be read
    // as Windows-1250 text. This `kind` hides the parameter until the if statement ends.
    if (const std::string kind = foreignFileKind(data); !kind.empty())
        throw NotADefListError(displayPath(path) + " is " + kind + ", not a DefList project", kind);
    const DefListText decoded = decodeDefListText(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    // The parameter again: a kind given by the caller wins over the detected one. Detection needs
    // the decoded text, hence the order.
    DefListFile file{path, kind.value_or(detectDefListKind(decoded.text)), decoded.encoding, {}};
    file.content = parseDefList(decoded.text, file.kind, displayPath(path));
    if (file.encoding == TextEncoding::Windows1250)
        file.content.notes.insert(file.content.notes.begin(),
                                  {0, "the file is not UTF-8 text; read as Windows-1250 (a save writes it back so)"});
    return file;
}

DefListText decodeDefListText(std::string_view bytes)
{
    // Plain ASCII passes as UTF-8, so Windows-1250 is chosen only when bytes of 0x80 and above do
    // not form valid UTF-8, as with a lone 0xE9 between ASCII letters.
    if (isValidUtf8(bytes))
        return {std::string(bytes), TextEncoding::Utf8};
    return {utf8FromWindows1250(bytes), TextEncoding::Windows1250};
}

std::string foreignFileKind(std::span<const std::uint8_t> start)
{
    // "BM" and an info-header size (12 to 124) of which the upper three bytes are zero: a text
    // line may start with "BM", but holds no zero bytes.
    if (start.size() >= 18 && start[0] == 'B' && start[1] == 'M' && start[14] >= 12 && start[14] <= 124
        && start[15] == 0 && start[16] == 0 && start[17] == 0)
        return "a BMP picture";
    constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size test comes first because std::equal reads eight bytes from `start` whatever its
    // length.
    if (start.size() >= sizeof kPngSignature && std::equal(std::begin(kPngSignature), std::end(kPngSignature), start.begin()))
        return "a PNG picture";
    // A DEF file starts with its type code 0x40 to 0x49 as a little-endian 32-bit number: bytes no
    // text file starts with.
    if (start.size() >= 16 && start[0] >= 0x40 && start[0] <= 0x49 && start[1] == 0 && start[2] == 0 && start[3] == 0)
        return "a DEF file";
    // An empty result means that no known format was recognised, not that the bytes are a valid
    // DefList.
    return {};
}

Project projectFromDefList(const DefListFile& file)
{
    Project project;
    applyDefList(project.frames, file.content);
    // A Plain DefList has no settings, so the project starts with the defaults.
    project.settings = file.content.settings.value_or(BuildSettings{});
    project.file = file.path;
    // saveDefList uses this to try the same encoding again.
    project.fileEncoding = file.encoding;
    project.folder = file.path.parent_path();
    return project;
}

std::string builtDefPath(const DefListFile& file)
{
    if (file.content.settings)
        return file.content.settings->defPath;
    // replace_extension changes its object, hence the copy: "lists/hero.H3L" gives "hero.def".
    return displayPath(std::filesystem::path(file.path).replace_extension(".def").filename());
}

void applyDefList(FrameList& list, const DefListContent& content)
{
    // Entries go first: the marks below are bounded by the list's size and address entries by
    // position.
    list.setEntries(content.entries);
    // Ranges count from 1 and include their last position; what lies past the list is dropped.
    // With 5 entries, 3 to 9 checks indices 2, 3 and 4.
    for (const auto& range : content.checkMarks)
        for (std::size_t p = range.first; p <= range.last && p <= list.size(); ++p)
            list.setChecked(p - 1, true);
    for (std::size_t k = 0; k < content.groupNumbers.size(); ++k)
        list.setGroupNumber(k, content.groupNumbers[k]);
}

} // namespace spritel
