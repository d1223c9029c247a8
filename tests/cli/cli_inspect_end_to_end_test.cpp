// `spritel inspect` on DEF files that the program built, whole and cut short.
#include "core/bitmap.h"
#include "core/file_io.h"
#include "core/frame_list.h"
#include "tests/cli/cli_test_project.h"
#include "tests/cli/run_program.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace spritel {
namespace {

const std::string S = kSeparatorText;

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const auto end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// good.def: two groups; "ogre1.bmp" has a 9-character name, so its frame name starts with
// three 0xCD bytes.
class SpritelInspect : public testing::Test {
protected:
    void SetUp() override
    {
        writeBitmap(dir / "ogre1.bmp", test::figure(0));
        writeBitmap(dir / "knight01.bmp", test::figure(1));
        test::writeText(dir / "proj.h3l", test::defListText({"ogre1.bmp", "knight01.bmp", S, "ogre1.bmp", S},
                                                            std::nullopt, {0, 7}));
        const auto built = spritel({"build", "proj.h3l", "-o", "good.def", "--creature-type", "14", "-q"});
        ASSERT_EQ(built.exitCode, 0) << built.err;
        good = readFile(dir / "good.def");
    }

    test::ProgramRun spritel(const std::vector<std::string>& args) const
    {
        return test::runProgram(SPRITEL_BINARY, args, dir.path());
    }

    test::TempDir dir;
    Bytes good;
};

TEST_F(SpritelInspect, ShowsHeaderGroupsAndFrames)
{
    const auto run = spritel({"inspect", "good.def"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 6u) << run.out;
    EXPECT_EQ(out[0], "good.def: " + std::to_string(good.size())
                          + " bytes, type code 0x47, canvas 12 x 10, 2 groups, 3 frame records");
    EXPECT_EQ(out[1], "group 0 (position 1): 2 frames");
    EXPECT_TRUE(out[2].starts_with("  \\xCD\\xCD\\xCDogre1.pcx")) << out[2];
    EXPECT_NE(out[2].find("offset 867 "), std::string::npos) << out[2]; // 784 + 16 x 2 + 17 x 3
    EXPECT_NE(out[2].find("format 1  full 12 x 10  box "), std::string::npos) << out[2];
    EXPECT_TRUE(out[3].starts_with("  knight01.pcx")) << out[3];
    EXPECT_EQ(out[4], "group 7 (position 2): 1 frame");
}

TEST_F(SpritelInspect, JsonHoldsTheSameFacts)
{
    const auto run = spritel({"inspect", "good.def", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& part : std::vector<std::string>{"\"file\": \"good.def\"", "\"fileSize\": " + std::to_string(good.size()),
                                   "\"typeCode\": 71", "\"width\": 12", "\"frameRecords\": 3", "\"number\": 7",
                                   "{\"name\": \"\\u00cd\\u00cd\\u00cdogre1.pcx\", \"offset\": 867, \"format\": 1"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    EXPECT_TRUE(run.out.starts_with("{\n") && run.out.ends_with("}\n")) << run.out;
}

struct CutCase {
    std::size_t keep; // bytes kept; 0: all but the last one
    const char* fault;
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    if (c.keep)
        *os << "keep " << c.keep << " bytes";
    else
        *os << "last byte cut";
}

class SpritelInspectCutShort : public SpritelInspect, public testing::WithParamInterface<CutCase> {};

TEST_P(SpritelInspectCutShort, NamesTheFirstFaultAndItsOffset)
{
    const std::size_t keep = GetParam().keep ? GetParam().keep : good.size() - 1;
    test::writeText(dir / "cut.def", std::string(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep)));

    const auto run = spritel({"inspect", "cut.def"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("spritel: error: cut.def: byte offset ")) << run.err;
    EXPECT_NE(run.err.find(GetParam().fault), std::string::npos) << run.err;
    EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Cuts, SpritelInspectCutShort,
                         testing::Values(CutCase{100, "byte offset 0: file ends inside the DEF header"},
                                         CutCase{790, "group"},
                                         CutCase{0, "cut short"}));

TEST_F(SpritelInspect, MissingFileIsAnError)
{
    const auto run = spritel({"inspect", "none.def"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.starts_with("spritel: error: none.def: cannot open file")) << run.err;
}

} // namespace
} // namespace spritel
