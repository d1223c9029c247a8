// Writes a creature-like project for whole-build timing: FRAMES frames (450 x 400 unless SIZE
// says otherwise) in groups of eight (larger when more than 256 groups would be needed: group
// numbers go up to 255), and a DefList naming them. With FILES below FRAMES only that many
// bitmaps are written and the list names them over and over, so large projects stay small on the
// disk. Usage: spritel_make_bench_project FOLDER FRAMES [WIDTHxHEIGHT] [FILES]
#include "bench/creature_frame.h"
#include "core/file_io.h"
#include "core/output_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::cerr << "usage: spritel_make_bench_project FOLDER FRAMES [WIDTHxHEIGHT] [FILES]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int frames = std::atoi(argv[2]);
    int width = 450, height = 400;
    if (argc > 3 && (std::sscanf(argv[3], "%dx%d", &width, &height) != 2 || width < 1 || height < 1)) {
        std::cerr << "spritel_make_bench_project: '" << argv[3] << "' is not a size like 452x400\n";
        return 2;
    }
    const int files = argc > 4 ? std::clamp(std::atoi(argv[4]), 1, std::max(frames, 1)) : frames;
    std::filesystem::create_directories(folder);
    for (int f = 0; f < files; ++f)
        spritel::writeBitmap(folder / ("frame" + std::to_string(f) + ".bmp"), spritel::bench::creatureFrame(f, width, height));
    const int groupSize = std::max(8, (frames + 255) / 256);
    std::string list;
    for (int f = 0; f < frames; ++f) {
        list += "frame" + std::to_string(f % files) + ".bmp";
        if (f % groupSize == groupSize - 1 || f == frames - 1)
            list += "  " + std::to_string(f / groupSize) + "+";
        list += "\r\n";
    }
    spritel::writeFileAtomically(folder / "bench.h3l", spritel::Bytes(list.begin(), list.end()));
    return 0;
}
