#pragma once

#include "core/bytes.h"
#include "core/frame_list.h"
#include "core/settings.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace spritel {

// How a build talks to whoever started it (the window, the command line, a test).
class BuildReporter {
public:
    virtual ~BuildReporter() = default;
    // The gauge: 1, 5, 10, 12, 15, a step per list entry, three steps of 10 ... 100, then 0.
    // Values above 100 show as 100.
    virtual void gauge(int /*value*/) {}
    // Frame `number` of `count` (1-based, separators skipped) is about to be encoded.
    virtual void frameStarted(std::size_t /*number*/, std::size_t /*count*/, const std::string& /*entry*/) {}
    // The group count, once known (the window's Label8).
    virtual void groupCount(std::size_t /*count*/) {}
    // One palette warning, "Wrong palette in N Frame".
    virtual void paletteWarning(const std::string& /*text*/) {}
    // Asked once after palette warnings: build anyway?
    virtual bool continueAfterPaletteWarnings() { return false; }
};

enum class BuildOutcome {
    Built,
    EmptyList,     // nothing in the frame list
    Cancelled,     // palette warnings and the caller said no
    NoTypeChosen,  // no frame type or DEF type item chosen: a silent stop
};

struct BuildResult {
    BuildOutcome outcome = BuildOutcome::Built;
    std::size_t groupCount = 0;
    std::size_t frameCount = 0;
    std::size_t fileSize = 0;
    std::vector<std::filesystem::path> inputs; // every bitmap the build read, in list order
};

struct BuildPaths {
    std::filesystem::path output;    // the DEF file, already resolved
    std::filesystem::path entryBase; // folder that relative frame entries are read from
};

// The build: checks the settings and the list's shape, runs the palette check when asked,
// appends a missing final separator entry to `list` (it stays), encodes every frame in memory
// and writes the DEF file in one atomic step. Errors throw Error with a message that names the
// frame, setting or file; the output file then keeps its earlier content.
BuildResult buildDef(FrameList& list, const BuildSettings& settings, const BuildPaths& paths,
                     BuildReporter& reporter);

// The DEF file's bytes for a list that already ends with a separator entry, without writing.
Bytes compileDef(const FrameList& list, const BuildSettings& settings,
                 const std::filesystem::path& entryBase, BuildReporter& reporter,
                 std::vector<std::filesystem::path>* inputs = nullptr);

} // namespace spritel
