#pragma once

#include "core/bitmap.h"
#include "core/bytes.h"
#include "core/group_names.h"
#include "decode/frame_decode.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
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

// Reads and validates a whole DEF file: header, group blocks, every frame record they point to,
// each decoded as decodeFrameRecord does (leniently, with notes). Throws DecodeError with the
// byte offset of the first fault; counts past the DEF limits of core/limits.h are faults.
DefFileInfo parseDef(std::span<const std::uint8_t> file);

// A frame record without its pixels.
struct DefRecordInfo {
    std::uint32_t offset = 0;             // where the record starts in the file
    FrameHeader header;
    std::size_t recordSize = 0;           // the header and the data size it declares
    RecordNotes notes;                    // what the record does otherwise than our encoders
};

struct DefOutline : DefFileHead {
    std::vector<DefRecordInfo> records;   // every distinct record, in file order
};

// parseDef of a DEF file on disk, with the same checks and faults, keeping only each record's
// header: records are read and decoded one at a time, so memory grows with the group blocks but
// not with the pixels or the file's size. File faults throw Error naming the file.
DefOutline outlineDefFile(const std::filesystem::path& path);

// A DEF file read one record at a time: opening reads and checks the whole file as
// outlineDefFile does, keeping only the outline; a record's pixels are decoded again each time
// they are asked for, so a file of many large frames never has more than one in memory.
class DefRecordReader {
public:
    // The file on disk, read where a record is asked for (file faults throw Error naming it).
    explicit DefRecordReader(const std::filesystem::path& path);
    // The file's bytes, kept by the reader.
    explicit DefRecordReader(Bytes file);
    DefRecordReader(DefRecordReader&&) noexcept;
    DefRecordReader& operator=(DefRecordReader&&) noexcept;
    ~DefRecordReader();

    const DefOutline& outline() const { return outline_; }

    // The decoded record that starts at `offset` (one the group blocks point at); valid until the
    // next call. Asking for the same record again does not decode it again.
    const DecodedFrame& record(std::uint32_t offset);

    // The bytes of the record that starts at `offset`, as stored.
    Bytes recordBytes(std::uint32_t offset);

private:
    struct Source;
    std::unique_ptr<Source> source_;
    DefOutline outline_;
    std::optional<DefFrameInfo> last_;
};

// The DEF's palette as pictures carry it (blue, green, red; reserved bytes zero).
Palette defPalette(const DefFileHead& def);

// The record a group block's offset points at; nullptr for an offset that starts none (parseDef
// accepts no such file).
const DefFrameInfo* recordAt(const DefFileInfo& def, std::uint32_t offset);
const DefRecordInfo* recordAt(const DefOutline& def, std::uint32_t offset);

} // namespace spritel
