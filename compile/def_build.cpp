#include "compile/def_build.h"

#include "compile/build_plan.h"
#include "compile/def_container.h"
#include "compile/frame_colours.h"
#include "compile/frame_pipeline.h"
#include "core/bitmap.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/ordered_workers.h"
#include "core/output_file.h"
#include "preprocess/palette_check.h"

#include <algorithm>
#include <optional>
#include <set>
#include <thread>
#include <utility>

namespace spritel {

namespace {

std::string frameLabel(const PlannedFrame& frame)
{
    return "frame " + std::to_string(frame.number) + " (" + frame.entry + ")";
}

// The DEF file being written: the staged temporary file.
class StagedDefSink final : public DefSink {
public:
    explicit StagedDefSink(StagedFile& file) : file_(file) {}
    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override { file_.writeAt(offset, bytes); }
    void readAt(std::uint64_t offset, std::span<std::uint8_t> into) override { file_.readAt(offset, into); }

private:
    StagedFile& file_;
};

void stopIfRequested(BuildReporter& reporter)
{
    if (reporter.stopRequested())
        throw BuildStopped();
}

// One frame's record and, for a true-colour frame, how far its colours moved.
struct EncodedFrame {
    Bytes record;
    std::optional<MappingStats> mapping;
};

std::size_t entryCountWithFinalSeparator(const FrameList& list)
{
    return list.size() + (list.endsWithSeparator() ? 0 : 1);
}

// The DEF of a checked plan into `sink`. Frames are read and encoded on all threads the options
// allow, and committed in list order on this thread, which alone talks to the reporter. Returns
// the file's size.
std::uint64_t compilePlan(const BuildPlan& plan, const Project& project, BuildReporter& reporter,
                          MappingSummary& mapping, DefSink& sink)
{
    const std::size_t entryCount = entryCountWithFinalSeparator(project.frames);
    reporter.progress({BuildPhase::Reading, 0, entryCount});
    stopIfRequested(reporter);

    std::vector<FrameSource> sources;
    for (const auto& frame : plan.frames)
        sources.push_back(frame.source);
    const FrameColours colours = chooseFrameColours(sources, project.colours);

    // The first frame gives the palette, the DEF header's size and format 1's full size.
    const unsigned threads = workerCount(project.options.threads, plan.frames.size());
    FrameBuffers firstBuffers;
    const FrameReadFacts firstFacts = readFrameInto(plan.frames.front().source, colours, firstBuffers);
    const Bitmap& first = firstBuffers.bitmap;
    const Palette palette = first.palette;
    const auto fullWidth = static_cast<std::uint16_t>(first.width);
    const auto fullHeight = static_cast<std::uint16_t>(first.height);
    const std::int32_t defWidth = plan.canvas ? plan.canvas->width : first.width;
    const std::int32_t defHeight = plan.canvas ? plan.canvas->height : first.height;
    reporter.progress({BuildPhase::Prepared, 0, entryCount});

    std::vector<DefGroupBlock> blocks;
    blocks.reserve(plan.groups.size());
    for (const auto& group : plan.groups) {
        DefGroupBlock block{group.number, {}};
        for (std::size_t f = group.firstFrame; f < group.firstFrame + group.frameCount; ++f)
            block.names.push_back(plan.frames[f].name);
        blocks.push_back(std::move(block));
    }
    DefWriter writer(sink, plan.typeCode, defWidth, defHeight, palette, blocks,
                     project.options.shareIdenticalRecords);

    // Each worker reads into buffers of its own, kept from frame to frame; frame 1 is read already.
    std::vector<FrameBuffers> buffers(threads);
    auto encode = [&](std::size_t index, unsigned worker) {
        const PlannedFrame& frame = plan.frames[index];
        FrameBuffers& own = buffers[worker];
        FrameReadFacts facts;
        if (index == 0) {
            std::swap(own, firstBuffers);
            facts = firstFacts;
        } else {
            facts = readFrameInto(frame.source, colours, own);
        }
        EncodedFrame encoded;
        encoded.mapping = facts.mapping;
        const bool checked = frame.checked || facts.borderLayer;
        const FrameJob job{plan.format, plan.shadow, plan.border && checked, plan.canvas,
                           plan.offsets, fullWidth,  fullHeight,             frameLabel(frame)};
        try {
            encoded.record = encodeFrame(own.bitmap, job);
        } catch (const Error& e) {
            const std::string what = e.what();
            throw Error(what.find(job.label) == std::string::npos ? job.label + ": " + what : what);
        }
        return encoded;
    };
    OrderedWorkers<EncodedFrame> workers(plan.frames.size(), threads, 2 * std::size_t{threads}, encode);

    std::size_t next = 0;
    for (std::size_t position = 1; position <= entryCount; ++position) {
        reporter.progress({BuildPhase::Encoding, position, entryCount});
        if (next >= plan.frames.size() || plan.frames[next].position != position)
            continue; // a separator entry
        const PlannedFrame& frame = plan.frames[next];
        stopIfRequested(reporter);
        reporter.frameStarted(frame.number, plan.frames.size(), frame.entry);
        const EncodedFrame encoded = workers.take(next++);
        if (encoded.mapping)
            mapping.add(*encoded.mapping);
        writer.addRecord(encoded.record);
    }
    const std::uint64_t size = writer.finish();
    stopIfRequested(reporter);
    reporter.progress({BuildPhase::Encoded, entryCount, entryCount});
    return size;
}

// A companion replaces neither what the build reads nor the DEF file it writes.
void refuseCompanionsOverInputs(const Project& project, const BuildPlan& plan, const BuildOutputs& outputs)
{
    if (outputs.companions.empty())
        return;
    std::vector<CommandFile> taken;
    if (!project.file.empty())
        taken.push_back({project.file, "the project's DefList"});
    if (!plan.output.empty())
        taken.push_back({plan.output, "the DEF file"});
    for (const auto& frame : plan.frames)
        taken.push_back({frame.source.file, "the bitmap of entry " + std::to_string(frame.position) + " (" + frame.entry + ")"});
    for (const auto& companion : outputs.companions) {
        refuseOutputThatIsInput({companion.path, companion.what}, taken);
        taken.push_back({companion.path, companion.what});
    }
}

// Companions are staged and flushed once the DEF is, then all are renamed one after the other: a
// fault in any of them (a missing folder, a full disk) leaves every one as it was.
void commitOutputs(StagedFile& def, const BuildResult& result, const BuildOutputs& outputs)
{
    StagedFiles staged(outputs.companions.size() + 1);
    staged.add(std::move(def));
    for (const auto& companion : outputs.companions)
        staged.add(companion.path, ExistingFile::ReplaceThroughLink, companion.text(result));
    staged.commit();
}

// Encodes every frame and hands the DEF to its destination: standard output, or the DEF file and
// its companions together.
void compileAndCommit(const BuildPlan& plan, const Project& project, BuildReporter& reporter,
                      const BuildOutputs& outputs, BuildResult& result)
{
    if (outputs.stream) {
        // Standard output cannot be taken back: nothing goes there before every frame is encoded.
        MemoryDefSink sink;
        result.fileSize = compilePlan(plan, project, reporter, result.mapping, sink);
        for (const auto& piece : sink.pieces())
            outputs.stream(piece);
    } else {
        // Records go into the staged file as they are made; the old DEF stays until commit.
        StagedFile def(plan.output);
        StagedDefSink sink(def);
        result.fileSize = compilePlan(plan, project, reporter, result.mapping, sink);
        commitOutputs(def, result, outputs);
    }
}

} // namespace

Bytes compileDef(const Project& project, BuildReporter& reporter)
{
    const BuildPlan plan = planBuild(project, PlannedOutput::Stream);
    MappingSummary mapping;
    MemoryDefSink sink;
    compilePlan(plan, project, reporter, mapping, sink);
    return sink.joined();
}

namespace {

// A file's errors begin with its path; an error about a frame file gets the entry that names it
// in front ("entry 3: art/walk3.bmp: cannot open file: ..."), so the user finds it in the list.
// Other errors go on as they are.
void nameFrameEntry(const Error& error, const Project& project)
{
    const std::string what = error.what();
    const FrameList& list = project.frames;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].isSeparator())
            continue;
        const FrameSource source = frameSource(project, list[i].text);
        if (what.starts_with(source.name() + ": ") || what.starts_with(displayPath(source.file) + ": "))
            throw Error("entry " + std::to_string(i + 1) + ": " + what);
    }
}

