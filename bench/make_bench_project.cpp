// Writes a creature-like project for whole-build timing: FRAMES frames (450 x 400 unless SIZE
// says otherwise) in groups of eight (more when 256 groups of eight cannot hold them: group
// numbers go up to 255), and a DefList naming them. With FILES below FRAMES only that
// many bitmaps are written and the list names them over and over, so large projects stay small
// on the disk. Usage: spritel_make_bench_project FOLDER FRAMES [WIDTHxHEIGHT] [FILES]
#include "core/bitmap.h"
#include "core/file_io.h"
#include "core/output_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

namespace {

spritel::Bitmap creatureFrame(int frame, int width, int height)
{
    spritel::Bitmap b(width, height);
    for (int i = 0; i < 256; ++i)
        b.palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2), 0};
    std::mt19937 rng(static_cast<unsigned>(frame));
    // A body that sways with the frame number, with a darker outline and textured inside.
    const int cx = width / 2 + (frame % 8) * 3 - 12;
    const int cy = height * 11 / 20;
    const int ry = height * 13 / 40;
    for (int y = std::max(0, cy - ry - 10); y < std::min(height, cy + ry + 10); ++y)
        for (int x = 0; x < width; ++x) {
            const int dx = x - cx, dy = (y - cy) * 130 / std::max(ry, 1);
            const int d = dx * dx * 4 + dy * dy;
            if (d < 130 * 130)
                b.at(x, y) = d > 124 * 124 ? 1 : static_cast<std::uint8_t>(16 + (rng() % 3 == 0 ? rng() % 200 : (x / 9 + y / 7) % 40));
        }
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::cerr << "usage: spritel_make_bench_project FOLDER FRAMES [WIDTHxHEIGHT] [FILES]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int frames = std::atoi(argv[2]);
    int width = 450, height = 400;
    if (argc > 3 && std::sscanf(argv[3], "%dx%d", &width, &height) != 2) {
        std::cerr << "spritel_make_bench_project: '" << argv[3] << "' is not a size like 452x400\n";
        return 2;
    }
    const int files = argc > 4 ? std::clamp(std::atoi(argv[4]), 1, frames) : frames;
    std::filesystem::create_directories(folder);
    for (int f = 0; f < files; ++f)
        spritel::writeBitmap(folder / ("frame" + std::to_string(f) + ".bmp"), creatureFrame(f, width, height));
    const int perGroup = std::max(8, (frames + 255) / 256);
    std::string list;
    for (int f = 0; f < frames; ++f) {
        list += "frame" + std::to_string(f % files) + ".bmp";
        if (f % perGroup == perGroup - 1 || f == frames - 1)
            list += "  " + std::to_string(f / perGroup) + "+";
        list += "\r\n";
    }
    spritel::writeFileAtomically(folder / "bench.h3l", spritel::Bytes(list.begin(), list.end()));
    return 0;
}
