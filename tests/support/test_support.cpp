/*
 * Gives tests small indexed bitmaps, grey palettes and a temporary folder of their own. Rows of
 * ints are converted to bytes and passed to the vector overload, which builds the bitmap. A
 * TempDir owns its folder until destruction, so paths taken from it must not be used after that.
 */
#include "tests/support/test_support.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace spritel::test {

Bitmap bitmapFromRows(const std::vector<std::vector<std::uint8_t>>& rows)
{
    const auto height = static_cast<std::int32_t>(rows.size());
    const auto width = rows.empty() ? 0 : static_cast<std::int32_t>(rows.front().size());
    Bitmap bitmap(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        // The first row sets the width; checking before the copy keeps a shorter row from being
        // read past its end.
        if (static_cast<std::int32_t>(rows[y].size()) != width)
            throw std::invalid_argument("bitmapFromRows: rows of different lengths");
        for (std::int32_t x = 0; x < width; ++x)
            bitmap.at(x, y) = rows[y][x];
    }
    bitmap.palette = greyPalette();
    return bitmap;
}

Bitmap bitmapFromRows(std::initializer_list<std::initializer_list<int>> rows)
{
    std::vector<std::vector<std::uint8_t>> converted;
    for (const auto& row : rows) {
        std::vector<std::uint8_t> r;
        for (int v : row)
            r.push_back(static_cast<std::uint8_t>(v));
        converted.push_back(std::move(r));
    }
    return bitmapFromRows(converted);
}

Palette greyPalette(int offset)
{
    Palette palette{};
    for (int i = 0; i < 256; ++i) {
        // Clamped before narrowing: with offset 100, entry 200 becomes 255 instead of wrapping to
        // 44.
        const auto v = static_cast<std::uint8_t>(std::clamp(i + offset, 0, 255));
        palette[i] = {v, v, v, 0};
    }
    return palette;
}

TempDir::TempDir()
{
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("spritel-test-" + std::to_string(rd()));
        // False means the name is already taken, so another number is drawn; other failures throw
        // and end the loop.
        if (std::filesystem::create_directory(path_))
            break;
    }
}

TempDir::~TempDir()
{
    // The error_code overload reports failure without throwing, as an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::writeBmp(const std::string& name, const Bitmap& bitmap) const
{
    const auto p = path_ / name;
    writeBitmap(p, bitmap);
    return p;
}

std::vector<std::string> TempDir::fileNames() const
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_))
        names.push_back(e.path().filename().string());
    // Directory iteration has no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace spritel::test
