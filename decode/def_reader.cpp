#include "decode/def_reader.h"

#include "core/error.h"
#include "core/file_io.h"
#include "core/limits.h"
#include "encode/def_layout.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace spritel {

namespace {

// The bytes of a DEF file, whole in memory or read from disk as the reader asks for them.
class DefSource {
public:
    virtual ~DefSource() = default;
    virtual std::uint64_t size() const = 0;
    // Bytes at .. at + count, fewer where the file ends first; valid until the next call.
    virtual std::span<const std::uint8_t> read(std::uint64_t at, std::uint64_t count) = 0;
};

class MemorySource final : public DefSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> file) : file_(file) {}
    std::uint64_t size() const override { return file_.size(); }
    std::span<const std::uint8_t> read(std::uint64_t at, std::uint64_t count) override
    {
        const auto start = static_cast<std::size_t>(std::min<std::uint64_t>(at, file_.size()));
        return file_.subspan(start, static_cast<std::size_t>(std::min<std::uint64_t>(count, file_.size() - start)));
    }

private:
    std::span<const std::uint8_t> file_;
};

class FileSource final : public DefSource {
public:
    explicit FileSource(const std::filesystem::path& path) : name_(displayPath(path)), file_(path) {}

    std::uint64_t size() const override { return file_.size(); }
    std::span<const std::uint8_t> read(std::uint64_t at, std::uint64_t count) override
    {
        const std::uint64_t start = std::min(at, file_.size());
        const auto wanted = static_cast<std::size_t>(std::min(count, file_.size() - start));
        if (buffer_.size() < wanted)
            buffer_.resize(wanted);
        if (file_.readAt(start, buffer_.data(), wanted) < wanted)
            throw Error(name_ + ": cannot read file: it became shorter while it was read");
        return {buffer_.data(), wanted};
    }

private:
    std::string name_;
    InputFile file_;
    Bytes buffer_;
};

void need(const DefSource& file, std::uint64_t at, std::uint64_t size, const std::string& what)
{
    if (at + size > file.size())
        throw DecodeError("file ends inside " + what, static_cast<std::size_t>(std::min<std::uint64_t>(at, file.size())));
}

// The header and group blocks; the distinct record offsets go into `recordOffsets` and the end of
// the group blocks is returned.
std::uint64_t readHead(DefSource& file, DefFileHead& head, std::set<std::uint32_t>& recordOffsets)
{
    head.fileSize = static_cast<std::size_t>(file.size());
    need(file, 0, kDefHeaderSize, "the DEF header");
    const auto header = file.read(0, kDefHeaderSize);
    head.typeCode = readU32(header, 0);
    head.width = readI32(header, 4);
    head.height = readI32(header, 8);
    const std::uint32_t groupCount = readU32(header, 12);
    for (std::size_t i = 0; i < 256; ++i)
        head.palette[i] = {header[16 + 3 * i], header[17 + 3 * i], header[18 + 3 * i]};

    // Counts are checked before anything is allocated for them. Each group block takes at least
    // 16 bytes: a larger count cannot be right.
    if (groupCount > kMaxDefGroups)
        throw DecodeError("group count " + std::to_string(groupCount) + " is more than the "
                          + std::to_string(kMaxDefGroups) + " groups a DEF file may hold", 12);
    if (groupCount > (file.size() - kDefHeaderSize) / 16)
        throw DecodeError("group count " + std::to_string(groupCount) + " does not fit in the file", 12);
    head.groups.reserve(groupCount);

    std::uint64_t at = kDefHeaderSize;
    for (std::uint32_t g = 0; g < groupCount; ++g) {
        const std::string group = "group " + std::to_string(g + 1);
        need(file, at, 16, "the header of " + group);
        const auto blockHeader = file.read(at, 16);
        DefGroupInfo block;
        block.number = readU32(blockHeader, 0);
        const std::uint32_t count = readU32(blockHeader, 4);
        if (count > kMaxDefFramesPerGroup)
            throw DecodeError(group + ": frame count " + std::to_string(count) + " is more than the "
                              + std::to_string(kMaxDefFramesPerGroup) + " frames a group may hold", at + 4);
        if (count > (file.size() - at - 16) / 17)
            throw DecodeError(group + ": frame count " + std::to_string(count) + " does not fit in the file", at + 4);
        at += 16;
        const auto entries = file.read(at, 17ull * count);
        block.names.resize(count);
        block.offsets.reserve(count);
        for (std::uint32_t f = 0; f < count; ++f)
            std::copy_n(entries.begin() + 13 * f, block.names[f].size(), block.names[f].begin());
        for (std::uint32_t f = 0; f < count; ++f) {
            const std::uint64_t field = 13ull * count + 4ull * f;
            const std::uint32_t offset = readU32(entries, field);
            if (offset < kDefHeaderSize || offset >= file.size())
                throw DecodeError(group + ", frame " + std::to_string(f + 1) + ": record offset "
                                  + std::to_string(offset) + " lies outside the file's frame data", at + field);
            block.offsets.push_back(offset);
            recordOffsets.insert(offset);
        }
        at += 17ull * count;
        head.groups.push_back(std::move(block));
    }
    return at;
}

