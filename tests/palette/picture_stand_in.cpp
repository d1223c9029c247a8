// Stands in for core's picture reader while core has none; see CMakeLists.txt.
#include "core/error.h"
#include "core/file_io.h"
#include "core/picture.h"

namespace spritel {

Picture readPicture(const std::filesystem::path& path)
{
    throw Error(displayPath(path) + ": not a picture this build can read");
}

} // namespace spritel
