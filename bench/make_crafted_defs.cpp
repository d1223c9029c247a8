// Writes small DEF files that declare far more than they hold, for bench/read-memory: a huge
// canvas, one large record used by many entries, thousands of entries of one small record, a
// canvas wider than a GIF. Usage: spritel_make_crafted_defs FOLDER
#include "compile/def_container.h"
#include "core/output_file.h"
#include "encode/raw_format.h"
#include "encode/row_segment_format.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace spritel;

// One group of `entries` frames that all point at `record`.
void writeDef(const std::filesystem::path& path, std::int32_t width, std::int32_t height, const Bytes& record,
              std::size_t entries)
{
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 128, 0};
    const std::vector<DefGroupBlock> groups{{0, std::vector<FrameNameField>(entries)}};
    writeFileAtomically(path, assembleDef(0x42, width, height, palette, groups, std::vector<Bytes>(entries, record), true));
}

// A row-segment record of a side x side box: opaque corners, index 0 between them (a few bytes a row).
Bytes largeRecord(std::int32_t side)
{
    Bitmap box(side, side, 0);
    box.at(0, 0) = 8;
    box.at(side - 1, side - 1) = 9;
    return encodeRowSegmentFrame(box, {});
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: spritel_make_crafted_defs FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const Bytes small = encodeRawFrame(Bitmap(32, 32, 9), "small");
    writeDef(folder / "canvas-20000.def", 20000, 20000, small, 1);
    writeDef(folder / "canvas-60000.def", 60000, 60000, small, 1);
    writeDef(folder / "canvas-70000x10.def", 70000, 10, small, 1);
    writeDef(folder / "record-4000-x100.def", 4000, 4000, largeRecord(4000), 100);
    writeDef(folder / "entries-3000.def", 64, 64, small, 3000);
    return 0;
}
