/*
 * Turns the bytes of an Aseprite file into an AsepriteSprite and gives the playing order of its
 * frames and tags. One parser object walks the header, then each frame, then each chunk, and sends
 * chunk bodies through a bounds-checked cursor to a reader per chunk type. The readers depend on
 * file order: a cel needs its layer already read, a link needs its earlier frame, and user data
 * needs the tags chunk before it. Palette changes are only collected on the way and become
 * per-frame palettes after the last frame. Faults leave as Error, so no half-read sprite is
 * returned.
 */
#include "core/aseprite_reader.h"

#include "core/ascii_text.h"
#include "core/error.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace spritel {

namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kFrameHeaderSize = 16;
constexpr std::size_t kChunkHeaderSize = 6;
constexpr std::uint16_t kFileMagic = 0xA5E0;
constexpr std::uint16_t kFrameMagic = 0xF1FA;

// Deflate turns one byte into at most 1032 (a 258-byte match in two bits): a cel whose pixels need
// more than this many times its compressed bytes cannot be in the file.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// The fixed 16-bit base lets these values be compared directly with the type field read from the
// file. Values not listed here can occur and must stay harmless: readChunk passes over them.
enum ChunkType : std::uint16_t {
    kOldPalette = 0x0004,
    kOldPalette64 = 0x0011,
    kLayerChunk = 0x2004,
    kCelChunk = 0x2005,
    kTagsChunk = 0x2018,
    kPaletteChunk = 0x2019,
    kUserDataChunk = 0x2020,
};

// Bits of the header's flags_. They decide whether readLayer believes a layer's opacity byte, and
// whether a group's blend and opacity count at all.
enum HeaderFlags : std::uint32_t {
    kLayerOpacityValid = 1,
    kGroupBlendValid = 2,
};

enum LayerFlags : std::uint16_t {
    kVisible = 1,
    kBackground = 8,
    kReference = 64,
};

// readLayer and readCel refuse a type above the last value here, so a new type needs those limits
// moved as well as a case of its own.
enum LayerType : std::uint16_t { kImageLayer = 0, kGroupLayer = 1, kTilemapLayer = 2 };
enum CelType : std::uint16_t { kRawCel = 0, kLinkedCel = 1, kCompressedCel = 2, kTilemapCel = 3 };

// Indexed by the blend number stored in the file, so the order must not change: 2 gives "screen".
// The names are used in messages only.
constexpr std::array<const char*, 19> kBlendNames{"normal",     "multiply",    "screen",     "overlay",    "darken",
                                                  "lighten",    "color dodge", "color burn", "hard light", "soft light",
                                                  "difference", "exclusion",   "hue",        "saturation", "color",
                                                  "luminosity", "addition",    "subtract",   "divide"};

// A number past the table still yields text, for example 19 gives "mode 19", so a message can be
// built for whatever the file holds.
std::string blendName(std::uint16_t mode)
{
    return mode < kBlendNames.size() ? kBlendNames[mode] : "mode " + std::to_string(mode);
}

std::string inQuotes(const std::string& text)
{
    return "'" + text + "'";
}

// Size of a stored pixel, which is not the composed size: greyscale takes 2 bytes here but is
// counted as 4 for the canvas in readHeader.
std::uint32_t bytesPerPixel(AsepriteColour colour)
{
    switch (colour) {
    case AsepriteColour::Indexed: return 1;
    case AsepriteColour::Greyscale: return 2;
    default: return 4;
    }
}

// One palette entry set by a palette chunk of `frame`.
struct PaletteChange {
    // Chunks are read frame by frame, so a list of these is ordered by frame without sorting;
    // buildPalettes relies on that.
    std::uint16_t frame;
    std::uint8_t index;
    PaletteEntry entry;
};

// Fields of one chunk read in turn; reading past its end is a fault at the chunk's offset.
class ChunkFields {
public:
    // fileOffset is where data starts in the whole file, so that messages can give positions in
    // the file and not in the chunk.
    ChunkFields(std::span<const std::uint8_t> data, std::size_t fileOffset) : data_(data), offset_(fileOffset) {}

    // Comparing with what is left, rather than adding n to at_, cannot overflow. It holds only
    // while at_ stays within data_: a read or skip past the end would make the subtraction wrap
    // and let every later check pass.
    bool has(std::size_t n) const { return n <= data_.size() - at_; }
    std::size_t left() const { return data_.size() - at_; }
    // Moves with the reads: it is the file offset of the next unread byte, which is where need()
    // places a fault.
    std::size_t offset() const { return offset_ + at_; }