BuildResult buildNamingNoEntry(const Project& project, BuildReporter& reporter, const BuildOutputs& outputs);

} // namespace

std::string buildOutcomeText(BuildOutcome outcome)
{
    switch (outcome) {
    case BuildOutcome::Built:
        break;
    case BuildOutcome::EmptyList:
        return "the project holds no frame entries; nothing written";
    case BuildOutcome::Cancelled:
        return "frames have another palette than the first frame; nothing written";
    case BuildOutcome::NoTypeChosen:
        return "no frame type or DEF type chosen; nothing written";
    case BuildOutcome::Stopped:
        return "the build was stopped; nothing written";
    }
    return {};
}

BuildResult buildDef(const Project& project, BuildReporter& reporter, const BuildOutputs& outputs)
{
    try {
        return buildNamingNoEntry(project, reporter, outputs);
    } catch (const Error& error) {
        nameFrameEntry(error, project);
        throw;
    }
}

namespace {

BuildResult buildNamingNoEntry(const Project& project, BuildReporter& reporter, const BuildOutputs& outputs)
{
    BuildResult result;
    const FrameList& list = project.frames;
    if (list.empty()) {
        result.outcome = BuildOutcome::EmptyList;
        return result;
    }
    // The palette check may stop the build, before anything else is checked.
    if (project.settings.paletteCheck) {
        const auto mismatches = paletteCheckStops(project);
        for (const auto& mismatch : mismatches)
            reporter.paletteWarning(mismatch);
        if (!mismatches.empty() && !reporter.continueAfterPaletteWarnings()) {
            result.outcome = BuildOutcome::Cancelled;
            return result;
        }
    }
    if (project.settings.frameType == kNoItemChosen || project.settings.defType == kNoItemChosen) {
        result.outcome = BuildOutcome::NoTypeChosen;
        return result;
    }

    // Everything that can be known in advance is checked before the list or any file changes.
    const BuildPlan plan = planBuild(project, outputs.stream                   ? PlannedOutput::Stream
                                              : outputs.defPathInProjectFolder ? PlannedOutput::FileInProjectFolder
                                                                               : PlannedOutput::File);
    refuseCompanionsOverInputs(project, plan, outputs);
    // Without the palette check, frames whose colours differ at all are only reported.
    if (!project.settings.paletteCheck && project.colours.warnAboutPalettes)
        for (const auto& mismatch : findPaletteMismatches(list, project.folder, PaletteRule::ExactColours))
            reporter.paletteWarning(mismatch);

    const std::size_t entryCount = entryCountWithFinalSeparator(list);
    reporter.progress({BuildPhase::Checked, 0, entryCount});
    result.addsFinalSeparator = !list.endsWithSeparator();
    reporter.groupCount(plan.groups.size());

    result.groupCount = plan.groups.size();
    result.frameCount = plan.frames.size();
    result.output = plan.output;
    std::set<std::filesystem::path> listed; // a file of many frames is one input
    for (const auto& frame : plan.frames)
        if (listed.insert(frame.source.file).second)
            result.inputs.push_back(frame.source.file);
    try {
        compileAndCommit(plan, project, reporter, outputs, result);
    } catch (const BuildStopped&) {
        // The staged files are gone with the stack; what was on disk stays as it was.
        result.outcome = BuildOutcome::Stopped;
        return result;
    }
    reporter.progress({BuildPhase::Finished, entryCount, entryCount});
    return result;
}

} // namespace

} // namespace spritel
