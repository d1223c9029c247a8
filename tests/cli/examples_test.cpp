// The bundled example projects: the checked-in files are what the generator makes, and the
// command builds them from any folder.
#include "decode/def_reader.h"
#include "core/file_io.h"
#include "tests/cli/run_program.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace spritel {
namespace {

const fs::path kExamples = fs::path(SPRITEL_SOURCE_DIR) / "examples";

TEST(BundledExamples, CheckedInFilesAreWhatTheGeneratorWrites)
{
    test::TempDir out;
    ASSERT_EQ(test::runProgram(SPRITEL_EXAMPLE_GEN, {out.path().string()}, out.path()).exitCode, 0);

    std::size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
        if (!entry.is_regular_file())
            continue;
        const auto relative = fs::relative(entry.path(), out.path());
        ASSERT_TRUE(fs::exists(kExamples / relative)) << relative << " is not checked in";
        EXPECT_EQ(readFile(kExamples / relative), readFile(entry.path())) << relative << " differs: regenerate";
        ++compared;
    }
    EXPECT_GT(compared, 0u);
}

TEST(BundledExamples, CreatureBuildsFromAnotherFolder)
{
    test::TempDir out;
    const auto run = test::runProgram(
        SPRITEL_BINARY, {"build", (kExamples / "creature" / "creature.h3l").string(), "-o", "creature.def"}, out.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const auto info = parseDef(readFile(out / "creature.def"));
    std::vector<std::uint32_t> numbers;
    for (const auto& group : info.groups)
        numbers.push_back(group.number);
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{0, 2, 3, 5, 12}));
    EXPECT_EQ(info.typeCode, 0x42u);
}

} // namespace
} // namespace spritel
