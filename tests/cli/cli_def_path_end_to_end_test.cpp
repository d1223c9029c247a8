// A DefList's own DEF path keeps the DEF file inside the DefList's folder for `build`, `check`
// and `ninja`; -o chooses any place.
#include "core/bitmap.h"
#include "core/file_io.h"
#include "tests/cli/cli_test_project.h"
#include "tests/cli/run_program.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace spritel {
namespace {

// One table row: defPath goes into a project's settings, then build, check and ninja all run on
// that project. An empty reason demands success from all three; any other text must turn up in the
// messages of build and check.
struct DefPathCase {
    const char* what;
    std::string defPath; // settings-block line 3; "OUTSIDE" stands for an absolute path out of the folder
    std::string reason;  // in the message; empty when the path is allowed
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace;
// without it a failing row would print as raw bytes.
void PrintTo(const DefPathCase& c, std::ostream* os) { *os << c.what; }

// mod/knight.h3l with one frame, next to a folder outside it; mod/linked and mod/link.def lead
// outside through symbolic links.
class SpritelDefPath : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "mod/art");
        fs::create_directories(dir / "outside");
        writeBitmap(dir / "mod/art/k1.bmp", test::figure(1));
        std::error_code ec;
        // The error_code overloads report a refusal instead of throwing, so a system without
        // symbolic links still runs the other rows. target.def is never created, which leaves
        // link.def dangling and the outside folder empty.
        fs::create_directory_symlink(dir / "outside", dir / "mod/linked", ec);
        if (!ec)
            fs::create_symlink(dir / "outside/target.def", dir / "mod/link.def", ec);
        linksMade = !ec;
    }

    test::ProgramRun spritel(const std::vector<std::string>& args) const
    {
        return test::runProgram(SPRITEL_BINARY, args, dir.path());
    }

    void writeProject(const std::string& defPath) const
    {
        BuildSettings settings;
        // The temporary folder's path is known only at run time, so the table holds a placeholder
        // that is swapped here.
        settings.defPath = defPath == "OUTSIDE" ? genericPathText(dir / "outside/x.def") : defPath;
        test::writeText(dir / "mod/knight.h3l", test::defListText({"art/k1.bmp"}, settings));
    }

    // Needs the folder from SetUp: is_empty throws when the path does not exist.
    bool anythingOutside() const { return !fs::is_empty(dir / "outside"); }

    test::TempDir dir;
    bool linksMade = false;
};

class SpritelDefPathTable : public SpritelDefPath, public testing::WithParamInterface<DefPathCase> {};

TEST_P(SpritelDefPathTable, BuildCheckAndNinjaKeepTheDefInTheProjectFolder)
{
    const DefPathCase& c = GetParam();
    // Goes by the prefix, so every row whose path begins with "link" is skipped when the links
    // could not be made.
    if (c.defPath.starts_with("link") && !linksMade)
        GTEST_SKIP() << "symbolic links cannot be made here";
    writeProject(c.defPath);

    // All three run before the first expectation, so the look into the outside folder covers each
    // of them.
    const auto build = spritel({"build", "mod/knight.h3l", "-q"});
    const auto check = spritel({"check", "mod/knight.h3l"});
    const auto ninja = spritel({"ninja", "mod", "-o", "build.ninja", "-q"});

    if (c.reason.empty()) {
        EXPECT_EQ(build.exitCode, 0) << build.err;
        EXPECT_EQ(check.exitCode, 0) << check.out;
        EXPECT_EQ(ninja.exitCode, 0) << ninja.err;
        EXPECT_FALSE(anythingOutside());
        return;
    }
    // Stops at the opening quote, so the same text fits every refused path.
    const std::string line = "mod/knight.h3l: line 3: DEF path '";
    EXPECT_EQ(build.exitCode, 1);
    EXPECT_NE(build.err.find(line), std::string::npos) << build.err;
    EXPECT_NE(build.err.find(c.reason), std::string::npos) << build.err;
    EXPECT_NE(build.err.find("with -o FILE"), std::string::npos) << build.err;
    EXPECT_FALSE(anythingOutside());

    EXPECT_EQ(check.exitCode, 1);
    // check reports on standard output, where build uses standard error.
    EXPECT_NE(check.out.find("spritel: error: " + line), std::string::npos) << check.out;
    EXPECT_NE(check.out.find(c.reason), std::string::npos) << check.out;

    // ninja names the project as it found it, with the system's separator.
    const std::string foundLine = fs::path("mod/knight.h3l").make_preferred().string() + ": line 3: DEF path '";
    EXPECT_EQ(ninja.exitCode, 1);
    EXPECT_NE(ninja.err.find(foundLine), std::string::npos) << ninja.err;
    EXPECT_FALSE(fs::exists(dir / "build.ninja"));
}

// The last argument turns what into the test's name, so it must be unique and hold only letters,
// digits or underscores. "art/../knight.def" goes down one and up one, ending in mod;
// "art/../../outside/x.def" goes up once more and leaves it.
INSTANTIATE_TEST_SUITE_P(
    Table, SpritelDefPathTable,
    testing::Values(DefPathCase{"Beside", "knight.def", ""},
                    DefPathCase{"InASubfolder", "art/knight.def", ""},
                    DefPathCase{"DownAndBackUp", "art/../knight.def", ""},
                    DefPathCase{"Absolute", "OUTSIDE", "is absolute"},
                    DefPathCase{"TheFolderItself", "./", "names the project's folder itself"},
                    DefPathCase{"Climbing", "../outside/x.def", "climbs above the project's folder"},
                    DefPathCase{"ClimbingLater", "art/../../outside/x.def", "climbs above the project's folder"},
                    DefPathCase{"ThroughALinkedFolder", "linked/x.def", "through a symbolic link"},
                    DefPathCase{"ThroughALinkStandingThere", "link.def", "through a symbolic link"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SpritelDefPath, OutputOnTheCommandLineGoesAnywhere)
{
    // The table expects this same path to be refused, so success here shows that -o takes its
    // place.
    writeProject("../outside/x.def");
    const auto build = spritel({"build", "mod/knight.h3l", "-o", "outside/chosen.def", "-q"});
    EXPECT_EQ(build.exitCode, 0) << build.err;
    EXPECT_TRUE(fs::exists(dir / "outside/chosen.def"));
    EXPECT_EQ(spritel({"check", "mod/knight.h3l", "-o", "outside/chosen.def"}).exitCode, 0);
}

} // namespace
} // namespace spritel
