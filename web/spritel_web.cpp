// The WebAssembly module's calls (embind). Each call lays its files out in Emscripten's in-memory
// file system under a folder of its own, runs the same functions the command line runs on them,
// hands the results back as JavaScript values and removes the folder again. No rule of its own:
// what a build, an inspection or an extraction does lives in the layers below.
#include "compile/def_build.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/group_names.h"
#include "core/list_positions.h"
#include "decode/def_reader.h"
#include "decode/record_notes.h"
#include "deflist/deflist.h"
#include "deflist/settings_block.h"
#include "extract/def_extraction.h"
#include "preprocess/palette_check.h"
#include "web/module_values.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <utility>
#include <stdexcept>
#include <filesystem>
#include <string>
#include <vector>

namespace spritel::web {

namespace {

using emscripten::val;
namespace fs = std::filesystem;

// Collects what the build says to whoever started it; palette warnings do not stop it when the
// caller said so. Encoding progress goes to the caller's progress(done, total), when it gave one.
class WebReporter final : public BuildReporter {
public:
    WebReporter(bool buildAnyway, val progress) : buildAnyway_(buildAnyway), progress_(std::move(progress)) {}
    // At most a few hundred reports a build, however long its list: each one is a message the
    // page's thread handles.
    void progress(const BuildProgress& progress) override
    {
        if (progress.phase != BuildPhase::Encoding || progress.entryCount == 0
            || progress_.typeOf().as<std::string>() != "function")
            return;
        const std::size_t step = progress.entriesDone * 256 / progress.entryCount;
        if (step == lastStep_ && progress.entriesDone != progress.entryCount)
            return;
        lastStep_ = step;
        progress_(progress.entriesDone, progress.entryCount);
    }
    void paletteWarning(const PaletteMismatch& mismatch) override { warnings.push_back(paletteMismatchText(mismatch)); }
    bool continueAfterPaletteWarnings() override { return buildAnyway_; }
    std::vector<std::string> warnings;

private:
    bool buildAnyway_;
    val progress_;
    std::size_t lastStep_ = static_cast<std::size_t>(-1);
};

} // namespace

std::string version() { return SPRITEL_VERSION; }

// build({list: "walk.h3l", files: {"walk.h3l": Uint8Array, "frames/a.bmp": ...}, checked: "1,3-4",
// quantize, dither, shadowFromAlpha, shareFrames, yes, progress(done, total)}) -> {ok, def: Uint8Array,
// groups, frames, size, warnings: [text], paletteReport} or {ok: false, error, warnings, paletteStop}. The DefList is one of the files; paths in it are taken
// from its folder, as on disk.
val build(const val& request)
{
    const std::string list = request["list"].as<std::string>();
    try {
        const CallFolder folder;
        std::vector<PositionRange> marks;
        try {
            writeProjectFiles(request["files"]);
            if (const val checked = request["checked"]; !checked.isUndefined())
                marks = parsePositionList(checked.as<std::string>());
        } catch (const std::invalid_argument& e) {
            return failure(std::string("checked: ") + e.what());
        } catch (const std::exception& e) {
            return failure(e.what());
        }
        // As on the command line: the reader's errors name the file (and line) themselves.
        DefListFile file;
        try {
            file = readDefList(projectPath(list));
        } catch (const Error& e) {
            return failure(e.what());
        }
        Project project = projectFromDefList(file);
        project.colours.quantize = flag(request, "quantize");
        project.colours.dither = flag(request, "dither");
        project.colours.shadowFromAlpha = flag(request, "shadowFromAlpha");
        project.colours.warnAboutPalettes = true;
        project.options.shareIdenticalRecords = flag(request, "shareFrames");
        project.options.threads = 1;
        if (!marks.empty()) // they replace the marks the DefList saved
            project.frames.checkOnly(marks);

        std::vector<std::string> warnings;
        for (const auto& note : file.content.notes)
            warnings.push_back(list + ": line " + std::to_string(note.line) + ": " + note.text);
        WebReporter reporter(flag(request, "yes"), request["progress"]);
        Bytes def;
        BuildOutputs outputs;
        outputs.stream = [&](std::span<const std::uint8_t> piece) { def.insert(def.end(), piece.begin(), piece.end()); };
        BuildResult built;
        try {
            built = buildDef(project, reporter, outputs);
        } catch (const SettingError& e) {
            return failure(settingFaultMessage(e, list, file.content.settings.has_value()));
        }
        warnings.insert(warnings.end(), reporter.warnings.begin(), reporter.warnings.end());
        if (built.outcome != BuildOutcome::Built) {
            val result = failure(list + ": " + buildOutcomeText(built.outcome));
            result.set("warnings", stringArray(warnings));
            // The palette check stopped it: the caller may ask and build again with yes.
            result.set("paletteStop", built.outcome == BuildOutcome::Cancelled);
            return result;
        }
        val result = val::object();
        result.set("ok", true);
        result.set("def", byteArray(def));
        result.set("groups", built.groupCount);
        result.set("frames", built.frameCount);
        result.set("size", built.fileSize);
        result.set("warnings", stringArray(warnings));
        result.set("paletteReport", built.mapping.frames > 0 ? mappingSummaryText(built.mapping) : std::string());
        return result;
    } catch (const std::exception& e) {
        return failure(list + ": " + e.what());
    }
}

// inspect(Uint8Array) -> {ok, fileSize, typeCode, width, height, frameRecords, groups: [{number,
// frames: [{name, offset, format, fullWidth, fullHeight, width, height, leftMargin, topMargin,
// dataSize, notes: [text]}]}]} or {ok: false, error}: what `spritel inspect` lists.
val inspect(const val& defBytes)
{
    try {
        const CallFolder folder;
        writeProjectFile("inspected.def", defBytes);
        const DefOutline def = outlineDefFile("inspected.def");
        val groups = val::array();
        for (const auto& group : def.groups) {
            val frames = val::array();
            for (std::size_t f = 0; f < group.names.size(); ++f) {
                const DefRecordInfo& record = *recordAt(def, group.offsets[f]);
                const FrameHeader& h = record.header;
                val frame = val::object();
                frame.set("name", frameNameText(group.names[f]));
                frame.set("offset", group.offsets[f]);
                frame.set("format", h.format);
                frame.set("fullWidth", h.fullWidth);
                frame.set("fullHeight", h.fullHeight);
                frame.set("width", h.width);
                frame.set("height", h.height);
                frame.set("leftMargin", h.leftMargin);
                frame.set("topMargin", h.topMargin);
                frame.set("dataSize", h.dataSize);
                frame.set("notes", stringArray(recordNoteTexts(record.notes, h.format)));
                frames.call<void>("push", frame);
            }
            val entry = val::object();
            entry.set("number", group.number);
            entry.set("frames", frames);
            groups.call<void>("push", entry);
        }
        val result = val::object();
        result.set("ok", true);
        result.set("fileSize", def.fileSize);
        result.set("typeCode", def.typeCode);
        result.set("width", def.width);
        result.set("height", def.height);
        result.set("frameRecords", def.records.size());
        result.set("groups", groups);
        return result;
    } catch (const DecodeError& e) {
        return failure("byte offset " + std::to_string(e.offset()) + ": " + e.what());
    } catch (const std::exception& e) {
        return failure(e.what());
    }
}

// extract(Uint8Array, {name: "walk.def", format: "bmp" | "png", picturesOnly}) -> {ok, files:
// {name: Uint8Array} (the pictures and the DefList, or the listing), project, pictures, entries,
// sharesRecords (the project rebuilds it with shareFrames), picturesOnly, picturesOnlyReason, rebuildDifferences: [text]} or {ok: false, error}.
val extract(const val& defBytes, const val& options)
{
    const std::string name = options["name"].isUndefined() ? "frames.def" : options["name"].as<std::string>();
    try {
        const CallFolder folder;
        const fs::path def = projectPath(name);
        if (def.has_parent_path())
            throw Error(name + ": the DEF file's name must be a file name without folders");
        writeProjectFile(name, defBytes);
        ExtractionOptions extraction;
        extraction.format = !options["format"].isUndefined() && options["format"].as<std::string>() == "png"
            ? PictureFormat::Png
            : PictureFormat::Bmp;
        extraction.picturesOnly = flag(options, "picturesOnly");
        const ExtractionResult extracted = extractDef(def, "out", extraction);

        val files = val::object();
        for (const auto& entry : fs::recursive_directory_iterator("out"))
            if (entry.is_regular_file())
                files.set(displayPath(entry.path().lexically_relative("out")), byteArray(readFile(entry.path())));
        val result = val::object();
        result.set("ok", true);
        result.set("files", files);
        result.set("project", displayPath(
            (extracted.picturesOnly ? extracted.listing : extracted.project).lexically_relative("out")));
        result.set("pictures", extracted.pictures);
        result.set("entries", extracted.entries);
        result.set("sharesRecords", extracted.sharesRecords);
        result.set("picturesOnly", extracted.picturesOnly);
        result.set("picturesOnlyReason", extracted.picturesOnlyReason);
        result.set("rebuildDifferences", stringArray(extracted.rebuildDifferences));
        return result;
    } catch (const DecodeError& e) {
        return failure(name + ": byte offset " + std::to_string(e.offset()) + ": " + e.what());
    } catch (const std::exception& e) {
        return failure(e.what());
    }
}

} // namespace spritel::web

EMSCRIPTEN_BINDINGS(spritel)
{
    emscripten::function("version", &spritel::web::version);
    emscripten::function("build", &spritel::web::build);
    emscripten::function("inspect", &spritel::web::inspect);
    emscripten::function("extract", &spritel::web::extract);
}
