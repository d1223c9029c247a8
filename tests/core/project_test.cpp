#include "core/project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace spritel {
namespace {

// Added frames are named from the DefList's folder once the project has one.
TEST(FrameEntryTextTest, NamesFramesFromTheDefListsFolder)
{
    struct Case {
        const char* folder;
        const char* file;
        const char* added;
        const char* entry;
    };
    const Case cases[] = {
        {"/work/proj", "/work/proj/a.h3l", "/work/proj/frames/x.bmp", "frames/x.bmp"},
        {"/work/proj", "/work/proj/a.h3l", "/work/proj/x.bmp", "x.bmp"},
        {"/work/proj", "/work/proj/a.h3l", "/work/shared/x.bmp", "../shared/x.bmp"},
        {"/work/proj", "/work/proj/a.h3l", "/work/proj/./sub/../x.bmp", "x.bmp"},
        // No DefList yet: the path stays as the user gave it.
        {"", "", "/work/proj/frames/x.bmp", "/work/proj/frames/x.bmp"},
        {"", "", "frames/x.bmp", "frames/x.bmp"},
    };
    for (const Case& c : cases) {
        Project project;
        project.folder = c.folder;
        project.file = c.file;
        EXPECT_EQ(frameEntryText(project, c.added), c.entry) << c.added;
    }
}

// The entry names the added file from the folder, so resolving it gives the file back.
TEST(FrameEntryTextTest, ResolvesToTheAddedFile)
{
    Project project;
    project.folder = "/data/projects/one";
    project.file = "/data/projects/one/p.h3l";
    const std::filesystem::path added = "/data/pictures/frame 1.bmp";
    EXPECT_EQ(project.resolve(frameEntryText(project, added)).lexically_normal(), added);
}

} // namespace
} // namespace spritel
