// Writes a creature-sized project for whole-build timing: FRAMES frames of 450 x 400 in groups of
// eight (larger when more than 256 groups would be needed), and a DefList naming them. Usage: spritel_make_bench_project FOLDER FRAMES
#include "core/bitmap.h"
#include "core/file_io.h"
#include "core/output_file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

namespace {

spritel::Bitmap creatureFrame(int frame)
{
    spritel::Bitmap b(450, 400);
    for (int i = 0; i < 256; ++i)
        b.palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2), 0};
    std::mt19937 rng(static_cast<unsigned>(frame));
    // A body that sways with the frame number, with a darker outline and textured inside.
    const int cx = 225 + (frame % 8) * 3 - 12;
    for (int y = 80; y < 360; ++y)
        for (int x = 0; x < 450; ++x) {
            const int dx = x - cx, dy = y - 220;
            const int d = dx * dx * 4 + dy * dy;
            if (d < 130 * 130)
                b.at(x, y) = d > 124 * 124 ? 1 : static_cast<std::uint8_t>(16 + (rng() % 3 == 0 ? rng() % 200 : (x / 9 + y / 7) % 40));
        }
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: spritel_make_bench_project FOLDER FRAMES\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int frames = std::atoi(argv[2]);
    std::filesystem::create_directories(folder);
    const int groupSize = std::max(8, (frames + 255) / 256); // group numbers go up to 255
    std::string list;
    for (int f = 0; f < frames; ++f) {
        const std::string name = "frame" + std::to_string(f) + ".bmp";
        spritel::writeBitmap(folder / name, creatureFrame(f));
        list += name;
        if (f % groupSize == groupSize - 1 || f == frames - 1)
            list += "  " + std::to_string(f / groupSize) + "+";
        list += "\r\n";
    }
    spritel::writeFileAtomically(folder / "bench.h3l", spritel::Bytes(list.begin(), list.end()));
    return 0;
}
