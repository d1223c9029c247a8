#pragma once

#include "core/bytes.h"
#include "core/error.h"
#include "compile/frame_colours.h"
#include "core/project.h"
#include "preprocess/palette_check.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace spritel {

// How far a build has come. The phases come in this order, each once, except Encoding, which
// comes once per list entry (separators included, the final one too).
enum class BuildPhase {
    Checked,  // settings, list and outputs hold; nothing is read yet
    Reading,  // the first frame is being read for the palette and the sizes
    Prepared, // the palette and sizes are known: frames are about to be encoded
    Encoding, // `entriesDone` of `entryCount` list entries are passed
    Encoded,  // every record is in the DEF
    Finished, // the DEF file and its companions are in place
};

struct BuildProgress {
    BuildPhase phase = BuildPhase::Checked;
    std::size_t entriesDone = 0;
    std::size_t entryCount = 0; // the list's entries, with its final separator
};

// How a build talks to whoever started it (the window, the command line, a test).
class BuildReporter {
public:
    virtual ~BuildReporter() = default;
    virtual void progress(const BuildProgress& /*progress*/) {}
    // Frame `number` of `count` (1-based, separators skipped) is about to be encoded.
    virtual void frameStarted(std::size_t /*number*/, std::size_t /*count*/, const std::string& /*entry*/) {}
    // The group count, once known.
    virtual void groupCount(std::size_t /*count*/) {}
    // A frame whose palette differs from the first frame's, in list order.
    virtual void paletteWarning(const PaletteMismatch& /*mismatch*/) {}
    // Asked once after palette warnings: build anyway?
    virtual bool continueAfterPaletteWarnings() { return false; }
    // Asked before each frame and before anything is written, on the build's own thread: true
    // stops the build (the user cancelled it), and nothing is written.
    virtual bool stopRequested() { return false; }
};

enum class BuildOutcome {
    Built,
    EmptyList,     // nothing in the frame list
    Cancelled,     // palette warnings with the palette check on, and the caller said no
    NoTypeChosen,  // no frame type or DEF type item chosen: a silent stop
    Stopped,       // the reporter asked to stop: nothing was written
};

// What a build that wrote nothing says of why, e.g. "the project holds no frame entries; nothing
// written" (empty for Built): the command line's and the web page's message.
std::string buildOutcomeText(BuildOutcome outcome);

// Thrown through the frame pipeline when the reporter asks to stop; buildDef() turns it into
// BuildOutcome::Stopped, compileDef() lets it through.
class BuildStopped : public Error {
public:
    BuildStopped() : Error("the build was stopped; nothing was written") {}
};

struct BuildResult {
    BuildOutcome outcome = BuildOutcome::Built;
    std::size_t groupCount = 0;
    std::size_t frameCount = 0;
    std::size_t fileSize = 0;
    std::filesystem::path output;              // the DEF file written; empty when streamed
    std::vector<std::filesystem::path> inputs; // every file the build read, once, in list order
    MappingSummary mapping;                    // how true-colour frames were mapped, if any were
    // The list lacks its final separator entry: the build went on as if it were there. A
    // front-end that keeps the list adds it.
    bool addsFinalSeparator = false;
};

// A file that changes together with the DEF file (a dependency file): its text is made from the
// build's result once every frame is encoded.
struct CompanionOutput {
    std::filesystem::path path;
    std::string what; // how messages call it: "the dependency file"
    std::function<std::string(const BuildResult&)> text;
};

struct BuildOutputs {
    // When set, the DEF's bytes go here instead of into the DEF file (standard output), in order,
    // in one or more pieces, once every frame is encoded.
    std::function<void(std::span<const std::uint8_t>)> stream;
    std::vector<CompanionOutput> companions;
    // The DEF path came from the project file itself, not from whoever runs the build: it must
    // keep the DEF file inside the project's folder (compile/def_path_confinement.h).
    bool defPathInProjectFolder = false;
};

// The build: checks the settings, the list's shape and the output, runs the palette check when
// asked, takes a missing final separator entry as there (and says so in its result), encodes every
// frame in memory and writes the DEF file and its companions together (a companion may be
// neither the DEF file nor one of the build's inputs): all are replaced, or on
// any error none is. Errors throw Error (SettingError for a setting) with a message that names
// the frame, setting or file.
BuildResult buildDef(const Project& project, BuildReporter& reporter, const BuildOutputs& outputs = {});

// The DEF file's bytes, without writing anything.
Bytes compileDef(const Project& project, BuildReporter& reporter);

} // namespace spritel