    // Callers check has() first, or use the throwing readers below through need().
    std::uint8_t u8() { return data_[at_++]; }
    std::uint16_t u16()
    {
        const std::uint16_t v = readU16(data_, at_);
        at_ += 2;
        return v;
    }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32()
    {
        const std::uint32_t v = readU32(data_, at_);
        at_ += 4;
        return v;
    }
    // Unchecked like the reads, so the bytes skipped must be part of a size already passed to
    // need().
    void skip(std::size_t n) { at_ += n; }
    std::span<const std::uint8_t> rest() const { return data_.subspan(at_); }

private:
    std::span<const std::uint8_t> data_;
    std::size_t offset_;
    std::size_t at_ = 0;
};

class AsepriteParser {
public:
    // The file bytes and the options are referred to, not copied, so both must outlive the parser.
    AsepriteParser(std::span<const std::uint8_t> file, const std::string& name, const AsepriteOptions& options)
        : file_(file)
        , options_(options)
    {
        sprite_.name = name;
    }

    // Can be called once only, since it moves the sprite out. frameCount_ has to be set before the
    // frames are read because readTags checks tag ranges against it, and the palettes have to wait
    // until every frame's changes are known.
    AsepriteSprite parse()
    {
        const std::uint16_t frames = readHeader();
        frameCount_ = frames;
        sprite_.durations.reserve(frames);
        sprite_.frames.reserve(frames);
        std::size_t at = kHeaderSize;
        for (std::uint16_t frame = 0; frame < frames; ++frame)
            at = readFrame(frame, at);
        buildPalettes();
        return std::move(sprite_);
    }

private:
    // Reports damage at a file offset. The frame part appears only while frame_ is set, that is
    // inside readFrame, and is counted from 1: frame_ 0 prints as "frame 1".
    [[noreturn]] void fail(std::size_t offset, const std::string& what) const
    {
        throw Error(sprite_.name + ": " + (frame_ ? "frame " + std::to_string(*frame_ + 1) + ", " : std::string())
                    + "byte " + std::to_string(offset) + ": " + what);
    }

    // Reports input that is not accepted for what it asks, not for where it is broken, so it gives
    // no offset. Callers put the layer or frame into the text themselves.
    [[noreturn]] void refuse(const std::string& what) const { throw Error(sprite_.name + ": " + what); }

    // Guards the unchecked reads of ChunkFields. One call may cover a run of fixed fields, so its
    // n must equal or exceed the bytes read and skipped before the next call.
    void need(const ChunkFields& fields, std::size_t n, const char* what) const
    {
        if (!fields.has(n))
            fail(fields.offset(), std::string(what) + " runs past the end of its chunk");
    }

    // Reads a 16-bit length and then that many bytes, with no terminator. Both parts are checked
    // separately because the length is known only after the first; a length of 0 gives an empty
    // string.
    std::string readString(ChunkFields& fields, const char* what) const
    {
        need(fields, 2, what);
        const std::uint16_t length = fields.u16();
        need(fields, length, what);
        const auto text = fields.rest().first(length);
        fields.skip(length);
        return std::string(text.begin(), text.end());
    }

    // Must run before anything of this size is allocated. The arguments are 64-bit, and the empty
    // case is ruled out first, so the casts to unsigned below cannot turn a negative size into a
    // huge one.
    void checkPixels(std::int64_t width, std::int64_t height, std::uint32_t bytesEach, const std::string& what,
                     std::size_t offset) const
    {
        if (width < 1 || height < 1)
            fail(offset, what + " of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is empty");
        checkImageSize(width, height, bytesEach, sprite_.name + ": " + what);
        const auto pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        if (pixels > options_.maxPixels)
            refuse(what + " " + std::to_string(width) + " x " + std::to_string(height) + " has more than "
                   + std::to_string(options_.maxPixels) + " pixels");
    }

