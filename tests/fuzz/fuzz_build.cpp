// A whole build in memory from one fuzzed picture. The first bytes choose the settings; the rest
// is the picture file, written into the scratch folder because the build reads its frames from
// files.
#include "compile/def_build.h"
#include "core/bitmap.h"
#include "core/error.h"
#include "core/frame_list.h"
#include "tests/fuzz/fuzz_support.h"

#include <string>

using namespace spritel;

namespace {

constexpr std::size_t kSettingBytes = 8;

struct Quiet : BuildReporter {
    bool continueAfterPaletteWarnings() override { return true; }
};

std::string smallOffset(std::uint8_t byte) { return std::to_string(static_cast<int>(byte % 64) - 32); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kSettingBytes)
        return 0;
    const auto picture = fuzz::bytes(data + kSettingBytes, size - kSettingBytes);
    try {
        // Past kMaxFuzzedPixels: the readers' own limits are fuzzed by fuzz_picture, and a build of
        // a huge frame only slows the search down.
        if (fuzz::tooLargeToDecode(parseBitmapInfo(picture, "fuzz")))
            return 0;
    } catch (const Error&) {
        return 0;
    }

    const std::uint8_t flags = data[2];
    Project project;
    BuildSettings& s = project.settings;
    s.frameType = data[0] % (kFrameTypeCount + 1) - 1; // -1: no frame type chosen
    s.defType = data[1] % kDefTypeCount;
    s.shadow = flags & 1;
    s.border = flags & 2;
    s.fixedSize = flags & 4;
    s.width = std::to_string(1 + data[3] % 64);
    s.height = std::to_string(1 + data[4] % 64);
    s.offsetXOn = flags & 8;
    s.offsetYOn = flags & 16;
    s.offsetX = smallOffset(data[5]);
    s.offsetY = smallOffset(data[6]);
    s.creatureType = data[7] % (kCreatureTypeMax - kCreatureTypeMin + 1) + kCreatureTypeMin;
    s.defPath = "out.def";
    project.colours.quantize = flags & 32;
    project.options.shareIdenticalRecords = flags & 64;
    // Workers on threads for one input in two (bit 6 of the width byte, which takes bits 0-5):
    // starting threads for every input would cost more than the build of a small picture.
    project.options.threads = data[3] & 64 ? 2 : 1;

    const fuzz::ScratchFolder folder;
    project.folder = folder.path();
    fuzz::writeBytes(folder.path() / "frame.bmp", picture);
    // Twice, so that sharing identical records and a second group have something to do.
    project.frames.setEntries({"frame.bmp", kSeparatorText, "frame.bmp", kSeparatorText});
    project.frames.setChecked(0, flags & 128);
    Quiet quiet;
    try {
        const Bytes def = compileDef(project, quiet);
        if (def.empty() && s.frameType >= 0)
            std::abort();
    } catch (const Error&) {
    }
    return 0;
}
