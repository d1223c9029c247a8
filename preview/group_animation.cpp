/*
 * Finds a group by its number and saves its frames as a GIF. Records are decoded, drawn on the
 * canvas and encoded one after another, and the bytes go into a staged file. The refusals come
 * before that file is made, and commit comes last, so an error on the way leaves the output
 * uncommitted.
 */
#include "preview/group_animation.h"

#include "core/error.h"
#include "core/limits.h"
#include "core/output_file.h"
#include "decode/frame_canvas.h"
#include "preview/gif_animation.h"

#include <algorithm>
#include <cmath>

namespace spritel {

const DefGroupInfo& groupNumbered(const DefFileHead& def, std::uint32_t number, const std::string& name)
{
    for (const auto& group : def.groups)
        if (group.number == number)
            return group;
    std::string numbers;
    for (const auto& group : def.groups)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(group.number);
    throw Error(name + ": has no group " + std::to_string(number) + " (its groups: " + numbers + ")");
}

std::size_t writeGroupAnimation(DefRecordReader& def, const std::filesystem::path& defPath, const DefGroupInfo& group,
                                double fps, const std::filesystem::path& output, const std::string& name)
{
    const CommandFile read[] = {{defPath, "the DEF file it shows"}};
    refuseOutputThatIsInput({output, "the preview"}, read);
    const DefOutline& outline = def.outline();
    checkImageSize(outline.width, outline.height, 1, name + ": canvas");
    checkGifSize(outline.width, outline.height, name + ": canvas");
    const Palette palette = defPalette(outline);
    // GIF delays are whole hundredths of a second: 30 fps gives 3.33, rounded to 3, and 100 fps
    // gives 1. The speed must not be 0; a speed above 200 would round to 0 and is held at 1.
    const int delay = std::max(1, static_cast<int>(std::lround(100.0 / fps)));
    StagedFile staged(output);
    GifAnimationEncoder gif(outline.width, outline.height, palette, delay,
                            [&](std::span<const std::uint8_t> bytes) { staged.write(bytes); });
    for (const auto offset : group.offsets)
        gif.addFrame(frameOnCanvas(def.record(offset), outline.width, outline.height, palette));
    // Throws when the group had no frames, so an empty animation is never committed.
    gif.finish();
    staged.commit();
    return group.offsets.size();
}

} // namespace spritel
