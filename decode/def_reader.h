#pragma once

#include "core/bitmap.h"
#include "core/group_names.h"
#include "decode/frame_decode.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace spritel {

struct DefGroupInfo {
    std::uint32_t number = 0;
    std::vector<FrameNameField> names;    // 12 bytes each, as stored
    std::vector<std::uint32_t> offsets;   // where each frame's record starts
};

struct DefFrameInfo {
    std::uint32_t offset = 0;             // where the record starts in the file
    DecodedFrame frame;
};

// What a DEF file says before its frame records.
struct DefFileHead {
    std::uint32_t typeCode = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::array<std::array<std::uint8_t, 3>, 256> palette{}; // red, green, blue
    std::vector<DefGroupInfo> groups;
    std::size_t fileSize = 0;
};

struct DefFileInfo : DefFileHead {
    std::vector<DefFrameInfo> frames;     // every distinct record, in file order
};

// Reads and validates a whole DEF file: header, group blocks, every frame record they point to.
// Throws DecodeError with the byte offset of the first fault; counts past the DEF limits of
// core/limits.h are faults.
DefFileInfo parseDef(std::span<const std::uint8_t> file);

// A frame record without its pixels.
struct DefRecordInfo {
    std::uint32_t offset = 0;             // where the record starts in the file
    FrameHeader header;
    std::size_t recordSize = 0;           // header plus the payload bytes the decoder consumed
};

struct DefOutline : DefFileHead {
    std::vector<DefRecordInfo> records;   // every distinct record, in file order
};

// parseDef of a DEF file on disk, with the same checks and faults, keeping only each record's
// header: records are read and decoded one at a time, so memory grows with the group blocks but
// not with the pixels or the file's size. File faults throw Error naming the file.
DefOutline outlineDefFile(const std::filesystem::path& path);

// The DEF's palette as pictures carry it (blue, green, red; reserved bytes zero).
Palette defPalette(const DefFileHead& def);

// The record a group block's offset points at; nullptr for an offset that starts none (parseDef
// accepts no such file).
const DefFrameInfo* recordAt(const DefFileInfo& def, std::uint32_t offset);

} // namespace spritel
