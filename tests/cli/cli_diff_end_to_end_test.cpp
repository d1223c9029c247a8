// `spritel diff` on small DEF files that differ in one thing each.
#include "compile/def_container.h"
#include "core/bitmap.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "core/picture.h"
#include "encode/row_segment_format.h"
#include "tests/cli/cli_test_project.h"
#include "tests/cli/run_program.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace spritel {
namespace {

// Two groups: number 0 with two frames, number 5 with one.
struct DefParts {
    std::uint32_t typeCode = 0x42;
    Palette palette{};
    std::vector<std::uint32_t> numbers{0, 5};
    std::vector<std::string> names{"walk1.pcx", "walk2.pcx", "stand.pcx"};
    std::vector<Bitmap> frames;

    DefParts()
    {
        for (int i = 0; i < 3; ++i) {
            Bitmap frame(8, 6, 0);
            // Each frame starts one column further right: frame 0 draws columns 1 to 6, frame 1
            // columns 2 to 6, frame 2 columns 3 to 6. The value is 10 + x + y, so pixel 4, 3 holds
            // 17, and no drawn pixel has the background's 0.
            for (int y = 1; y < 5; ++y)
                for (int x = 1 + i; x < 7; ++x)
                    frame.at(x, y) = static_cast<std::uint8_t>(10 + x + y);
            frames.push_back(frame);
        }
        // The colours stand in the order blue, green, red: the palette case below prints this
        // entry as #0A141E, and setting red to 31 makes it #1F141E.
        palette[10] = {30, 20, 10, 0};
    }
};

// Turns the parts into DEF bytes with a fixed layout: names 0 and 1 go into the first group, name
// 2 into the second. The frame records follow in the same order, so a change to frames[2] is
// reported as group 2, frame 1. A change may edit names, numbers, pixels and colours, but must
// keep three names and two numbers.
Bytes defOf(const DefParts& parts)
{
    std::vector<DefGroupBlock> groups(2);
    auto name = [&](std::size_t i) {
        // The field starts zeroed, so a short name is padded with zeros. The copy checks no
        // length: a name must fit the field.
        FrameNameField field{};
        std::copy(parts.names[i].begin(), parts.names[i].end(), field.begin());
        return field;
    };
    groups[0] = {parts.numbers[0], {name(0), name(1)}};
    groups[1] = {parts.numbers[1], {name(2)}};
    std::vector<Bytes> records;
    for (const auto& frame : parts.frames)
        records.push_back(encodeRowSegmentFrame(frame, {8, 6, {}}));
    return assembleDef(parts.typeCode, 8, 6, parts.palette, groups, records, false);
}

class SpritelDiff : public testing::Test {
protected:
    void SetUp() override { writeFileAtomically(dir / "a.def", defOf(DefParts{})); }

    // b.def: a.def with one change.
    void writeB(const std::function<void(DefParts&)>& change)
    {
        // Starts from fresh parts on each call, so changes from an earlier case do not add up in
        // b.def.
        DefParts parts;
        change(parts);
        writeFileAtomically(dir / "b.def", defOf(parts));
    }

    // Runs in the test's folder, so messages show plain file names. The tests expect exit code 0
    // for same, 1 for different and 2 when the comparison was refused or a file could not be read.
    test::ProgramRun spritel(const std::vector<std::string>& args) const
    {
        return test::runProgram(SPRITEL_BINARY, args, dir.path());
    }