    std::uint16_t readHeader()
    {
        // A short file with at least 6 bytes and the wrong magic number is reported as another
        // kind of file. With the right number, or too few bytes to tell, it is reported as cut
        // short.
        if (file_.size() < kHeaderSize) {
            if (file_.size() >= 6 && !hasAsepriteSignature(file_))
                refuse("not an Aseprite file (no magic number 0xA5E0 at byte 4)");
            fail(file_.size(), "the file is cut short in its " + std::to_string(kHeaderSize) + "-byte header");
        }
        if (!hasAsepriteSignature(file_))
            refuse("not an Aseprite file (no magic number 0xA5E0 at byte 4)");
        const std::uint32_t declared = readU32(file_, 0);
        if (declared > file_.size())
            fail(file_.size(), "the file is cut short: its header says " + std::to_string(declared) + " bytes");
        // A declared size smaller than the header, such as 0, is ignored and the whole buffer is
        // used. Either way file_ keeps at least 128 bytes, which the subtraction in the frame
        // count check below needs.
        if (declared >= kHeaderSize)
            file_ = file_.first(declared); // bytes after the declared end are not the sprite's
        const std::uint16_t frames = readU16(file_, 6);
        const std::uint16_t width = readU16(file_, 8);
        const std::uint16_t height = readU16(file_, 10);
        const std::uint16_t depth = readU16(file_, 12);
        flags_ = readU32(file_, 14);
        speed_ = readU16(file_, 18);
        sprite_.transparentIndex = file_[28];
        switch (depth) {
        case 8: sprite_.colour = AsepriteColour::Indexed; break;
        case 16: sprite_.colour = AsepriteColour::Greyscale; break;
        case 32: sprite_.colour = AsepriteColour::Rgba; break;
        default:
            fail(12, "colour depth of " + std::to_string(depth) + " bits a pixel; Aseprite files have 8, 16 or 32");
        }
        // The byte at 28 has a meaning only for indexed sprites; clearing it keeps a stray value
        // out of the result.
        if (sprite_.colour != AsepriteColour::Indexed)
            sprite_.transparentIndex = 0;
        if (frames == 0)
            fail(6, "the sprite has no frames");
        // Greyscale comes out as RGBA.
        const std::uint32_t composedBytes = sprite_.colour == AsepriteColour::Indexed ? 1 : 4;
        checkPixels(width, height, composedBytes, "canvas", 8);
        sprite_.width = width;
        sprite_.height = height;
        // Every frame has a 16-byte header: a count past what the file can hold is refused before
        // anything is reserved for it.
        if (std::uint64_t{frames} * kFrameHeaderSize > file_.size() - kHeaderSize)
            fail(file_.size(), "the file is cut short: " + std::to_string(frames) + " frames cannot fit in "
                                   + std::to_string(file_.size()) + " bytes");
        return frames;
    }

    // Reads the frame that starts at `at` and returns where the next one starts. That is taken
    // from the frame's declared size, so bytes left over after its last chunk are stepped over.
    // Since at never passes the end of file_, the unsigned subtractions here cannot wrap.
    std::size_t readFrame(std::uint16_t frame, std::size_t at)
    {
        frame_ = frame;
        if (file_.size() - at < kFrameHeaderSize)
            fail(at, "the file is cut short in the frame's header");
        const std::uint32_t size = readU32(file_, at);
        if (readU16(file_, at + 4) != kFrameMagic)
            fail(at + 4, "no frame magic number 0xF1FA");
        if (size < kFrameHeaderSize)
            fail(at, "frame of " + std::to_string(size) + " bytes is shorter than its header");
        if (size > file_.size() - at)
            fail(at, "the file is cut short: the frame has " + std::to_string(size) + " bytes, the file "
                         + std::to_string(file_.size() - at) + " more");
        const std::uint16_t oldCount = readU16(file_, at + 6);
        const std::uint16_t duration = readU16(file_, at + 8);
        const std::uint32_t newCount = readU32(file_, at + 12);
        // The 32-bit count wins when it is not zero; otherwise the 16-bit one is used. Neither is
        // trusted for allocation: each chunk takes at least 6 bytes, so too large a count ends in
        // the error below.
        const std::uint32_t chunks = newCount != 0 ? newCount : oldCount;
        // A duration of 0 falls back to the speed from the header. Exactly one duration and one
        // cel list are added per frame, so both vectors stay indexed by frame number.
        sprite_.durations.push_back(duration != 0 ? duration : speed_);
        sprite_.frames.emplace_back();
        // A layer may have one cel per frame, so the set of layers seen starts afresh with each
        // frame.
        celsOfFrame_.clear();

        const std::size_t end = at + size;
        std::size_t chunkAt = at + kFrameHeaderSize;
        for (std::uint32_t chunk = 0; chunk < chunks; ++chunk) {
            // chunkAt never exceeds end, because each chunk size is checked against the rest of
            // the frame before it is added. The lower limit on chunkSize also keeps the body
            // length below from wrapping.
            if (end - chunkAt < kChunkHeaderSize)
                fail(chunkAt, "chunk " + std::to_string(chunk + 1) + " of " + std::to_string(chunks)
                                  + " runs past the end of the frame");
            const std::uint32_t chunkSize = readU32(file_, chunkAt);
            const std::uint16_t type = readU16(file_, chunkAt + 4);
            if (chunkSize < kChunkHeaderSize)
                fail(chunkAt, "chunk of " + std::to_string(chunkSize) + " bytes is shorter than its header");
            if (chunkSize > end - chunkAt)
                fail(chunkAt, "chunk of " + std::to_string(chunkSize) + " bytes runs past the end of the frame");
            ChunkFields fields(file_.subspan(chunkAt + kChunkHeaderSize, chunkSize - kChunkHeaderSize),
                               chunkAt + kChunkHeaderSize);
            readChunk(type, fields, chunkAt);
            chunkAt += chunkSize;
        }
        // Cleared so that a message from outside a frame does not name this one.
        frame_.reset();
        return end;
    }