// Every distinct record, in file order, decoded (with its pixels or only checked) and handed to
// `take`.
template <typename Take>
void readRecords(DefSource& file, const std::set<std::uint32_t>& recordOffsets, std::uint64_t headEnd,
                 bool withPixels, Take take)
{
    std::uint64_t pixels = 0; // of the boxes handed out so far, with their pixels
    for (const std::uint32_t offset : recordOffsets) {
        if (offset < headEnd)
            throw DecodeError("a frame record offset points into the group blocks", offset);
        // The frame header says how long the record is; the decoder sees no more than that.
        const auto header = file.read(offset, kFrameHeaderSize);
        const std::uint64_t length = header.size() < kFrameHeaderSize
            ? header.size()
            : kFrameHeaderSize + std::uint64_t{readU32(header, 0)};
        if (withPixels && header.size() == kFrameHeaderSize) {
            // Whoever keeps every box holds them all at once: together they may take no more
            // than one picture's pixels, as a small file whose records share rows could ask for
            // many. A box too large on its own is left to the decoder's own fault.
            const FrameHeader frame = parseFrameHeader(header);
            const std::uint64_t box = frame.format == 0 ? 0 : std::uint64_t{frame.width} * frame.height;
            if (box <= kMaxPicturePixels && pixels + box > kMaxPicturePixels)
                throw DecodeError("the frame boxes up to this record hold " + std::to_string(pixels + box)
                                      + " pixels, more than the " + std::to_string(kMaxPicturePixels)
                                      + " a DEF file read whole may hold",
                                  offset);
            pixels += box;
        }
        const auto bytes = file.read(offset, length);
        take(offset, withPixels ? decodeFrameRecord(bytes, offset) : checkFrameRecord(bytes, offset));
    }
}

// The outline of the DEF file in `file`: every record checked once, one at a time, without
// holding its pixels.
DefOutline outlineDef(DefSource& file)
{
    DefOutline outline;
    std::set<std::uint32_t> recordOffsets;
    const std::uint64_t headEnd = readHead(file, outline, recordOffsets);
    outline.records.reserve(recordOffsets.size());
    readRecords(file, recordOffsets, headEnd, false, [&](std::uint32_t offset, DecodedFrame&& frame) {
        outline.records.push_back({offset, frame.header, frame.recordSize, frame.notes});
    });
    return outline;
}

} // namespace

DefFileInfo parseDef(std::span<const std::uint8_t> file)
{
    MemorySource source(file);
    DefFileInfo info;
    std::set<std::uint32_t> recordOffsets; // several entries may share a record
    const std::uint64_t headEnd = readHead(source, info, recordOffsets);
    readRecords(source, recordOffsets, headEnd, true, [&](std::uint32_t offset, DecodedFrame&& frame) {
        info.frames.push_back({offset, std::move(frame)});
    });
    return info;
}

DefOutline outlineDefFile(const std::filesystem::path& path)
{
    FileSource source(path);
    return outlineDef(source);
}

// The file's bytes, read from disk or kept in memory.
struct DefRecordReader::Source {
    std::unique_ptr<DefSource> source;
    Bytes kept;
};

DefRecordReader::DefRecordReader(const std::filesystem::path& path) : source_(std::make_unique<Source>())
{
    source_->source = std::make_unique<FileSource>(path);
    outline_ = outlineDef(*source_->source);
}

DefRecordReader::DefRecordReader(Bytes file) : source_(std::make_unique<Source>())
{
    source_->kept = std::move(file);
    source_->source = std::make_unique<MemorySource>(source_->kept);
    outline_ = outlineDef(*source_->source);
}

DefRecordReader::DefRecordReader(DefRecordReader&&) noexcept = default;
DefRecordReader& DefRecordReader::operator=(DefRecordReader&&) noexcept = default;
DefRecordReader::~DefRecordReader() = default;

const DecodedFrame& DefRecordReader::record(std::uint32_t offset)
{
    if (last_ && last_->offset == offset)
        return last_->frame;
    const DefRecordInfo* info = recordAt(outline_, offset);
    if (!info)
        throw DecodeError("no frame record starts here", offset);
    last_.reset(); // the old record's memory goes before the new one is decoded
    last_ = DefFrameInfo{offset, decodeFrameRecord(source_->source->read(offset, info->recordSize), offset)};
    return last_->frame;
}

Bytes DefRecordReader::recordBytes(std::uint32_t offset)
{
    const DefRecordInfo* info = recordAt(outline_, offset);
    if (!info)
        throw DecodeError("no frame record starts here", offset);
    const auto bytes = source_->source->read(offset, info->recordSize);
    return Bytes(bytes.begin(), bytes.end());
}

Palette defPalette(const DefFileHead& def)
{
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {def.palette[i][2], def.palette[i][1], def.palette[i][0], 0};
    return palette;
}

const DefFrameInfo* recordAt(const DefFileInfo& def, std::uint32_t offset)
{
    // Records are kept in file order.
    const auto found = std::lower_bound(def.frames.begin(), def.frames.end(), offset,
                                        [](const DefFrameInfo& record, std::uint32_t at) { return record.offset < at; });
    return found != def.frames.end() && found->offset == offset ? &*found : nullptr;
}

const DefRecordInfo* recordAt(const DefOutline& def, std::uint32_t offset)
{
    const auto found = std::lower_bound(def.records.begin(), def.records.end(), offset,
                                        [](const DefRecordInfo& record, std::uint32_t at) { return record.offset < at; });
    return found != def.records.end() && found->offset == offset ? &*found : nullptr;
}

} // namespace spritel
