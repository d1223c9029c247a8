// DEF files taken apart: the fuzzed DEF is written into the scratch folder and extracted beside
// it, the folder emptied after each input. Pictures past kMaxFuzzedPixels are refused through the
// extraction's own limit, so that its refusal is fuzzed too.
#include "core/error.h"
#include "extract/def_extraction.h"
#include "tests/fuzz/fuzz_support.h"

using namespace spritel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::ScratchFolder folder;
    const auto def = folder.path() / "in.def";
    fuzz::writeBytes(def, fuzz::bytes(data, size));
    // The format alternates with the last byte so both picture writers get their share.
    const PictureFormat format = size > 0 && (data[size - 1] & 1) ? PictureFormat::Png : PictureFormat::Bmp;
    try {
        (void)extractDef(def, folder.path() / "out", {.format = format, .maxPicturePixels = fuzz::kMaxFuzzedPixels});
    } catch (const Error&) { // a damaged DEF (DecodeError) or a refused picture
    }
    return 0;
}
