#pragma once

#include "core/frame_source.h"
#include "core/group_names.h"
#include "core/project.h"
#include "encode/frame_record.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace spritel {

struct CanvasSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct PlannedFrame {
    std::size_t number = 0;      // 1-based, separators skipped
    std::size_t position = 0;    // 1-based list position, separators counted
    std::string entry;           // the entry's text, as in the list
    FrameSource source;          // the picture, or the part of a file, it names
    bool checked = false;        // the row's check mark
    FrameNameField name{};
};

struct PlannedGroup {
    std::uint32_t number = 0;
    std::size_t firstFrame = 0; // index into BuildPlan::frames
    std::size_t frameCount = 0;
};

// Everything a build needs, checked before any bitmap is read or any byte written.
struct BuildPlan {
    FrameFormat format = FrameFormat::RowSegment;
    std::uint32_t typeCode = 0;
    std::optional<CanvasSize> canvas; // the fixed canvas size, when on
    ManualOffsets offsets;            // formats 1 and 3 only
    bool shadow = false;
    bool border = false;
    std::vector<PlannedFrame> frames;
    std::vector<PlannedGroup> groups;
    std::filesystem::path output;     // the DEF file; empty when the bytes go to a stream
};

// Where the DEF goes: a file, a file that must stay inside the project's folder (the DefList
// chose it, not the user), or a stream.
enum class PlannedOutput { File, FileInProjectFolder, Stream };

// Checks what the build reads of the settings, the list's shape (a final separator entry is
// taken as present when missing) and the output, and resolves group numbers, frame names and
// paths. Frame type and DEF type must be chosen (0 or more). A DEF file must not be the project's
// DefList or one of its bitmaps (nor outside the project's folder, for FileInProjectFolder). Setting faults throw SettingError naming the setting; list
// faults throw Error naming the entry or group.
BuildPlan planBuild(const Project& project, PlannedOutput output = PlannedOutput::File);

} // namespace spritel
