/*
 * Checks how a DEF's frame names and outline are turned into text and JSON, from values made in
 * memory, so no DEF file is read.
 */
#include "cli/def_report.h"

#include <gtest/gtest.h>

#include <cstring>

namespace spritel::cli {
namespace {

// `size` must not exceed the field; bytes past it stay zero.
FrameNameField field(const char* bytes, std::size_t size)
{
    FrameNameField name{};
    std::memcpy(name.data(), bytes, size);
    return name;
}

TEST(FrameNameText, PrintableBytesAsTheyAreOthersEscaped)
{
    EXPECT_EQ(frameNameText(field("knight01.pcx", 12)), "knight01.pcx"); // no zero byte at all
    EXPECT_EQ(frameNameText(field("\xCD\xCD\xCDogre1.pcx", 12)), "\\xCD\\xCD\\xCDogre1.pcx");
    EXPECT_EQ(frameNameText(field("orc.bmp.pcx\0", 12)), "orc.bmp.pcx");
    // The backslash is doubled so that a real one cannot be mistaken for the start of an escape.
    EXPECT_EQ(frameNameText(field("a\\b\x7F\x01.pcx\0zz", 12)), "a\\\\b\\x7F\\x01.pcx"); // bytes after the zero unread
    EXPECT_EQ(frameNameText(FrameNameField{}), "");
}

TEST(DefReport, EmptyFileShapes)
{
    DefOutline info;
    // The text report prints this in hex, the JSON as decimal 64.
    info.typeCode = 0x40;
    info.fileSize = 784;
    EXPECT_EQ(defReportText(info, "x.def"), "x.def: 784 bytes, type code 0x40, canvas 0 x 0, 0 groups, 0 frame records\n");
    EXPECT_EQ(defReportJson(info, "say \"x\".def"),
              "{\n  \"file\": \"say \\\"x\\\".def\",\n  \"fileSize\": 784,\n  \"typeCode\": 64,\n  \"width\": 0,\n"
              "  \"height\": 0,\n  \"frameRecords\": 0,\n  \"groups\": []\n}\n");
}

} // namespace
} // namespace spritel::cli
