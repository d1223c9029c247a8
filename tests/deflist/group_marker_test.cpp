#include "deflist/group_marker.h"

#include <gtest/gtest.h>

namespace spritel {
namespace {

// Test names show the line, with "\\" as "/" and control bytes as "?".
std::string shownLine(std::string line)
{
    for (char& c : line)
        c = c == '\\' ? '/' : static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return line;
}

struct MarkerCase {
    const char* line;
    const char* path;
    int number; // -1: no number (old form)
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << shownLine(c.line); }

class GroupMarkerReads : public testing::TestWithParam<MarkerCase> {};

TEST_P(GroupMarkerReads, PathAndNumber)
{
    const auto& c = GetParam();
    const auto reading = readGroupMarker(c.line);
    ASSERT_EQ(reading.fault, "") << c.line;
    EXPECT_EQ(reading.marker.path, c.path) << c.line;
    if (c.number < 0)
        EXPECT_FALSE(reading.marker.number.has_value()) << c.line;
    else
        EXPECT_EQ(reading.marker.number, std::optional<std::uint8_t>(c.number)) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, GroupMarkerReads,
    testing::Values(
        // What a save writes: two blanks, one or two digits.
        MarkerCase{"C:\\art\\walk2.bmp  0+", "C:\\art\\walk2.bmp", 0},
        MarkerCase{"C:\\art\\stand1.bmp  12+", "C:\\art\\stand1.bmp", 12},
        // A "p" and a digit before ".bmp": the path's own "p" is not taken for the marker's.
        MarkerCase{"C:\\art\\step1.bmp  3+", "C:\\art\\step1.bmp", 3},
        MarkerCase{"art/step1.bmp  45+", "art/step1.bmp", 45},
        // ".BMP" files keep their name in a saved list
        MarkerCase{"art/STEP1.BMP  4+", "art/STEP1.BMP", 4},
        MarkerCase{"art/STEP1.BMP  45+", "art/STEP1.BMP", 45},
        MarkerCase{"art/STEP1.BMP 123+", "art/STEP1.BMP", 123},
        MarkerCase{"art/STEP1.BMP+", "art/STEP1.BMP", -1},
        // PNG frames carry markers like bmp ones
        MarkerCase{"art/walk.png  3+", "art/walk.png", 3},
        MarkerCase{"art/walk.PNG  45+", "art/walk.PNG", 45},
        MarkerCase{"art/walk.png 200+", "art/walk.png", 200},
        MarkerCase{"art/walk.png+", "art/walk.png", -1},
        // Old form: no number, the table is not touched.
        MarkerCase{"C:\\art\\walk2.bmp+", "C:\\art\\walk2.bmp", -1},
        MarkerCase{"p+", "p", -1},
        // Three digits after one blank fit the four-character rule.
        MarkerCase{"a.bmp 255+", "a.bmp", 255},
        // With four characters between the "p" and the "+", the first is passed over.
        MarkerCase{"a.bmpx 12+", "a.bmp", 12},
        // Beyond the saved form: one blank, three digits after two blanks, a sign.
        MarkerCase{"a.bmp 5+", "a.bmp", 5},
        MarkerCase{"a.bmp  123+", "a.bmp", 123},
        MarkerCase{"a.bmp     007+", "a.bmp", 7},
        MarkerCase{"a.bmp  +4+", "a.bmp", 4},
        // Short lines follow the same rules.
        MarkerCase{"p 1+", "p", 1},
        // Frames inside files, as a save writes them.
        MarkerCase{"hero.aseprite#12  5+", "hero.aseprite#12", 5},
        MarkerCase{"art/sheet.png#0,32,16,16  123+", "art/sheet.png#0,32,16,16", 123},
        MarkerCase{"my#art/hero.ase#3 7+", "my#art/hero.ase#3", 7},
        // The line a save writes for a separator with no frame before it.
        MarkerCase{"  0+", "", 0},
        MarkerCase{" 200+", "", 200}));

struct FaultCase {
    const char* line;
    const char* fault; // a part of the message
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << shownLine(c.line); }

class GroupMarkerFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(GroupMarkerFaults, NameWhatIsWrong)
{
    const auto& c = GetParam();
    const auto reading = readGroupMarker(c.line);
    EXPECT_NE(reading.fault.find(c.fault), std::string::npos) << c.line << " -> " << reading.fault;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, GroupMarkerFaults,
    testing::Values(
        FaultCase{"a.bmp  x+", "'x' is not a valid integer value"},
        FaultCase{"a.bmpx12+", "'x12' is not a valid integer value"},
        FaultCase{"a.bmp 5x+", "'5x' is not a valid integer value"},
        FaultCase{"a.bmp   +", "'' is not a valid integer value"},
        FaultCase{"a.bmp  256+", "group number 256 is outside 0..255"},
        FaultCase{"a.bmp  -1+", "group number -1 is outside 0..255"},
        FaultCase{"a.bmp  1000+", "group number 1000 is outside 0..255"},
        FaultCase{"walking  3+", "is no group marker"}, // a "g" ends a frame path only in "png"
        FaultCase{"a.bmp 99999999999+", "'99999999999' is not a valid integer value"},
        FaultCase{"walk.gif  0+", "'walk.gif  0+' ends in \"+\" but is no group marker"},
        FaultCase{"a.bmp\t1+", "is no group marker"},
        FaultCase{"5+", "is no group marker"},
        FaultCase{"+", "is no group marker"}));

} // namespace
} // namespace spritel