    test::TempDir dir;
};

TEST_F(SpritelDiff, SameFilesSaySameWithExitZero)
{
    // An empty change gives b.def the same content as a.def in a separate file; the second run
    // compares a file with itself.
    writeB([](DefParts&) {});
    const auto run = spritel({"diff", "a.def", "b.def"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "same\n");
    const auto self = spritel({"diff", "a.def", "a.def", "--json"});
    EXPECT_EQ(self.exitCode, 0) << self.err;
    EXPECT_EQ(nlohmann::json::parse(self.out)["same"], true);
}

TEST_F(SpritelDiff, EachDifferenceIsALineWithBothValues)
{
    // Output counts groups and frames from 1, while the arrays count from 0: frames[1] is group 1,
    // frame 2. The single changed pixel lies inside the drawn area, so its box stays the same and
    // gets no line. In the second case the corners 0, 0 and 7, 5 stretch the box to the full 8 x
    // 6.
    const struct {
        const char* name;
        std::function<void(DefParts&)> change;
        std::string out;
    } cases[] = {
        {"one pixel", [](DefParts& p) { p.frames[1].at(4, 3) = 99; },
            "group 1, frame 2: 1 pixel differs, first at 4, 3\n"},
        {"pixels and box", [](DefParts& p) { p.frames[2].at(0, 0) = 12; p.frames[2].at(7, 5) = 13; },
            "group 2, frame 1: box 4 x 5 at 3, 1 / 8 x 6 at 0, 0\ngroup 2, frame 1: 2 pixels differ, first at 0, 0\n"},
        {"palette entry", [](DefParts& p) { p.palette[10].red = 31; },
            "palette: 1 entry differs: 10 #0A141E / #1F141E\n"},
        {"group number", [](DefParts& p) { p.numbers[1] = 6; }, "group 2: number 5 / 6\n"},
        {"frame name", [](DefParts& p) { p.names[0] = "run1.pcx"; },
            "group 1, frame 1: name walk1.pcx / run1.pcx\n"},
        {"type code", [](DefParts& p) { p.typeCode = 0x43; }, "type code: 0x42 / 0x43\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeB(c.change);
        const auto run = spritel({"diff", "a.def", "b.def"});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(run.out, c.out);
        // A difference is a result, not an error, so it goes to standard output and leaves this
        // one empty.
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(SpritelDiff, JsonNamesEveryPartWithNullWhereItIsTheSame)
{
    writeB([](DefParts& p) {
        // Both pixels lie inside the frame's old box, so "box" stays null. The first difference is
        // found row by row: 4, 3 comes before 2, 4 although it is further right.
        p.frames[1].at(4, 3) = 99;
        p.frames[1].at(2, 4) = 98;
        p.palette[200].green = 1;
        p.names[2] = "sit.pcx";
    });
    const auto run = spritel({"diff", "a.def", "b.def", "--json"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["a"], "a.def");
    EXPECT_EQ(json["b"], "b.def");
    EXPECT_EQ(json["same"], false);
    for (const char* key : {"typeCode", "width", "height", "groupCount"})
        EXPECT_TRUE(json[key].is_null()) << key;
    // Lists without a difference are empty arrays, unlike the single values above, which are null.
    EXPECT_EQ(json["groups"], nlohmann::json::array());
    EXPECT_EQ(json["palette"], nlohmann::json::parse(R"([{"index": 200, "a": "#000000", "b": "#000100"}])"));
    ASSERT_EQ(json["frames"].size(), 2u);
    EXPECT_EQ(json["frames"][0], nlohmann::json::parse(R"({"group": 1, "frame": 2, "name": null, "format": null,
        "box": null, "pixels": {"count": 2, "first": {"x": 4, "y": 3}}})"));
    EXPECT_EQ(json["frames"][1]["name"], nlohmann::json::parse(R"({"a": "stand.pcx", "b": "sit.pcx"})"));
    // This frame differs in its name alone: it is still listed, with a pixel count of 0 and no
    // first position.
    EXPECT_EQ(json["frames"][1]["pixels"], nlohmann::json::parse(R"({"count": 0, "first": null})"));
}

TEST_F(SpritelDiff, GroupsAndFramesOnlyOneFileHas)
{
    DefParts parts;
    std::vector<DefGroupBlock> groups(1);
    // The group number is left at 0, as in a.def, so that only the counts differ.
    groups[0].names.resize(1);
    std::copy_n("walk1.pcx", 9, groups[0].names[0].begin());
    writeFileAtomically(dir / "one.def", assembleDef(0x42, 8, 6, parts.palette, groups,
                                                     {encodeRowSegmentFrame(parts.frames[0], {8, 6, {}})}, false));
    const auto run = spritel({"diff", "a.def", "one.def"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The second group shows up only in the group count, and the missing frame only in the frame
    // count. The frame both files hold is equal and gets no line.
    EXPECT_EQ(run.out, "groups: 2 / 1\ngroup 1: 2 / 1 frames\n");
}

TEST_F(SpritelDiff, SheetShowsTheDifferingFramesAndNeverReplacesAnInput)
{
    writeB([](DefParts& p) { p.frames[1].at(4, 3) = 99; });
    const auto run = spritel({"diff", "a.def", "b.def", "--sheet", "changes.png"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The note goes to the error stream, so standard output holds nothing but the differences.
    EXPECT_EQ(run.err, "wrote changes.png\n");
    const auto sheet = std::get<RgbaImage>(readPicture(dir / "changes.png"));
    // One row: the three panels of the frame's 5 x 5 box at 2, 1, with gaps of 4 around them;
    // the changed pixel (4, 3) in red on the third.
    EXPECT_EQ(sheet.width, 3 * 5 + 4 * 4);
    EXPECT_EQ(sheet.height, 5 + 4 + 4);
    // Across: three gaps of 4, two panels of 5 and column 4 - 2 = 2 of the box give 24. Down: one
    // gap of 4 and row 3 - 1 = 2 give 6.
    const auto mark = sheet.at(3 * 4 + 2 * 5 + (4 - 2), 4 + (3 - 1));
    EXPECT_EQ((std::vector<int>{mark[0], mark[1], mark[2]}), (std::vector<int>{255, 0, 0}));

    // The refusal must come before anything is written, so the bytes are compared and not just the
    // exit code.
    const Bytes before = readFile(dir / "b.def");
    const auto refused = spritel({"diff", "a.def", "b.def", "--sheet", "b.def"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("spritel: error: b.def: the difference sheet would replace"), std::string::npos) << refused.err;
    EXPECT_EQ(readFile(dir / "b.def"), before);
}

TEST_F(SpritelDiff, UnreadableFileIsExitTwoWithTheUsualError)
{
    // 100 bytes are too few for the header, so reading fails before any frame is compared.
    test::writeText(dir / "bad.def", std::string(100, '\0'));
    const auto run = spritel({"diff", "a.def", "bad.def"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "spritel: error: bad.def: byte offset 0: file ends inside the DEF header\n");
}

} // namespace
} // namespace spritel
