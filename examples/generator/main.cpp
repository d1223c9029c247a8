// Writes the bundled example projects: a creature over five animation groups and a set of
// 32 x 32 terrain tiles, each as BMP frames with a DefList project beside them, and a rendered
// animation as true-colour PNG frames with a plain frame list; the creature and the animation
// again as Aseprite files.
//
//   spritel_example_gen OUTPUT_FOLDER
//
// The output is the same on every run; the files under examples/ in the source tree were made
// with `spritel_example_gen examples`.
#include "core/bitmap.h"
#include "core/error.h"
#include "core/output_file.h"
#include "core/png_writer.h"
#include "deflist/deflist.h"
#include "examples/generator/aseprite_sprites.h"
#include "examples/generator/creature_frames.h"
#include "examples/generator/render_frames.h"
#include "examples/generator/tile_frames.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace spritel;
using namespace spritel::examples;

struct Group {
    std::uint8_t number;
    std::vector<std::string> files;
};

// Writes the groups' frames (drawn by `draw`) and the DefList that lists them by relative path.
void writeProject(const std::filesystem::path& folder, const std::string& projectName, const std::vector<Group>& groups,
                  const BuildSettings& settings, const std::function<Bitmap(std::size_t group, int frame)>& draw)
{
    std::filesystem::create_directories(folder);
    FrameList list;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (std::size_t f = 0; f < groups[g].files.size(); ++f) {
            writeBitmap(folder / groups[g].files[f], draw(g, static_cast<int>(f)));
            list.append(groups[g].files[f]);
        }
        list.appendSeparator();
        list.setGroupNumber(g, groups[g].number);
    }
    writeDefList(folder / projectName, list, settings);
}

std::vector<std::string> numbered(const std::string& stem, int count)
{
    std::vector<std::string> files;
    for (int i = 1; i <= count; ++i)
        files.push_back(stem + "0" + std::to_string(i) + ".bmp");
    return files;
}

void writeCreature(const std::filesystem::path& folder)
{
    // Frame names of 8 characters ("mosswk01") keep the whole stem in the DEF's frame names.
    const std::vector<Group> groups{{0, numbered("mosswk", 4)},
                                    {2, numbered("mossst", 2)},
                                    {3, numbered("mosshi", 2)},
                                    {5, numbered("mossdt", 3)},
                                    {12, numbered("mossat", 3)}};
    constexpr Animation animations[]{Animation::Walk, Animation::Stand, Animation::Hit, Animation::Death,
                                     Animation::Attack};
    BuildSettings settings;
    settings.frameType = 0; // row-segment frames
    settings.defType = 7;   // type code 0x42, creatures
    settings.defPath = "creature.def";
    settings.shadow = true;
    settings.width = std::to_string(kCreatureWidth);
    settings.height = std::to_string(kCreatureHeight);
    settings.creatureType = 14; // the group numbers above, from the project
    settings.paletteCheck = true;
    writeProject(folder, "creature.h3l", groups, settings,
                 [&](std::size_t g, int f) { return creatureFrame(animations[g], f); });
}

void writeTiles(const std::filesystem::path& folder)
{
    const std::vector<Group> groups{{0, numbered("grass_", 4)}, {1, numbered("water_", 4)}};
    BuildSettings settings;
    settings.frameType = 3; // raw 32 x 32 tiles
    settings.defType = 4;   // type code 0x45, terrain
    settings.defPath = "tiles.def";
    settings.width = std::to_string(kTileSide);
    settings.height = std::to_string(kTileSide);
    writeProject(folder, "tiles.h3l", groups, settings,
                 [](std::size_t g, int f) { return g == 0 ? grassTile(f) : waterTile(f); });
}

// A plain list, one frame path a line and the group's marker on its last line: one group of PNG
// frames, built with the settings given on the command line.
void writeRender(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::string list;
    for (int f = 1; f <= kRenderFrames; ++f) {
        const std::string name = "ball0" + std::to_string(f) + ".png";
        writeFileAtomically(folder / name, encodePng(ballFrame(f - 1)));
        list += name + (f == kRenderFrames ? "  0+\r\n" : "\r\n");
    }
    writeFileAtomically(folder / "render.h3l", list);
}

// Art as it comes from Aseprite: no DefList, which `spritel init --tags` makes.
void writeAseprite(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    writeFileAtomically(folder / "creature.aseprite", creatureAseprite());
    writeFileAtomically(folder / "ball.aseprite", ballAseprite());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: spritel_example_gen OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        writeCreature(out / "creature");
        writeTiles(out / "tiles");
        writeRender(out / "render");
        writeAseprite(out / "aseprite");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "spritel_example_gen: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
