// DEF files whose records were written otherwise than ours: `inspect` notes what differs, and
// `inspect`, `extract` and `preview` read them as they read ours.
#include "compile/def_container.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "encode/row_segment_format.h"
#include "tests/cli/run_program.h"
#include "tests/decode/other_encoders.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace spritel {
namespace {

class SpritelLenientReading : public testing::Test {
protected:
    void SetUp() override
    {
        // Rows 0 and 2 alike; frame 1 written otherwise, frame 2 as ours.
        box = test::bitmapFromRows({{9, 9, 0, 0, 1, 200}, {0, 0, 5, 5, 0, 0}, {9, 9, 0, 0, 1, 200}});
        std::vector<DefGroupBlock> groups(1);
        groups[0].number = 3;
        groups[0].names = {frameNameField("odd.pcx"), frameNameField("ours.pcx")};
        const Bytes odd = test::encodeRowSegmentsOtherwise(
            box, {.shareIdenticalRows = true, .literalsForAll = true, .trailing = {0, 0}});
        writeFileAtomically(dir / "odd.def",
                            assembleDef(0x42, 6, 3, Palette{}, groups, {odd, encodeRowSegmentFrame(box, {})}, true));
    }

    static FrameNameField frameNameField(const std::string& text)
    {
        FrameNameField name{};
        std::copy(text.begin(), text.end(), name.begin());
        return name;
    }

    test::ProgramRun spritel(const std::vector<std::string>& args) const
    {
        return test::runProgram(SPRITEL_BINARY, args, dir.path());
    }

    test::TempDir dir;
    Bitmap box;
};

TEST_F(SpritelLenientReading, InspectNotesWhatDiffersFromOurs)
{
    const auto run = spritel({"inspect", "odd.def"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string notes = "    note: rows share data\n    note: bytes no row reaches\n"
                              "    note: literal holds low indices\n";
    const auto oddLine = run.out.find("  odd.pcx");
    const auto oursLine = run.out.find("  ours.pcx");
    ASSERT_NE(oddLine, std::string::npos) << run.out;
    ASSERT_NE(oursLine, std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(run.out.find('\n', oddLine) + 1, notes.size()), notes) << run.out;
    EXPECT_EQ(run.out.find("note:", oursLine), std::string::npos) << "our record has no notes\n" << run.out;
}

TEST_F(SpritelLenientReading, InspectJsonHasTheNotesAsAField)
{
    const auto run = spritel({"inspect", "odd.def", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    const auto& frames = json["groups"][0]["frames"];
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]["notes"],
              nlohmann::json({"rows share data", "bytes no row reaches", "literal holds low indices"}));
    EXPECT_EQ(frames[1]["notes"], nlohmann::json::array());
}

TEST_F(SpritelLenientReading, ExtractAndPreviewReadTheFile)
{
    const auto extracted = spritel({"extract", "odd.def", "-o", "parts"});
    ASSERT_EQ(extracted.exitCode, 0) << extracted.err;
    const Bitmap odd = readBitmap(dir / "parts" / "odd.bmp");
    const Bitmap ours = readBitmap(dir / "parts" / "ours.bmp");
    EXPECT_EQ(odd.pixels, ours.pixels) << "both records stand for the same pixels";
    EXPECT_EQ(odd.pixels, box.pixels);

    const auto previewed = spritel({"preview", "odd.def", "--group", "3", "-o", "odd.gif"});
    ASSERT_EQ(previewed.exitCode, 0) << previewed.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "odd.gif"));
}

} // namespace
} // namespace spritel
