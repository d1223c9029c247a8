#include "palette/quantize.h"

#include "core/error.h"

#include <libimagequant.h>
#ifdef _OPENMP
#include <omp.h>
#endif

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace spritel {

namespace {

using Colour = std::uint32_t; // 0xRRGGBB

struct AttrDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
};
struct HistogramDeleter {
    void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
};
struct ResultDeleter {
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

// libimagequant sums colours on as many OpenMP threads as there are cores, and floating-point sums
// split another way can round another way; on one thread the palette is the same on every machine.
// The setting belongs to the calling thread only and is put back afterwards.
#ifdef _OPENMP
class OneOpenMpThread {
public:
    OneOpenMpThread() : previous_(omp_get_max_threads()) { omp_set_num_threads(1); }
    ~OneOpenMpThread() { omp_set_num_threads(previous_); }
    OneOpenMpThread(const OneOpenMpThread&) = delete;
    OneOpenMpThread& operator=(const OneOpenMpThread&) = delete;

private:
    int previous_;
};
#else
// Without OpenMP (the WebAssembly build) libimagequant runs on the calling thread only.
class OneOpenMpThread {
public:
    OneOpenMpThread() {}
};
#endif

void check(liq_error status, const char* step)
{
    if (status != LIQ_OK)
        throw Error(std::string("making the palette: libimagequant failed to ") + step + " (error "
                    + std::to_string(static_cast<int>(status)) + ")");
}

// How often each opaque colour occurs over all frames, sorted by colour so that the frames' order
// does not matter.
std::vector<std::pair<Colour, std::uint32_t>> opaqueColours(std::span<const RgbaImage* const> frames,
                                                           const ColourMapping& options)
{
    std::unordered_map<Colour, std::uint32_t> counts;
    for (const RgbaImage* frame : frames) {
        if (!frame)
            continue;
        for (std::size_t i = 0; i + 3 < frame->pixels.size(); i += 4) {
            const auto* p = &frame->pixels[i];
            if (classifyPixel(p[0], p[1], p[2], p[3], options) != PixelClass::Opaque)
                continue;
            auto& count = counts[(Colour{p[0]} << 16) | (Colour{p[1]} << 8) | p[2]];
            if (count < std::numeric_limits<std::uint32_t>::max())
                ++count;
        }
    }
    std::vector<std::pair<Colour, std::uint32_t>> sorted(counts.begin(), counts.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

std::vector<Colour> quantized(const std::vector<std::pair<Colour, std::uint32_t>>& histogram)
{
    std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
    if (!attr)
        throw Error("making the palette: libimagequant could not start");
    check(liq_set_max_colors(attr.get(), static_cast<int>(kColourEntryCount)), "take the colour count");
    // The fullest search: the palette is made once for a whole project.
    check(liq_set_speed(attr.get(), 1), "take the speed");

    std::unique_ptr<liq_histogram, HistogramDeleter> hist(liq_histogram_create(attr.get()));
    if (!hist)
        throw Error("making the palette: libimagequant could not make a histogram");
    std::vector<liq_histogram_entry> entries;
    entries.reserve(histogram.size());
    for (const auto& [colour, count] : histogram) {
        const liq_color c{static_cast<unsigned char>(colour >> 16), static_cast<unsigned char>(colour >> 8),
                          static_cast<unsigned char>(colour), 255};
        entries.push_back({c, count});
    }
    check(liq_histogram_add_colors(hist.get(), attr.get(), entries.data(), static_cast<int>(entries.size()), 0),
          "take the colours");

    liq_result* raw = nullptr;
    const OneOpenMpThread oneThread;
    check(liq_histogram_quantize(hist.get(), attr.get(), &raw), "quantize");
    std::unique_ptr<liq_result, ResultDeleter> result(raw);
    const liq_palette* palette = liq_get_palette(result.get());
    std::vector<Colour> colours;
    for (unsigned i = 0; i < palette->count && i < kColourEntryCount; ++i) {
        const auto& c = palette->entries[i];
        colours.push_back((Colour{c.r} << 16) | (Colour{c.g} << 8) | c.b);
    }
    return colours;
}

} // namespace

Palette quantizePalette(std::span<const RgbaImage* const> frames, const Palette& base, const ColourMapping& options)
{
    const auto histogram = opaqueColours(frames, options);
    std::vector<Colour> colours;
    if (histogram.size() <= kColourEntryCount) {
        for (const auto& entry : histogram)
            colours.push_back(entry.first);
    } else {
        colours = quantized(histogram);
        std::sort(colours.begin(), colours.end());
    }

    Palette palette{};
    std::copy_n(base.begin(), kFirstColourIndex, palette.begin());
    for (std::size_t i = 0; i < colours.size(); ++i)
        palette[kFirstColourIndex + i] = {static_cast<std::uint8_t>(colours[i]), static_cast<std::uint8_t>(colours[i] >> 8),
                                          static_cast<std::uint8_t>(colours[i] >> 16), 0};
    return palette;
}

} // namespace spritel
