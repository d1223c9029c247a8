#pragma once

#include "core/bitmap.h"
#include "core/file_io.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace spritel::test {

// A bitmap from rows of indices, top row first; every row must have the same length.
Bitmap bitmapFromRows(std::initializer_list<std::initializer_list<int>> rows);
Bitmap bitmapFromRows(const std::vector<std::vector<std::uint8_t>>& rows);

// A palette whose entry i is (i, i, i, 0), or shifted by `offset` in each colour byte.
Palette greyPalette(int offset = 0);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // A name in the folder: text is UTF-8 (as the system's narrow code page may not be).
    template <typename Name>
    std::filesystem::path operator/(const Name& name) const
    {
        if constexpr (std::is_convertible_v<const Name&, std::string_view>)
            return path_ / pathFromText(std::string(std::string_view(name)));
        else
            return path_ / name;
    }
    // Writes `bitmap` as an 8-bit BMP named `name` and returns its path.
    std::filesystem::path writeBmp(const std::string& name, const Bitmap& bitmap) const;
    // Names of the files in the folder, sorted.
    std::vector<std::string> fileNames() const;
private:
    std::filesystem::path path_;
};

} // namespace spritel::test
