#include "compile/def_build.h"

#include "compile/build_plan.h"
#include "compile/def_container.h"
#include "compile/frame_colours.h"
#include "compile/frame_pipeline.h"
#include "core/bitmap.h"
#include "core/error.h"
#include "core/output_file.h"
#include "preprocess/palette_check.h"

namespace spritel {

namespace {

std::string frameLabel(const PlannedFrame& frame)
{
    return "frame " + std::to_string(frame.number) + " (" + frame.entry + ")";
}

// The DEF bytes of a checked plan; `entryCount` is the list's length with its final separator.
// Moves the gauge from 5 to the end of the block pass.
Bytes compilePlan(const BuildPlan& plan, const Project& project, std::size_t entryCount,
                  BuildReporter& reporter, MappingSummary& mapping, int& gauge)
{
    reporter.gauge(gauge = 5);

    std::vector<std::filesystem::path> paths;
    for (const auto& frame : plan.frames)
        paths.push_back(frame.path);
    const FrameColours colours = chooseFrameColours(paths, project.colours);

    // The first frame gives the palette, the DEF header's size and format 1's full size.
    Bitmap first = readFrameBitmap(plan.frames.front().path, colours, mapping);
    const Palette palette = first.palette;
    const auto fullWidth = static_cast<std::uint16_t>(first.width);
    const auto fullHeight = static_cast<std::uint16_t>(first.height);
    const std::int32_t defWidth = plan.canvas ? plan.canvas->width : first.width;
    const std::int32_t defHeight = plan.canvas ? plan.canvas->height : first.height;
    reporter.gauge(gauge = 10);
    reporter.gauge(gauge = 12);
    reporter.gauge(gauge = 15);

    const int step = entryCount < 80 ? 2 : 1;
    std::vector<Bytes> records;
    records.reserve(plan.frames.size());
    std::size_t next = 0;
    for (std::size_t position = 1; position <= entryCount; ++position) {
        reporter.gauge(gauge += step);
        if (next >= plan.frames.size() || plan.frames[next].position != position)
            continue; // a separator entry
        const PlannedFrame& frame = plan.frames[next++];
        reporter.frameStarted(frame.number, plan.frames.size(), frame.entry);

        const FrameJob job{plan.format, plan.shadow,  plan.border && frame.checked, plan.canvas,
                           plan.offsets, fullWidth,   fullHeight,                   frameLabel(frame)};
        Bitmap bitmap = frame.number == 1 ? std::move(first) : readFrameBitmap(frame.path, colours, mapping);
        try {
            records.push_back(encodeFrame(std::move(bitmap), job));
        } catch (const Error& e) {
            const std::string what = e.what();
            throw Error(what.find(job.label) == std::string::npos ? job.label + ": " + what : what);
        }
    }

    std::vector<DefGroupBlock> blocks;
    blocks.reserve(plan.groups.size());
    for (const auto& group : plan.groups) {
        DefGroupBlock block{group.number, {}};
        for (std::size_t f = group.firstFrame; f < group.firstFrame + group.frameCount; ++f)
            block.names.push_back(plan.frames[f].name);
        blocks.push_back(std::move(block));
    }
    Bytes def = assembleDef(plan.typeCode, defWidth, defHeight, palette, blocks, records,
                            project.options.shareIdenticalRecords);
    reporter.gauge(gauge += 10);
    return def;
}

std::size_t entryCountWithFinalSeparator(const FrameList& list)
{
    return list.size() + (list.endsWithSeparator() ? 0 : 1);
}

// The DEF and its companions are staged and flushed first, then renamed one after the other:
// a fault in any of them (a missing folder, a full disk) leaves every one as it was.
void writeOutputs(const BuildPlan& plan, const Bytes& def, const BuildResult& result, const BuildOutputs& outputs)
{
    if (outputs.stream) {
        outputs.stream(def);
        return;
    }
    std::vector<StagedFile> staged;
    staged.reserve(1 + outputs.companions.size());
    staged.emplace_back(plan.output).write(def);
    for (const auto& companion : outputs.companions) {
        const std::string text = companion.text(result);
        staged.emplace_back(companion.path).write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    for (auto& file : staged)
        file.finish();
    for (auto& file : staged)
        file.commit();
}

} // namespace

Bytes compileDef(const Project& project, BuildReporter& reporter)
{
    const BuildPlan plan = planBuild(project, PlannedOutput::Stream);
    int gauge = 0;
    MappingSummary mapping;
    return compilePlan(plan, project, entryCountWithFinalSeparator(project.frames), reporter, mapping, gauge);
}

BuildResult buildDef(Project& project, BuildReporter& reporter, const BuildOutputs& outputs)
{
    BuildResult result;
    FrameList& list = project.frames;
    if (list.empty()) {
        result.outcome = BuildOutcome::EmptyList;
        return result;
    }
    // The palette check may stop the build, before anything else is checked.
    if (project.settings.paletteCheck) {
        const auto mismatches = findPaletteMismatches(list, project.folder, PaletteRule::SumTolerance);
        for (const auto& mismatch : mismatches)
            reporter.paletteWarning(mismatch);
        if (!mismatches.empty() && !reporter.continueAfterPaletteWarnings()) {
            result.outcome = BuildOutcome::Cancelled;
            return result;
        }
    }
    if (project.settings.frameType == -1 || project.settings.defType == -1) {
        result.outcome = BuildOutcome::NoTypeChosen;
        return result;
    }

    // Everything that can be known in advance is checked before the list or any file changes.
    const BuildPlan plan = planBuild(project, outputs.stream ? PlannedOutput::Stream : PlannedOutput::File);
    // Without the palette check, frames whose colours differ at all are only reported.
    if (!project.settings.paletteCheck && project.colours.warnAboutPalettes)
        for (const auto& mismatch : findPaletteMismatches(list, project.folder, PaletteRule::ExactColours))
            reporter.paletteWarning(mismatch);

    reporter.gauge(1);
    if (!list.endsWithSeparator())
        list.appendSeparator();
    reporter.groupCount(plan.groups.size());

    int gauge = 1;
    const Bytes def = compilePlan(plan, project, list.size(), reporter, result.mapping, gauge);
    result.groupCount = plan.groups.size();
    result.frameCount = plan.frames.size();
    result.fileSize = def.size();
    result.output = plan.output;
    for (const auto& frame : plan.frames)
        result.inputs.push_back(frame.path);

    writeOutputs(plan, def, result, outputs);
    for (int i = 0; i < 3; ++i)
        reporter.gauge(gauge += 10);
    reporter.gauge(100);
    reporter.gauge(0);
    return result;
}

} // namespace spritel