    // The reader gets a cursor limited to its own chunk, so whatever it leaves unread cannot shift
    // the next chunk.
    void readChunk(std::uint16_t type, ChunkFields& fields, std::size_t chunkAt)
    {
        switch (type) {
        case kLayerChunk: readLayer(fields, chunkAt); break;
        case kCelChunk: readCel(fields, chunkAt); break;
        case kPaletteChunk: readPalette(fields); break;
        case kOldPalette:
        case kOldPalette64: readOldPalette(fields, type == kOldPalette64); break;
        case kTagsChunk: readTags(fields); break;
        case kUserDataChunk: readUserData(fields); break;
        default: break; // colour profile, slices, external files, cel extras, masks, tilesets, ...
        }
        // User data after a tags chunk belongs to its tags in turn; after any other chunk, to
        // that chunk's object, which Spritel does not use.
        if (type != kUserDataChunk)
            userDataTags_ = type == kTagsChunk ? userDataTags_ : Range{};
    }

    // Half-open range of indices into sprite_.tags that still wait for user data; next == end, as
    // in the default, means none do.
    struct Range {
        std::size_t next = 0;
        std::size_t end = 0;
    };

    void readLayer(ChunkFields& fields, std::size_t at)
    {
        // 16 bytes of fixed fields plus the 2-byte length of the name that readString takes next.
        need(fields, 18, "layer");
        const std::uint16_t layerFlags = fields.u16();
        const std::uint16_t type = fields.u16();
        const std::uint16_t level = fields.u16();
        fields.skip(4); // default width and height
        const std::uint16_t blend = fields.u16();
        const std::uint8_t opacity = fields.u8();
        fields.skip(3);
        AsepriteLayer layer;
        layer.name = readString(fields, "layer name");
        if (type > kTilemapLayer)
            fail(at, "layer " + inQuotes(layer.name) + " has unknown type " + std::to_string(type));
        // A layer can be at most one level below the deepest open group. With one group open,
        // level 1 is fine and level 2 fails. The failing level is at least 1, so level - 1 cannot
        // go below zero.
        if (level > groups_.size())
            fail(at, "layer " + inQuotes(layer.name) + " stands at child level " + std::to_string(level)
                         + " under no group of level " + std::to_string(level - 1));
        // Only ever shrinks, because level is no larger than the size. It closes the groups this
        // layer is not in: after groups at levels 0 and 1, a layer at level 1 leaves just the
        // outer group open.
        groups_.resize(level);
        // Looking at the innermost group is enough, since each group was stored with its own
        // parents' visibility already included.
        const bool parentsVisible = groups_.empty() || groups_.back().visible;
        const bool visible = (layerFlags & kVisible) != 0 && parentsVisible && (layerFlags & kReference) == 0;
        const bool opacityValid = (flags_ & kLayerOpacityValid) != 0;
        if (type == kGroupLayer) {
            groups_.push_back({visible});
            // The group is pushed even when hidden, so that its children find a parent and inherit
            // the hidden state. Its blend and opacity matter only if the header says group values
            // are valid, and the opacity only if the header says opacities are valid too.
            if (visible && (flags_ & kGroupBlendValid) != 0 && ((opacityValid && opacity != 255) || blend != 0))
                refuse("group " + inQuotes(layer.name) + " is composited on its own (blend " + blendName(blend)
                       + ", opacity " + std::to_string(opacity)
                       + "); only groups of normal blending at full opacity are read (hide the group or change it)");
        } else if (type == kTilemapLayer && visible) {
            refuse("layer " + inQuotes(layer.name)
                   + " is a tilemap layer; tilemaps are not read "
                     "(convert it to a normal layer or hide it)");
        }
        layer.drawn = visible && type == kImageLayer;
        layer.background = (layerFlags & kBackground) != 0;
        // Without the header flag the opacity byte is meaningless, so the layer counts as fully
        // opaque and passes the indexed check below.
        layer.opacity = opacityValid ? opacity : 255;
        if (layer.drawn && options_.layerRoles) {
            if (equalsNoCase(layer.name, "shadow"))
                layer.role = LayerRole::Shadow;
            else if (equalsNoCase(layer.name, "border"))
                layer.role = LayerRole::Border;
        }
        sprite_.hasShadowLayer = sprite_.hasShadowLayer || layer.role == LayerRole::Shadow;
        sprite_.hasBorderLayer = sprite_.hasBorderLayer || layer.role == LayerRole::Border;
        // A role layer's pixels only say where, so how it would blend does not matter.
        if (layer.drawn && layer.role == LayerRole::None && layer.opacity != 0) {
            if (blend != 0)
                refuse("layer " + inQuotes(layer.name) + " blends by " + blendName(blend)
                       + "; only normal blending is composited (set it to normal or hide it)");
            if (sprite_.colour == AsepriteColour::Indexed && layer.opacity != 255)
                refuse("layer " + inQuotes(layer.name) + " has opacity " + std::to_string(layer.opacity)
                       + "; an indexed sprite's layers are drawn at full opacity or not at all");
        }
        // Groups, hidden layers and tilemaps are stored too, because cels name their layer by its
        // position among all layers. layerTypes_ must grow in step with sprite_.layers, as readCel
        // uses one index for both.
        layerTypes_.push_back(type);
        sprite_.layers.push_back(std::move(layer));
    }

