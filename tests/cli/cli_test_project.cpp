/*
 * Makes the pictures and DefList texts that the command-line tests work on, fixed by their
 * arguments so that a test can make the same input again.
 */
#include "tests/cli/cli_test_project.h"

#include "core/file_io.h"
#include "core/frame_list.h"
#include "deflist/deflist.h"
#include "tests/support/test_support.h"

#include <fstream>

namespace spritel::test {

Bitmap figure(int seed, int paletteShift)
{
    Bitmap picture(12, 10, 0);
    picture.palette = greyPalette(paletteShift);
    // Seed 1 fills columns 4 to 9 and rows 3 to 8; from seed 0 up the last column is at most 10,
    // inside the canvas.
    for (int y = 2 + seed % 3; y < 9; ++y)
        for (int x = 3 + seed % 2; x < 9 + seed % 3; ++x)
            picture.at(x, y) = static_cast<std::uint8_t>(8 + (x + y + seed) % 40);
    return picture;
}

std::string defListText(const std::vector<std::string>& entries, const std::optional<BuildSettings>& settings,
                        const std::vector<std::uint8_t>& numbers)
{
    FrameList list;
    list.setEntries(entries);
    for (std::size_t k = 0; k < numbers.size(); ++k)
        list.setGroupNumber(k, numbers[k]);
    std::string text = formatDefList(list, settings.value_or(BuildSettings{}));
    if (!settings) // drop the 15 settings lines
        for (int line = 0; line < 15; ++line)
            text.erase(0, text.find("\r\n") + 2);
    return text;
}

void writeText(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode keeps the CRLF line ends as given, on Windows too.
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::filesystem::path& path)
{
    const Bytes data = readFile(path);
    return std::string(data.begin(), data.end());
}

} // namespace spritel::test
