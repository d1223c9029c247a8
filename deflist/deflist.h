#pragma once

#include "core/error.h"
#include "core/frame_list.h"
#include "core/list_positions.h"
#include "core/project.h"
#include "core/settings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace spritel {

// A DefList holds frame lines only (Plain), or a 15-line settings block and then frame lines.
enum class DefListKind { Plain, Settings };

// Something the reader took in a more lenient way than the file wrote it: its line (from 1) and
// what it did. The command line shows these as warnings; the window reads the file the same way.
struct DefListNote {
    std::size_t line = 0;
    std::string text;
};

// What a DefList file says, parsed whole before anything is applied.
struct DefListContent {
    std::optional<BuildSettings> settings;    // present for the Settings kind
    std::vector<std::string> entries;         // frame paths and separator entries, in order
    std::vector<std::uint8_t> groupNumbers;   // the markers' numbers: table entries 0, 1, ...
    std::vector<std::size_t> entryLines;      // the line (from 1) each entry came from
    std::vector<std::size_t> groupNumberLines; // the line of each marker number
    std::vector<PositionRange> checkMarks;    // the list positions that carry a check mark
    std::size_t checkMarksLine = 0;           // the line they were read from; 0 when none
    std::vector<DefListNote> notes;
};

// Check marks are saved on a last line of their own after the frame lines: this text, then the
// marked list positions as --check takes them ("checked: 2,5,7-9"). A list without a mark gets
// no such line.
inline constexpr std::string_view kCheckMarksPrefix = "checked: ";

// A DefList that cannot be read; the message names the file and `line` (from 1).
class DefListError : public Error {
public:
    DefListError(std::size_t line, const std::string& what) : Error(what), line_(line) {}
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

// A file given as a DefList that is something else: a picture or a DEF file.
class NotADefListError : public Error {
public:
    NotADefListError(const std::string& what, std::string kind) : Error(what), kind_(std::move(kind)) {}
    const std::string& kind() const { return kind_; } // as foreignFileKind() says it

private:
    std::string kind_;
};

// What a file whose first bytes are `start` is when it is no DefList text: "a BMP picture",
// "a PNG picture", "a DEF file"; empty otherwise.
std::string foreignFileKind(std::span<const std::uint8_t> start);

// The kind a file's text looks like: Settings when lines 4, 5, 6, 11, 12 and 13 are each
// "TRUE" or "FALSE" (in any letter case) and lines 1, 2 and 10 are integers.
DefListKind detectDefListKind(std::string_view text);

// Parses a DefList's text; errors throw DefListError naming `name` and the line. Empty frame
// lines are skipped; "+" lines are read as group markers (deflist/group_marker.h), blanks after
// the "+" ignored; a last line starting with kCheckMarksPrefix holds the check marks. Where "\" is no folder separator, a settings block's DEF path that names
// Windows folders ("C:\Games\a.def", "Data\a.def") keeps only its file name, so the DEF lands
// beside the project; a note says so.
DefListContent parseDefList(std::string_view text, DefListKind kind, const std::string& name);

// A DefList file read whole: its kind (detected unless given) and what it says. A picture or DEF
// file throws NotADefListError ("x.bmp is a BMP picture, not a DefList project").
// A file that is not valid UTF-8 is read as Windows-1250 (a DefList saved by a Windows program),
// with a note; its paths and DEF path are then held as UTF-8 like any other.
struct DefListFile {
    std::filesystem::path path;
    DefListKind kind = DefListKind::Plain;
    TextEncoding encoding = TextEncoding::Utf8;
    DefListContent content;
};
DefListFile readDefList(const std::filesystem::path& path, std::optional<DefListKind> kind = std::nullopt);

// A DefList file's bytes as UTF-8 text and the encoding they were read in: UTF-8 when they are
// valid UTF-8, else Windows-1250.
struct DefListText {
    std::string text;
    TextEncoding encoding = TextEncoding::Utf8;
};
DefListText decodeDefListText(std::string_view bytes);

// The project a DefList file describes: its entries and group numbers, its settings (the
// window's start-up settings for a file without a settings block), the file, its encoding and
// its folder.
Project projectFromDefList(const DefListFile& file);

// The file text of a project: the settings block, then one line per frame entry with a group
// marker on each group's last line. CR LF line ends. A frame path is saved with "bmp" as its
// last three characters; when they already spell "bmp" or "png" in any letter case they stay. A
// separator entry that stands first or right after another one gets a line of its own that holds
// only its marker; groups past the end of the group-number table are written as 0. Check marks,
// when any row has one, follow on a line of their own (kCheckMarksPrefix). A frame path or setting holding a line break
// (CR or LF), which would read back as other lines, throws Error naming it.
std::string formatDefList(const FrameList& list, const BuildSettings& settings);

// The name a save writes to: the extension replaced by ".H3L" (added when there is none). An
// extension that already reads ".h3l" in any letter case is kept, so that on a file system that
// tells cases apart the save replaces the chosen file instead of writing a second one beside it.
std::filesystem::path defListSavePath(const std::filesystem::path& chosen);

// formatDefList()'s text in an encoding: Windows-1250 when asked for and every character can be
// held by it; else UTF-8, and `warning` says which path could not be held.
struct EncodedDefList {
    std::string bytes;
    TextEncoding encoding = TextEncoding::Utf8;
    std::string warning;
};
EncodedDefList encodeDefListText(const std::string& text, TextEncoding wanted);

// Writes formatDefList() atomically to defListSavePath(chosen) in UTF-8 and returns that path.
std::filesystem::path writeDefList(const std::filesystem::path& chosen, const FrameList& list,
                                   const BuildSettings& settings);

// Saves the project as a DefList: moves it to the saved file's folder first (relative paths are
// rewritten to name the same files from there), writes it in the encoding the project's file was
// read in where it can (encodeDefListText), and makes that file the project's. On an error the
// project is left as it was.
struct SavedDefList {
    std::filesystem::path path; // the file written
    std::string warning;        // set when the file had to be written in UTF-8 instead
};
SavedDefList saveDefList(Project& project, const std::filesystem::path& chosen);

// The DEF path a build of the file writes when none is given: its settings block's, or for a file
// without one its own file name with ".def" (the window keeps its start-up "Temp.def" instead).
std::string builtDefPath(const DefListFile& file);

// Replaces the list's entries with the loaded ones, checks the rows the file marks (a mark past
// the end does nothing) and writes the loaded group numbers into the table from entry 0 on (later
// entries keep their values).
void applyDefList(FrameList& list, const DefListContent& content);

} // namespace spritel
