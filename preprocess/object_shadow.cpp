#include "preprocess/object_shadow.h"

#include "core/byte_words.h"
#include "preprocess/walk_rows.h"

#include <algorithm>
#include <cstdint>

namespace spritel {

namespace {

constexpr std::uint8_t kShadow = 4;

// Row u's walk with the shadow row and shift as they stand. Bytes w at or past the shift land in
// the shadow row itself and go a word at a time; those left of it land at the end of a row below
// (its padding included) and go one by one, as does the byte after the walked columns.
void castRow(WalkRows& rows, std::uint32_t u, std::uint16_t shadowRow, std::uint16_t shift)
{
    const std::uint64_t stride = rows.stride();
    const std::uint64_t rowStart = shadowRow * stride;
    auto visit = [&](std::uint64_t w) {
        if (rows.get(u * stride + w) == 0)
            return;
        if (rowStart + w < shift)
            return; // cannot happen (shadowRow >= 1, stride >= 4, shift <= u / 3); kept safe
        const std::uint64_t target = rowStart + w - shift;
        if (rows.get(target) == 0)
            rows.set(target, kShadow);
    };

    const std::uint32_t end = rows.walkedEnd();
    const std::uint32_t wordsFrom = std::clamp<std::uint32_t>(shift, 2, end);
    const std::uint8_t* source = rows.row(u);
    for (std::uint32_t w = 2; w < wordsFrom; ++w) {
        w += static_cast<std::uint32_t>(words::countEqual(source + w, wordsFrom - w, 0));
        if (w < wordsFrom)
            visit(w);
    }
    if (end > wordsFrom && rows.held(shadowRow))
        shadeUnder(rows.row(u) + wordsFrom, rows.row(shadowRow) + (wordsFrom - shift), end - wordsFrom, kShadow);
    if (rows.visitsExtraByte())
        visit(rows.walkWidth());
}

} // namespace

// Projects the object onto a band two thirds as tall that leans left by one column every three
// rows. The shift counts from stored row 1, not from the anchor, so objects standing high in the
// picture get their whole shadow moved left: existing map objects look like that.
void castObjectShadow(Bitmap& bitmap)
{
    WalkRows rows(bitmap);
    // 16-bit counters, wrap included, as in every shadow drawn so far.
    std::uint16_t shadowRow = 0;
    std::uint16_t leadIn = 0;
    std::uint16_t shift = 0; // u div 2 - u div 6 during row u

    for (std::uint32_t u = 1; u <= rows.walkHeight(); ++u) {
        if (u % 2 == 0)
            ++shift;
        if (u % 6 == 0)
            --shift;

        // The walk anchors the shadow at the row's first byte that is not 0; the bytes before
        // it cast nothing, so the whole row may be cast with the new shadow row.
        if (shadowRow == 0 && rows.walkSeesPixels(u))
            shadowRow = static_cast<std::uint16_t>(u);
        if (shadowRow != 0 && rows.held(u))
            castRow(rows, u, shadowRow, shift);

        if (shadowRow != 0 && leadIn < 4) {
            ++shadowRow;
            ++leadIn;
        }
        // Both tests see the counter as just updated: where the lead-in ends, the row can
        // advance twice. Afterwards it advances on even rows and odd multiples of 3.
        if (shadowRow != 0 && u % 2 == 0 && leadIn > 3)
            ++shadowRow;
        if (shadowRow != 0 && u % 3 == 0 && leadIn > 3 && u % 2 == 1)
            ++shadowRow;
    }
}

} // namespace spritel
