#include "preprocess/creature_shadow.h"

#include "core/byte_words.h"
#include "preprocess/walk_rows.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace spritel {

namespace {

constexpr std::uint8_t kShadow = 4;
constexpr std::uint8_t kBorder = 5;

// Projects the figure straight down onto a flattened band: the anchor row and the next rows of
// the lead-in map onto themselves, then the shadow row moves up only after every third row.
void castShadow(WalkRows& rows)
{
    const std::uint64_t stride = rows.stride();
    const std::uint32_t walkWidth = rows.walkWidth();
    // Both counters are 16 bits wide, wrap included, as in every shadow drawn so far.
    std::uint16_t shadowRow = 0;
    std::uint16_t leadIn = 0;

    for (std::uint32_t u = 1; u <= rows.walkHeight(); ++u) {
        // The row that anchors the shadow maps onto itself, as does every row while the shadow
        // row is its own: its targets are its sources, which are not 0, so nothing changes.
        if (shadowRow == 0 && rows.walkSeesPixels(u)) {
            shadowRow = static_cast<std::uint16_t>(u);
        } else if (shadowRow != 0 && shadowRow != u && rows.held(u)) {
            if (rows.walkedEnd() > 2 && rows.held(shadowRow))
                shadeUnder(rows.row(u) + 2, rows.row(shadowRow) + 2, rows.walkedEnd() - 2, kShadow);
            if (rows.visitsExtraByte() && rows.get(u * stride + walkWidth) != 0) {
                const std::uint64_t target = shadowRow * stride + walkWidth;
                if (rows.get(target) == 0)
                    rows.set(target, kShadow);
            }
        }
        if (shadowRow != 0 && leadIn < 4) {
            ++shadowRow;
            ++leadIn;
        }
        // Sees the counter as just updated: where the lead-in ends, the row can advance twice.
        if (shadowRow != 0 && u % 3 == 0 && leadIn > 3)
            ++shadowRow;
    }
}

bool isBorderSource(std::uint8_t index) { return index != 0 && index != kShadow && index != kBorder; }

void markBorder(WalkRows& rows, std::uint64_t position)
{
    if (rows.get(position) < kBorder)
        rows.set(position, kBorder);
}

// Bytes of `target` below index 5 where `flags` has its top bit set become 5.
std::uint64_t markedWord(std::uint64_t target, std::uint64_t flags)
{
    const std::uint64_t hit = words::spread(flags & ~words::atLeast(target, kBorder) & words::kHighs);
    return (target & ~hit) | (hit & words::broadcast(kBorder));
}

// Marks every byte of target[from, to) whose column in `sources` is flagged.
void markAlong(std::uint8_t* target, const std::uint8_t* sources, std::size_t from, std::size_t to)
{
    std::size_t c = from;
    for (; to - c >= words::kSize; c += words::kSize) {
        if (const std::uint64_t flags = words::load(sources + c))
            words::store(target + c, markedWord(words::load(target + c), flags));
    }
    for (; c < to; ++c) {
        if (sources[c] != 0 && target[c] < kBorder)
            target[c] = kBorder;
    }
}

// One-pixel border around every figure pixel (any index but 0, 4 and 5): its four direct
// neighbours below index 5 become 5. Border pixels never act as sources, so it stays one wide.
//
// A row is taken in two steps. First, which walked columns act as sources: each one does by its
// index, except that a pixel of index 1..3 right of a source has just been marked 5 when the
// walk reaches it, so runs of those indices alternate. Then the marks: left and right neighbours
// in the row, the rows below and above. The byte after the walked columns is visited on its own.
void drawBorder(WalkRows& rows)
{
    const std::uint64_t stride = rows.stride();
    const std::size_t end = rows.walkedEnd();
    // Flags (0x80) by column; columns 0, 1 and from `end` on stay 0.
    std::vector<std::uint8_t> sources(end + words::kSize + 1, 0);

    for (std::uint32_t u = 1; u < rows.walkHeight(); ++u) {
        std::uint8_t* row = rows.row(u);
        std::size_t first = end;
        std::size_t last = 0;
        std::size_t c = 2;
        auto flagOne = [&](std::size_t column) {
            const std::uint8_t index = row[column];
            const bool source = index >= 6 || (index != 0 && index < kShadow && sources[column - 1] == 0);
            sources[column] = source ? 0x80 : 0;
            if (source) {
                first = std::min(first, column);
                last = column;
            }
        };
        for (; end - c >= words::kSize; c += words::kSize) {
            const std::uint64_t pixels = words::load(row + c);
            if (pixels == 0) {
                words::store(sources.data() + c, 0);
                continue;
            }
            const std::uint64_t strong = words::atLeast(pixels, 6);
            const std::uint64_t weak = words::nonZero(pixels) & ~words::atLeast(pixels, kShadow);
            if (weak == 0) {
                words::store(sources.data() + c, strong);
                if (strong != 0) {
                    first = std::min(first, c + static_cast<std::size_t>(words::firstLane(strong)));
                    last = c + static_cast<std::size_t>(words::lastLane(strong));
                }
            } else {
                for (std::size_t k = c; k < c + words::kSize; ++k)
                    flagOne(k);
            }
        }
        for (; c < end; ++c)
            flagOne(c);

        if (first <= last) {
            // In the row: a byte is marked from a source on either side.
            const std::size_t markEnd = std::min(last + 2, end);
            std::size_t x = first - 1;
            for (; markEnd - x >= words::kSize; x += words::kSize) {
                const std::uint64_t flags = words::load(sources.data() + x - 1) | words::load(sources.data() + x + 1);
                words::store(row + x, markedWord(words::load(row + x), flags));
            }
            for (; x < markEnd; ++x) {
                if ((sources[x - 1] | sources[x + 1]) != 0 && row[x] < kBorder)
                    row[x] = kBorder;
            }
            if (sources[end - 1] != 0)
                markBorder(rows, u * stride + end); // past the walked columns: padding, the next row or an unwalked pixel
            markAlong(rows.row(u - 1), sources.data(), first, last + 1);
            if (rows.held(u + 1))
                markAlong(rows.row(u + 1), sources.data(), first, last + 1);
        }

        if (rows.visitsExtraByte()) {
            const std::uint64_t p = u * stride + rows.walkWidth();
            if (isBorderSource(rows.get(p))) {
                markBorder(rows, p - 1);
                markBorder(rows, p + 1);
                markBorder(rows, p - stride);
                markBorder(rows, p + stride);
            }
        }
    }
}

} // namespace

void drawCreatureShadowAndBorder(Bitmap& bitmap, bool shadow, bool border)
{
    if (!shadow && !border)
        return;
    WalkRows rows(bitmap);
    if (shadow)
        castShadow(rows);
    if (border)
        drawBorder(rows);
}

} // namespace spritel
