// The frame encoders, the shadow walks and the frame decoder on creature-sized frames: the one
// drawn here ("drawn", with shadow and border already in it) and the one the whole-build timing
// builds from ("project", bench/creature_frame.h). Speeds are in bytes of pixels per second.
#include "bench/creature_frame.h"
#include "decode/frame_decode.h"
#include "encode/block_segment_format.h"
#include "encode/opaque_bounds.h"
#include "encode/raw_format.h"
#include "encode/row_segment_format.h"
#include "preprocess/creature_shadow.h"
#include "preprocess/object_shadow.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

using spritel::Bitmap;

// 450 x 400: a transparent canvas with a figure standing on a shadow. The figure has a border
// of index 5, textured skin (literal stretches of indices 8 and up, with some flat patches),
// a few patches of the special indices 1 to 3, and a transparent gap between its legs.
Bitmap creatureFrame()
{
    Bitmap frame(450, 400);
    std::mt19937 random(450400);
    auto texture = [&](int x, int y) {
        if ((x / 11 + y / 13) % 4 == 0)
            return static_cast<std::uint8_t>(40 + (y / 13) % 8); // a flat patch: one index for a stretch
        return static_cast<std::uint8_t>(8 + random() % 120);
    };
    auto inEllipse = [](int x, int y, int cx, int cy, int rx, int ry) {
        const double dx = static_cast<double>(x - cx) / rx, dy = static_cast<double>(y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    auto inFigure = [&](int x, int y) {
        const bool body = inEllipse(x, y, 225, 200, 70, 85);
        const bool head = inEllipse(x, y, 230, 100, 35, 30);
        const bool legs = y >= 270 && y < 340 && ((x >= 180 && x < 205) || (x >= 245 && x < 270));
        return body || head || legs;
    };
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            std::uint8_t& pixel = frame.at(x, y);
            if (inFigure(x, y)) {
                const bool edge = !inFigure(x - 1, y) || !inFigure(x + 1, y) || !inFigure(x, y - 1) || !inFigure(x, y + 1);
                if (edge)
                    pixel = 5;
                else if (inEllipse(x, y, 210, 180, 18, 10))
                    pixel = static_cast<std::uint8_t>(1 + (x / 6) % 3); // a marking of special indices
                else
                    pixel = texture(x, y);
            } else if (inEllipse(x, y, 250, 345, 110, 18)) {
                pixel = 4; // shadow on the ground
            }
        }
    }
    return frame;
}

const Bitmap& frame()
{
    static const Bitmap creature = creatureFrame();
    return creature;
}

const Bitmap& projectFrame()
{
    static const Bitmap creature = spritel::bench::creatureFrame(0);
    return creature;
}

using FrameSource = const Bitmap& (*)();

void countPixels(benchmark::State& state, const Bitmap& bitmap)
{
    const auto pixels = static_cast<std::int64_t>(state.iterations()) * bitmap.width * bitmap.height;
    state.SetItemsProcessed(pixels);
    state.SetBytesProcessed(pixels);
}

void BM_OpaqueBounds(benchmark::State& state, FrameSource source)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(spritel::findOpaqueBounds(source()));
    countPixels(state, source());
}
BENCHMARK_CAPTURE(BM_OpaqueBounds, drawn, frame);
BENCHMARK_CAPTURE(BM_OpaqueBounds, project, projectFrame);

void BM_RowSegmentFormat(benchmark::State& state, FrameSource source)
{
    const spritel::RowSegmentParams params{450, 400, {}};
    std::size_t size = 0;
    for (auto _ : state) {
        const auto record = spritel::encodeRowSegmentFrame(source(), params);
        size = record.size();
        benchmark::DoNotOptimize(record.data());
    }
    countPixels(state, source());
    state.counters["record_bytes"] = static_cast<double>(size);
}
BENCHMARK_CAPTURE(BM_RowSegmentFormat, drawn, frame);
BENCHMARK_CAPTURE(BM_RowSegmentFormat, project, projectFrame);

void BM_BlockSegmentFormat(benchmark::State& state, FrameSource source)
{
    std::size_t size = 0;
    for (auto _ : state) {
        const auto record = spritel::encodeBlockSegmentFrame(source(), {}, "creature");
        size = record.size();
        benchmark::DoNotOptimize(record.data());
    }
    countPixels(state, source());
    state.counters["record_bytes"] = static_cast<double>(size);
}
BENCHMARK_CAPTURE(BM_BlockSegmentFormat, drawn, frame);
BENCHMARK_CAPTURE(BM_BlockSegmentFormat, project, projectFrame);

// The walks paint into the frame, so each one starts from a fresh copy, made off the clock.
template <typename Walk>
void walkFrame(benchmark::State& state, const Bitmap& source, Walk walk)
{
    Bitmap bitmap = source;
    for (auto _ : state) {
        state.PauseTiming();
        bitmap.pixels = source.pixels;
        state.ResumeTiming();
        walk(bitmap);
        benchmark::DoNotOptimize(bitmap.pixels.data());
    }
    countPixels(state, source);
}

void BM_CreatureShadow(benchmark::State& state, FrameSource source)
{
    walkFrame(state, source(), [](Bitmap& bitmap) { spritel::drawCreatureShadowAndBorder(bitmap, true, false); });
}
BENCHMARK_CAPTURE(BM_CreatureShadow, project, projectFrame);

void BM_CreatureShadowAndBorder(benchmark::State& state, FrameSource source)
{
    walkFrame(state, source(), [](Bitmap& bitmap) { spritel::drawCreatureShadowAndBorder(bitmap, true, true); });
}
BENCHMARK_CAPTURE(BM_CreatureShadowAndBorder, drawn, frame);
BENCHMARK_CAPTURE(BM_CreatureShadowAndBorder, project, projectFrame);

void BM_ObjectShadow(benchmark::State& state, FrameSource source)
{
    walkFrame(state, source(), [](Bitmap& bitmap) { spritel::castObjectShadow(bitmap); });
}
BENCHMARK_CAPTURE(BM_ObjectShadow, drawn, frame);
BENCHMARK_CAPTURE(BM_ObjectShadow, project, projectFrame);

// Raw frames are 32 x 32 only: a tile cut from the figure's middle.
void BM_RawFormat(benchmark::State& state)
{
    Bitmap tile(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            tile.at(x, y) = frame().at(210 + x, 180 + y);
    for (auto _ : state) {
        const auto record = spritel::encodeRawFrame(tile, "tile");
        benchmark::DoNotOptimize(record.data());
    }
    countPixels(state, tile);
}
BENCHMARK(BM_RawFormat);

void BM_DecodeRowSegmentRecord(benchmark::State& state)
{
    const auto record = spritel::encodeRowSegmentFrame(frame(), {450, 400, {}});
    for (auto _ : state)
        benchmark::DoNotOptimize(spritel::decodeFrameRecord(record));
    countPixels(state, frame());
}
BENCHMARK(BM_DecodeRowSegmentRecord);

void BM_DecodeBlockSegmentRecord(benchmark::State& state)
{
    const auto record = spritel::encodeBlockSegmentFrame(frame(), {}, "creature");
    for (auto _ : state)
        benchmark::DoNotOptimize(spritel::decodeFrameRecord(record));
    countPixels(state, frame());
}
BENCHMARK(BM_DecodeBlockSegmentRecord);

} // namespace
