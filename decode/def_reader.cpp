#include "decode/def_reader.h"

#include "core/limits.h"
#include "encode/def_layout.h"

#include <algorithm>
#include <set>
#include <string>

namespace spritel {

namespace {

void need(std::span<const std::uint8_t> file, std::uint64_t at, std::uint64_t size, const std::string& what)
{
    if (at + size > file.size())
        throw DecodeError("file ends inside " + what, static_cast<std::size_t>(std::min<std::uint64_t>(at, file.size())));
}

} // namespace

DefFileInfo parseDef(std::span<const std::uint8_t> file)
{
    DefFileInfo info;
    info.fileSize = file.size();
    need(file, 0, kDefHeaderSize, "the DEF header");
    info.typeCode = readU32(file, 0);
    info.width = readI32(file, 4);
    info.height = readI32(file, 8);
    const std::uint32_t groupCount = readU32(file, 12);
    for (std::size_t i = 0; i < 256; ++i)
        info.palette[i] = {file[16 + 3 * i], file[17 + 3 * i], file[18 + 3 * i]};

    // Counts are checked before anything is allocated for them. Each group block takes at least
    // 16 bytes: a larger count cannot be right.
    if (groupCount > kMaxDefGroups)
        throw DecodeError("group count " + std::to_string(groupCount) + " is more than the "
                          + std::to_string(kMaxDefGroups) + " groups a DEF file may hold", 12);
    if (groupCount > (file.size() - kDefHeaderSize) / 16)
        throw DecodeError("group count " + std::to_string(groupCount) + " does not fit in the file", 12);
    info.groups.reserve(groupCount);

    std::size_t at = kDefHeaderSize;
    std::set<std::uint32_t> recordOffsets; // several entries may share a record
    for (std::uint32_t g = 0; g < groupCount; ++g) {
        const std::string group = "group " + std::to_string(g + 1);
        need(file, at, 16, "the header of " + group);
        DefGroupInfo block;
        block.number = readU32(file, at);
        const std::uint32_t count = readU32(file, at + 4);
        if (count > kMaxDefFramesPerGroup)
            throw DecodeError(group + ": frame count " + std::to_string(count) + " is more than the "
                              + std::to_string(kMaxDefFramesPerGroup) + " frames a group may hold", at + 4);
        if (count > (file.size() - at - 16) / 17)
            throw DecodeError(group + ": frame count " + std::to_string(count) + " does not fit in the file", at + 4);
        block.names.reserve(count);
        block.offsets.reserve(count);
        at += 16;
        for (std::uint32_t f = 0; f < count; ++f, at += 13) {
            FrameNameField name{};
            std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), name.size(), name.begin());
            block.names.push_back(name);
        }
        for (std::uint32_t f = 0; f < count; ++f, at += 4) {
            const std::uint32_t offset = readU32(file, at);
            if (offset < kDefHeaderSize || offset >= file.size())
                throw DecodeError(group + ", frame " + std::to_string(f + 1) + ": record offset "
                                  + std::to_string(offset) + " lies outside the file's frame data", at);
            block.offsets.push_back(offset);
            recordOffsets.insert(offset);
        }
        info.groups.push_back(std::move(block));
    }

    for (const std::uint32_t offset : recordOffsets) {
        if (offset < at)
            throw DecodeError("a frame record offset points into the group blocks", offset);
        DefFrameInfo frame;
        frame.offset = offset;
        frame.frame = decodeFrameRecord(file.subspan(offset), offset);
        info.frames.push_back(std::move(frame));
    }
    return info;
}

Palette defPalette(const DefFileInfo& def)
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

} // namespace spritel
