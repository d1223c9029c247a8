// The module's calls for the page's viewer: a group's frames as the viewer draws them, a group as
// an animated GIF and the contact sheet as `spritel preview` writes them. Each call is given the
// DEF's bytes and reads them afresh; what it draws and how lives in preview/.
#include "core/error.h"
#include "core/file_io.h"
#include "core/limits.h"
#include "decode/def_reader.h"
#include "preview/contact_sheet.h"
#include "preview/frame_picture.h"
#include "preview/group_animation.h"
#include "web/module_values.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

namespace spritel::web {

namespace {

using emscripten::val;

// The most a group's frames may take drawn (4 bytes a pixel): they are held twice, in the
// module's memory and as the page's copy, and the module's memory ends at 2 GiB. A sprite's group
// takes a few MiB.
constexpr std::uint64_t kMaxDrawnGroupBytes = std::uint64_t{1} << 28;

std::string nameOf(const val& options)
{
    const val name = options["name"];
    return name.isUndefined() ? std::string("frames.def") : name.as<std::string>();
}

// The failure of a call on the DEF `name`, worded as the command line words it: a fault in the
// file with its byte offset, anything else with its own message.
val defFailure(const std::string& name)
{
    try {
        throw;
    } catch (const DecodeError& e) {
        return failure(name + ": byte offset " + std::to_string(e.offset()) + ": " + e.what());
    } catch (const std::exception& e) {
        return failure(e.what());
    }
}

// The DEF's bytes as a reader, refused when a record's canvas is too large to draw.
DefRecordReader readerOf(const val& defBytes, const std::string& name)
{
    DefRecordReader def(bytesOf(defBytes));
    checkRecordCanvases(def.outline(), name);
    return def;
}

} // namespace

// groupFrames(Uint8Array, {name, group: index into the groups, markSpecial}) -> {ok, frames:
// [{width, height, pixels: Uint8Array of red, green, blue, alpha}]}, an entry for each of the
// group's frames, or {ok: false, error}. The pictures the desktop viewer draws: index 0
// transparent, indices 1-7 picked out with markSpecial. A group that would take more than
// kMaxDrawnGroupBytes drawn is refused.
val groupFrames(const val& defBytes, const val& options)
{
    const std::string name = nameOf(options);
    try {
        DefRecordReader def = readerOf(defBytes, name);
        const unsigned index = options["group"].as<unsigned>();
        if (index >= def.outline().groups.size())
            throw Error(name + ": has no group at place " + std::to_string(index));
        const DefGroupInfo& group = def.outline().groups[index];
        std::uint64_t drawn = 0;
        for (const std::uint32_t offset : group.offsets) {
            const FrameHeader& h = recordAt(def.outline(), offset)->header;
            drawn += std::uint64_t{std::max<std::uint32_t>(1, h.fullWidth)} * std::max<std::uint32_t>(1, h.fullHeight) * 4;
        }
        if (drawn > kMaxDrawnGroupBytes)
            throw Error(name + ": group " + std::to_string(group.number) + " takes " + byteSizeText(drawn)
                        + " drawn, more than the " + byteSizeText(kMaxDrawnGroupBytes) + " the page draws of a group");
        const bool markSpecial = flag(options, "markSpecial");
        val frames = val::array();
        for (const std::uint32_t offset : group.offsets) {
            const RgbaImage picture = framePicture(def.outline(), def.record(offset), markSpecial);
            val frame = val::object();
            frame.set("width", picture.width);
            frame.set("height", picture.height);
            frame.set("pixels", byteArray(picture.pixels));
            frames.call<void>("push", frame);
        }
        val result = val::object();
        result.set("ok", true);
        result.set("frames", frames);
        return result;
    } catch (...) {
        return defFailure(name);
    }
}

// groupGif(Uint8Array, {name, group: the group's number, fps}) -> {ok, gif: Uint8Array, frames}
// or {ok: false, error}: the bytes `spritel preview NAME --group N --fps F` writes.
val groupGif(const val& defBytes, const val& options)
{
    const std::string name = nameOf(options);
    try {
        const CallFolder folder;
        writeProjectFile(name, defBytes);
        const std::filesystem::path path = projectPath(name);
        DefRecordReader def(path);
        const DefGroupInfo& group = groupNumbered(def.outline(), options["group"].as<std::uint32_t>(), name);
        const double fps = options["fps"].as<double>();
        if (!isAnimationSpeed(fps)) {
            std::ostringstream text;
            text << "fps: " << fps << " is not a number from 1 to 100";
            throw Error(text.str());
        }
        const std::filesystem::path output = "animation.gif";
        const std::size_t frames = writeGroupAnimation(def, path, group, fps, output, name);
        val result = val::object();
        result.set("ok", true);
        result.set("gif", byteArray(readFile(output)));
        result.set("frames", frames);
        return result;
    } catch (...) {
        return defFailure(name);
    }
}

// contactSheet(Uint8Array, {name, width}) -> {ok, png: Uint8Array} or {ok: false, error}: the
// sheet `spritel preview NAME --sheet` writes (width: the widest row, 4096 when not given).
val contactSheet(const val& defBytes, const val& options)
{
    const std::string name = nameOf(options);
    try {
        DefRecordReader def(bytesOf(defBytes));
        const val width = options["width"];
        Bytes png;
        encodeContactSheet(def, width.isUndefined() ? kDefaultSheetWidth : width.as<std::int32_t>(), name,
                           [&](std::span<const std::uint8_t> bytes) { png.insert(png.end(), bytes.begin(), bytes.end()); });
        val result = val::object();
        result.set("ok", true);
        result.set("png", byteArray(png));
        return result;
    } catch (...) {
        return defFailure(name);
    }
}

// specialIndexColours() -> [[red, green, blue, alpha] x 8]: what groupFrames draws indices 0-7
// in with markSpecial, for the page's legend.
val specialIndexColours()
{
    val colours = val::array();
    for (const auto& colour : kSpecialIndexColours) {
        val entry = val::array();
        for (const std::uint8_t part : colour)
            entry.call<void>("push", part);
        colours.call<void>("push", entry);
    }
    return colours;
}

} // namespace spritel::web

EMSCRIPTEN_BINDINGS(spritel_viewer)
{
    emscripten::function("groupFrames", &spritel::web::groupFrames);
    emscripten::function("groupGif", &spritel::web::groupGif);
    emscripten::function("contactSheet", &spritel::web::contactSheet);
    emscripten::function("specialIndexColours", &spritel::web::specialIndexColours);
}