    void readCel(ChunkFields& fields, std::size_t chunkAt)
    {
        // Covers all the fixed fields up to and including the 5 skipped bytes; what follows
        // depends on the cel type and is checked in each branch.
        need(fields, 16, "cel");
        const std::uint16_t layerIndex = fields.u16();
        AsepriteCel cel;
        cel.layer = layerIndex;
        cel.x = fields.i16();
        cel.y = fields.i16();
        cel.opacity = fields.u8();
        const std::uint16_t type = fields.u16();
        cel.zIndex = fields.i16();
        fields.skip(5);
        // Only layers read so far count, so a cel chunk that comes before its layer's chunk fails
        // here.
        if (layerIndex >= sprite_.layers.size())
            fail(chunkAt, "cel of layer " + std::to_string(layerIndex) + " where the sprite has "
                              + counted(sprite_.layers.size(), "layer", "layers"));
        const AsepriteLayer& layer = sprite_.layers[layerIndex];
        const std::uint16_t layerType = layerTypes_[layerIndex];
        const std::string what = "cel of layer " + inQuotes(layer.name);
        if (type > kTilemapCel)
            fail(chunkAt, what + " has unknown type " + std::to_string(type));
        if (layerType == kGroupLayer)
            fail(chunkAt, what + ", a group, which holds no pixels");
        // Image cels belong on image layers and tilemap cels on tilemap layers. A link says
        // nothing of its kind, so it is let through and takes on what its target holds.
        if (type != kLinkedCel && (type == kTilemapCel) != (layerType == kTilemapLayer))
            fail(chunkAt, what
                              + (type == kTilemapCel ? " holds a tilemap on an image layer"
                                                     : " holds an image on a tilemap layer"));
        const std::uint16_t frame = *frame_;
        // Done before the branches, so linked and undrawn cels count as well. This also guarantees
        // that each emplace into imageOf_ below meets a new key; emplace would silently keep the
        // old entry otherwise.
        if (!celsOfFrame_.insert(layerIndex).second)
            fail(chunkAt, "a second " + what + " on the frame");

        if (type == kLinkedCel) {
            need(fields, 2, "linked cel");
            const std::uint16_t target = fields.u16();
            // Requiring an earlier frame means the target has been read already, and rules out
            // links to itself and cycles.
            if (target >= frame)
                fail(chunkAt, what + " links to frame " + std::to_string(target + 1) + ", not an earlier one");
            const auto found = imageOf_.find(key(target, layerIndex));
            if (found == imageOf_.end())
                fail(chunkAt, what + " links to frame " + std::to_string(target + 1) + ", where the layer has no cel");
            AsepriteCel shown = found->second; // a copy: the emplace below may move the map's entries
            // Stores the resolved cel, so a chain needs one lookup: if frame 1 links to 0 and
            // frame 2 links to 1, frame 2 finds frame 0's cel directly. It is stored before the
            // z-index is replaced, which belongs to this frame alone.
            imageOf_.emplace(key(frame, layerIndex), shown);
            // A link to a cel that was not kept is itself not drawn, but the entry above still
            // lets later links to this frame resolve.
            if (shown.image != kNotKept) {
                shown.zIndex = cel.zIndex;
                sprite_.frames[frame].push_back(shown);
            }
            return;
        }
        // Taken before the size is read, so the pixels of undrawn cels are neither checked nor
        // stored.
        if (type == kTilemapCel || !layer.drawn || cel.opacity == 0) {
            // Not drawn: remembered only so that links to it resolve.
            cel.image = kNotKept;
            imageOf_.emplace(key(frame, layerIndex), cel);
            return;
        }
        // Cels of the shadow and border layers are exempt, as their colours are not mixed into the
        // picture.
        if (sprite_.colour == AsepriteColour::Indexed && layer.role == LayerRole::None && cel.opacity != 255)
            refuse("frame " + std::to_string(frame + 1) + ": " + what + " has opacity " + std::to_string(cel.opacity)
                   + "; an indexed sprite's cels are drawn at full opacity or not at all");
        need(fields, 4, "cel size");
        AsepriteCelImage image;
        image.width = fields.u16();
        image.height = fields.u16();
        image.frame = frame;
        image.offset = chunkAt;
        checkPixels(image.width, image.height, bytesPerPixel(sprite_.colour),
                    "frame " + std::to_string(frame + 1) + ": " + what, chunkAt);
        // Widened to 64 bits before multiplying: 65535 x 65535 pixels of 4 bytes do not fit in 32
        // bits.
        const std::uint64_t bytes = std::uint64_t{bytesPerPixel(sprite_.colour)}
                                    * static_cast<std::uint64_t>(image.width)
                                    * static_cast<std::uint64_t>(image.height);
        if (type == kRawCel) {
            // Extra bytes after the pixels are tolerated; only too few are an error.
            if (bytes > fields.left())
                fail(chunkAt, what + " holds " + std::to_string(image.width) + " x " + std::to_string(image.height)
                                  + " pixels in " + std::to_string(fields.left()) + " bytes; they need "
                                  + std::to_string(bytes));
            const auto data = fields.rest().first(static_cast<std::size_t>(bytes));
            image.data.assign(data.begin(), data.end());
        } else {
            const auto data = fields.rest();
            // Rejects a size the data cannot reach without inflating it. A 100 x 100 RGBA cel
            // needs 40000 bytes: 38 compressed bytes pass, as 39 * 1032 = 40248, while 37 fail, as
            // 38 * 1032 = 39216. The added 1 leaves some slack, so passing does not prove that the
            // data inflates to the right size.
            if (bytes > (std::uint64_t{data.size()} + 1) * kMaxDeflateRatio)
                fail(chunkAt, what + " has " + std::to_string(data.size()) + " compressed bytes, which cannot hold "
                                  + std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels");
            image.compressed = true;
            image.data.assign(data.begin(), data.end());
        }
        // The index is taken before the push, so it names the image added on the next line. Cels
        // that link here later share that image.
        cel.image = static_cast<std::uint32_t>(sprite_.images.size());
        sprite_.images.push_back(std::move(image));
        sprite_.frames[frame].push_back(cel);
        imageOf_.emplace(key(frame, layerIndex), cel);
    }

    void readPalette(ChunkFields& fields)
    {
        const std::size_t at = fields.offset();
        need(fields, 20, "palette");
        fields.skip(4); // the palette's new size: entries past those set stay black
        const std::uint32_t first = fields.u32();
        const std::uint32_t last = fields.u32();
        fields.skip(8);
        if (first > last)
            fail(at, "palette sets entries " + std::to_string(first) + " to " + std::to_string(last));
        // Set even if no entry ends up stored, and it holds for the whole sprite: old palette
        // chunks are then ignored, including those of earlier frames.
        hasNewPalette_ = true;
        // The 64-bit counter lets the loop end when last is 0xFFFFFFFF. A huge range cannot run on
        // for long, because every entry must find its 6 bytes in the chunk.
        for (std::uint64_t index = first; index <= last; ++index) {
            need(fields, 6, "palette entry");
            const std::uint16_t entryFlags = fields.u16();
            const std::uint8_t red = fields.u8();
            const std::uint8_t green = fields.u8();
            const std::uint8_t blue = fields.u8();
            fields.skip(1); // alpha: a DEF's palette has none
            // The name is read only to move past it, since the next entry starts right after it.
            if (entryFlags & 1)
                readString(fields, "palette entry name");
            // Entries from 256 on are still parsed, to keep the cursor in step, but dropped: a
            // palette index has 8 bits. PaletteEntry is filled blue first, not in the file's red,
            // green, blue order.
            if (index < 256)
                newPalette_.push_back({*frame_, static_cast<std::uint8_t>(index), {blue, green, red, 0}});
        }
    }

    // Each packet is a number of entries to skip, a count and that many colours. The index carries
    // on from packet to packet: skip 2, count 3 sets 2 to 4, and a following skip of 1 goes on at
    // 6.
    void readOldPalette(ChunkFields& fields, bool sixBits)
    {
        need(fields, 2, "palette");
        const std::uint16_t packets = fields.u16();
        std::uint32_t index = 0;
        for (std::uint16_t packet = 0; packet < packets; ++packet) {
            need(fields, 2, "palette packet");
            index += fields.u8();
            const std::uint8_t n = fields.u8();
            // A count byte cannot hold 256, so 0 stands for it.
            const std::uint32_t count = n == 0 ? 256 : n;
            need(fields, std::size_t{count} * 3, "palette packet");
            for (std::uint32_t i = 0; i < count; ++i, ++index) {
                // Elements in braces are evaluated left to right, so the three reads are sure to
                // come in red, green, blue order; function arguments would not promise that.
                std::array<std::uint8_t, 3> rgb{fields.u8(), fields.u8(), fields.u8()};
                if (sixBits) {
                    // Scales 0..63 to 0..255, rounding to nearest: 63 gives 255, and 32 gives
                    // (8160 + 31) / 63 = 130. Larger values are clamped first, as they would not
                    // fit in a byte afterwards.
                    for (auto& v : rgb)
                        v = static_cast<std::uint8_t>((std::min<unsigned>(v, 63) * 255 + 31) / 63);
                }
                if (index < 256)
                    oldPalette_.push_back({*frame_, static_cast<std::uint8_t>(index), {rgb[2], rgb[1], rgb[0], 0}});
            }
        }
    }

    void readTags(ChunkFields& fields)
    {
        need(fields, 10, "tags");
        const std::uint16_t count = fields.u16();
        fields.skip(8);
        // Set before the tags are added, from the present size, so a second tags chunk appends and
        // its user data goes to its own tags. If the loop ends without an error, the range matches
        // what it added.
        userDataTags_ = {sprite_.tags.size(), sprite_.tags.size() + count};
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::size_t at = fields.offset();
            need(fields, 17, "tag");
            AsepriteTag tag;
            tag.from = fields.u16();
            tag.to = fields.u16();
            const std::uint8_t direction = fields.u8();
            tag.repeat = fields.u16();
            fields.skip(10); // reserved, the old colour and its extra byte
            tag.name = readString(fields, "tag name");
            // Establishes the from <= to < frame count that tagFrames and other users of a tag can
            // rely on.
            if (tag.from > tag.to || tag.to >= frameCount_)
                fail(at, "tag " + inQuotes(tag.name) + " runs from frame " + std::to_string(tag.from + 1) + " to "
                             + std::to_string(tag.to + 1) + " of " + std::to_string(frameCount_));
            // The range check makes the cast below valid, as TagDirection has just the values 0 to
            // 3 in the file's order.
            if (direction > 3)
                fail(at, "tag " + inQuotes(tag.name) + " has unknown direction " + std::to_string(direction));
            tag.direction = static_cast<TagDirection>(direction);
            sprite_.tags.push_back(std::move(tag));
        }
    }

