/*
 * Reads a sheet exporter's JSON into frame rectangles, tags and the sheet's image name. The text
 * is parsed into a tree, the frames are read first, and the tags follow because each is checked
 * against the number of frames. A problem in the frames or tags goes through `fail`, which throws
 * with the sheet's name in front, so a caller gets either complete data or an error. Optional
 * parts that are missing, such as "meta", are passed over.
 */
#include "core/sheet_data.h"

#include "core/error.h"
#include "core/limits.h"

#include <nlohmann/json.hpp>

namespace spritel {

namespace {

// Objects keep the file's order: an exporter lists a sheet's frames in playing order.
using json = nlohmann::ordered_json;

class SheetDataReader {
public:
    explicit SheetDataReader(std::string name) : name_(std::move(name)) {}

    SheetData read(std::string_view text)
    {
        // The last argument turns exceptions off: bad JSON comes back as a discarded value, so the
        // error below can carry the sheet's name.
        const json root = json::parse(text.begin(), text.end(), nullptr, false);
        if (root.is_discarded() || !root.is_object())
            fail("is not JSON sheet data (an object with \"frames\")");
        if (!root.contains("frames"))
            fail("has no \"frames\"");
        SheetData data;
        // operator[] on a const object needs the key to exist, which the test above makes sure of.
        const json& frames = root["frames"];
        if (!frames.is_array() && !frames.is_object())
            fail("\"frames\" is neither an array nor an object");
        if (frames.size() > static_cast<std::size_t>(kMaxSheetCells))
            fail("has " + std::to_string(frames.size()) + " frames, more than " + std::to_string(kMaxSheetCells)
                 + " a sheet may give");
        // Only an object has keys to name its frames; array frames are counted from 1 in messages,
        // since the size is read before the frame is added.
        for (auto it = frames.begin(); it != frames.end(); ++it)
            data.frames.push_back(frameRect(*it, frames.is_object() ? it.key() : std::to_string(data.frames.size() + 1)));
        if (const json* meta = member(root, "meta")) {
            if (const json* image = member(*meta, "image"); image && image->is_string())
                data.image = image->get<std::string>();
            if (const json* tags = member(*meta, "frameTags"); tags && tags->is_array())
                for (const json& tag : *tags)
                    data.tags.push_back(frameTag(tag, data.frames.size()));
        }
        return data;
    }

private:
    [[noreturn]] void fail(const std::string& what) const { throw Error(name_ + ": " + what); }

    // Gives nullptr both for a missing key and for a value that is no object, so callers can look
    // inside any value without testing it first. The pointer leads into the parsed tree and is
    // valid only as long as that tree.
    static const json* member(const json& object, const char* key)
    {
        if (!object.is_object())
            return nullptr;
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    std::int64_t number(const json& object, const char* key, std::int64_t least, const std::string& what) const
    {
        const json* value = member(object, key);
        // The type test has to come before get(), which throws for a value that is no number. A
        // number written 32.0 is refused as a float. An unsigned value too large for int64_t turns
        // negative and falls below `least`.
        if (!value || !value->is_number_integer() || value->get<std::int64_t>() < least
            || value->get<std::int64_t>() > kMaxPictureSide)
            fail(what + ": \"" + key + "\" is not a whole number from " + std::to_string(least) + " to "
                 + std::to_string(kMaxPictureSide));
        return value->get<std::int64_t>();
    }

    PixelRect frameRect(const json& entry, const std::string& frameName) const
    {
        const std::string what = "frame '" + frameName + "'";
        const json* rect = member(entry, "frame");
        if (!rect || !rect->is_object())
            fail(what + " has no \"frame\" rectangle {x, y, w, h}");
        // A flag that is missing or not a boolean counts as not set.
        for (const char* flag : {"rotated", "trimmed"})
            if (const json* value = member(entry, flag); value && value->is_boolean() && value->get<bool>())
                fail(what + " is " + flag + " on the sheet; export the sheet without " + flag
                     + " frames, so that each frame's pixels are the frame as drawn");
        // A position may be 0, but a side must be at least 1, so an empty rectangle is refused.
        return {static_cast<std::int32_t>(number(*rect, "x", 0, what)), static_cast<std::int32_t>(number(*rect, "y", 0, what)),
                static_cast<std::int32_t>(number(*rect, "w", 1, what)), static_cast<std::int32_t>(number(*rect, "h", 1, what))};
    }

    AsepriteTag frameTag(const json& entry, std::size_t frameCount) const
    {
        AsepriteTag tag;
        const json* name = member(entry, "name");
        if (!name || !name->is_string())
            fail("a frame tag has no \"name\"");
        tag.name = name->get<std::string>();
        const std::string what = "tag '" + tag.name + "'";
        const std::int64_t from = number(entry, "from", 0, what);
        const std::int64_t to = number(entry, "to", 0, what);
        // Since `from` may not exceed `to`, testing `to` bounds both. With 4 frames, 0 to 3 passes
        // and 0 to 4 fails; the 0xFFFF limit keeps the 16-bit casts below from cutting a number.
        if (from > to || static_cast<std::size_t>(to) >= frameCount || to > 0xFFFF)
            fail(what + " takes frames " + std::to_string(from) + " to " + std::to_string(to) + " of "
                 + std::to_string(frameCount) + " (counted from 0)");
        tag.from = static_cast<std::uint16_t>(from);
        tag.to = static_cast<std::uint16_t>(to);
        // A missing direction, one that is no text, and "forward" all leave the direction the tag
        // was created with; an unknown word is an error.
        if (const json* direction = member(entry, "direction"); direction && direction->is_string()) {
            const std::string text = direction->get<std::string>();
            if (text == "reverse")
                tag.direction = TagDirection::Reverse;
            else if (text == "pingpong")
                tag.direction = TagDirection::PingPong;
            else if (text == "pingpong_reverse")
                tag.direction = TagDirection::PingPongReverse;
            else if (text != "forward")
                fail(what + ": direction '" + text + "' is none of forward, reverse, pingpong, pingpong_reverse");
        }
        if (const json* data = member(entry, "data"); data && data->is_string())
            tag.userText = data->get<std::string>();
        return tag;
    }

    std::string name_;
};

} // namespace

SheetData parseSheetData(std::string_view json, const std::string& name)
{
    return SheetDataReader(name).read(json);
}

} // namespace spritel
