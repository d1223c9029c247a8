// Picture files from bytes: every BMP kind (plain, RLE, masks, core headers) and PNG, the full
// readers and the header-only one the build uses to choose its colours. The full readers get
// only pictures of at most kMaxFuzzedPixels pixels (fuzz_support.h).
#include "core/bitmap.h"
#include "core/error.h"
#include "core/picture.h"
#include "core/png_reader.h"
#include "tests/fuzz/fuzz_support.h"

using namespace spritel;

namespace {

void readWhole(std::span<const std::uint8_t> file)
{
    try {
        const Picture picture = parsePicture(file, "fuzz");
        if (const auto* bitmap = std::get_if<Bitmap>(&picture)) {
            if (bitmap->pixels.size() != static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height))
                std::abort();
        } else {
            const auto& image = std::get<RgbaImage>(picture);
            if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
                std::abort();
        }
    } catch (const Error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::bytes(data, size);
    bool small = true; // refused headers go to the full reader too, which must refuse them
    try {
        const BitmapInfo info = parseBitmapInfo(file, "fuzz");
        if (info.width < 1 || info.height < 1)
            std::abort();
        small = !fuzz::tooLargeToDecode(info);
    } catch (const Error&) {
    }
    if (small)
        readWhole(file);
    if (hasPngSignature(file))
        (void)pngHeadersEnd(file);
    return 0;
}
