#pragma once

#include "core/frame_list.h"
#include "core/group_names.h"
#include "core/settings.h"
#include "encode/frame_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace spritel {

struct CanvasSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct PlannedFrame {
    std::size_t number = 0;   // 1-based, separators skipped
    std::size_t position = 0; // 1-based list position, separators counted
    std::string entry;        // the entry's text, as in the list
    bool checked = false;     // the row's check mark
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
};

// Checks the settings the build reads and the list's shape (a final separator entry is taken
// as present when missing) and resolves group numbers and frame names. Frame type and DEF type
// must be chosen (0 or more). Errors throw Error naming the setting, entry or group.
BuildPlan planBuild(const FrameList& list, const BuildSettings& settings);

} // namespace spritel