    void readUserData(ChunkFields& fields)
    {
        if (userDataTags_.next >= userDataTags_.end)
            return; // a layer's, a cel's or the sprite's own
        need(fields, 4, "user data");
        const std::uint32_t dataFlags = fields.u32();
        // next advances even when the user data has no text, so an empty record still uses up its
        // tag and the following one goes to the next tag.
        AsepriteTag& tag = sprite_.tags[userDataTags_.next++];
        if (dataFlags & 1)
            tag.userText = readString(fields, "user data text");
    }

    // Makes a new palette only at frames that change something, each starting as a copy of the one
    // before. With changes in frames 0 and 3 of 5 there are two palettes, and paletteOfFrame is 0,
    // 0, 0, 1, 1.
    void buildPalettes()
    {
        const std::vector<PaletteChange>& changes = hasNewPalette_ ? newPalette_ : oldPalette_;
        sprite_.palettes.emplace_back();
        sprite_.paletteOfFrame.assign(sprite_.durations.size(), 0);
        std::size_t next = 0;
        for (std::size_t frame = 0; frame < sprite_.durations.size(); ++frame) {
            if (next < changes.size() && changes[next].frame == frame) {
                // Changes of frame 0 go straight into the first palette, which exists even if the
                // sprite has no palette chunk, so every frame has a valid index.
                if (frame != 0)
                    sprite_.palettes.push_back(sprite_.palettes.back());
                // Applied in file order, so when a frame sets an index twice the later value
                // stays.
                for (; next < changes.size() && changes[next].frame == frame; ++next)
                    sprite_.palettes.back()[changes[next].index] = changes[next].entry;
            }
            sprite_.paletteOfFrame[frame] = static_cast<std::uint32_t>(sprite_.palettes.size() - 1);
        }
    }

