// Writes a creature-sized project for whole-build timing: FRAMES frames of 450 x 400 in groups of
// eight (larger when more than 256 groups would be needed), and a DefList naming them. Usage: spritel_make_bench_project FOLDER FRAMES
#include "bench/creature_frame.h"
#include "core/file_io.h"
#include "core/output_file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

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
        spritel::writeBitmap(folder / name, spritel::bench::creatureFrame(f));
        list += name;
        if (f % groupSize == groupSize - 1 || f == frames - 1)
            list += "  " + std::to_string(f / groupSize) + "+";
        list += "\r\n";
    }
    spritel::writeFileAtomically(folder / "bench.h3l", spritel::Bytes(list.begin(), list.end()));
    return 0;
}
