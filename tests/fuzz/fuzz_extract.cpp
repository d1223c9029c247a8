// DEF files taken apart: the fuzzed DEF is written into a fresh folder and extracted beside it;
// the folder goes with each input.
#include "core/error.h"
#include "extract/def_extraction.h"
#include "tests/fuzz/fuzz_support.h"

using namespace spritel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::TempFolder folder;
    const auto def = folder.path() / "in.def";
    fuzz::writeBytes(def, fuzz::bytes(data, size));
    // The format alternates with the last byte so both picture writers get their share.
    const PictureFormat format = size > 0 && (data[size - 1] & 1) ? PictureFormat::Png : PictureFormat::Bmp;
    try {
        (void)extractDef(def, folder.path() / "out", {.format = format});
    } catch (const Error&) { // a damaged DEF (DecodeError) or a refused picture
    }
    return 0;
}