    // Frame in the upper 32 bits and layer in the lower, so no two pairs share a key: frame 1,
    // layer 2 gives 0x100000002.
    static std::uint64_t key(std::uint16_t frame, std::uint32_t layer) { return (std::uint64_t{frame} << 32) | layer; }

    // Marks a cel without stored pixels. It occurs only in imageOf_; cels put into sprite_.frames
    // have a real index.
    static constexpr std::uint32_t kNotKept = 0xFFFFFFFF;

    struct Group {
        bool visible;
    };

    std::span<const std::uint8_t> file_;
    const AsepriteOptions& options_;
    AsepriteSprite sprite_;
    std::uint32_t flags_ = 0;
    std::uint16_t speed_ = 0;
    std::uint16_t frameCount_ = 0;
    std::optional<std::uint16_t> frame_;
    std::vector<Group> groups_;                              // the groups above the next layer, outermost first
    std::vector<std::uint16_t> layerTypes_;                  // per layer
    std::unordered_map<std::uint64_t, AsepriteCel> imageOf_; // (frame, layer) -> its cel, for links
    std::unordered_set<std::uint32_t> celsOfFrame_;
    Range userDataTags_;
    bool hasNewPalette_ = false;
    std::vector<PaletteChange> newPalette_;
    std::vector<PaletteChange> oldPalette_;
};

} // namespace

bool hasAsepriteSignature(std::span<const std::uint8_t> file)
{
    // The size check has to come first, since the magic number occupies bytes 4 and 5.
    return file.size() >= 6 && readU16(file, 4) == kFileMagic;
}

AsepriteSprite parseAseprite(std::span<const std::uint8_t> file, const std::string& name,
                             const AsepriteOptions& options)
{
    return AsepriteParser(file, name, options).parse();
}

std::vector<std::uint16_t> allFrames(const AsepriteSprite& sprite)
{
    // Frame counts come from a 16-bit field, so for a parsed sprite the cast below loses nothing.
    std::vector<std::uint16_t> frames(sprite.frameCount());
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = static_cast<std::uint16_t>(i);
    return frames;
}

// Lists the tag's frames upwards and downwards, then joins the two for the ping-pong directions.
// For frames 2 to 5, PingPong gives 2, 3, 4, 5, 4, 3 and PingPongReverse gives 5, 4, 3, 2, 3, 4.
std::vector<std::uint16_t> tagFrames(const AsepriteTag& tag)
{
    std::vector<std::uint16_t> up;
    // The counter is wider than the 16-bit to, so it can go past 65535 and the loop ends.
    for (std::uint32_t frame = tag.from; frame <= tag.to; ++frame)
        up.push_back(static_cast<std::uint16_t>(frame));
    std::vector<std::uint16_t> down(up.rbegin(), up.rend());
    switch (tag.direction) {
    case TagDirection::Forward: return up;
    case TagDirection::Reverse: return down;
    case TagDirection::PingPong:
        // Leaves out both ends of the way back. With one or two frames nothing lies between the
        // ends, and for a single frame the two iterators would cross.
        if (up.size() > 2)
            up.insert(up.end(), down.begin() + 1, down.end() - 1);
        return up;
    case TagDirection::PingPongReverse:
        if (down.size() > 2)
            down.insert(down.end(), up.begin() + 1, up.end() - 1);
        return down;
    }
    return up;
}

// The result points into sprite.tags, so it is valid only while the sprite lives and its tags are
// unchanged.
const AsepriteTag& findTag(const AsepriteSprite& sprite, std::string_view name)
{
    const AsepriteTag* found = nullptr;
    std::string names;
    // Runs through all the tags even after a match, because a second one with the same name has to
    // be found; the names gathered on the way serve the message when there is no match.
    for (const AsepriteTag& tag : sprite.tags) {
        names += (names.empty() ? "" : ", ") + inQuotes(tag.name);
        if (tag.name != name)
            continue;
        if (found != nullptr)
            throw Error(sprite.name + ": two tags are named " + inQuotes(std::string(name)));
        found = &tag;
    }
    if (found == nullptr)
        throw Error(sprite.name + ": no tag is named " + inQuotes(std::string(name))
                    + (names.empty() ? "; the sprite has no tags" : "; its tags are " + names));
    return *found;
}

} // namespace spritel
