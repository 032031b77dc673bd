// The checker as an author runs it (`./tolq check [assets folder]`): exit 0 and one summary line
// for sound content, exit 1 with one line per problem starting with the file, exit 2 for a bad
// command line or a folder without resources; --graphs DIR draws every state machine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// The exit code stays -1 when the checker didn't end by itself, for example when a signal stopped
// it, so it can't be mistaken for one of the checker's codes 0, 1 and 2.
struct CheckRun {
    int exitCode = -1;
    std::string output;
};

// Runs the checker through the shell and waits for it. The arguments go into the command as they
// are, so callers put paths in single quotes to keep one with spaces whole.
CheckRun RunCheck(const std::string& args) {
    const fs::path out =
        fs::temp_directory_path() / ("tolq-check-out-" + std::to_string(::getpid()));
    // The order of the redirections matters: 2>&1 comes after the file, so errors go into the same
    // file as normal output.
    const std::string cmd =
        std::string(TOLQ_CHECK_EXE) + " " + args + " > '" + out.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(out);
    // system() returns a wait status, not the exit code, so the code has to be taken out of it,
    // and that is valid only after a normal exit.
    CheckRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                 std::string(std::istreambuf_iterator<char>(in), {})};
    fs::remove(out);
    return run;
}

// Removes the folder a test worked in, even when an ASSERT ended the test early. An empty copy_
// means that the test made none.
class CheckCommand : public ::testing::Test {
protected:
    void TearDown() override {
        if (!copy_.empty()) fs::remove_all(copy_);
    }
    fs::path Copy() {
        copy_ = fs::temp_directory_path() / ("tolq-check-cmd-" + std::to_string(::getpid()));
        // fs::copy with these options throws on a file that already exists, so leftovers have to
        // go first.
        fs::remove_all(copy_);
        fs::copy(TOLQ_SOURCE_ASSETS, copy_, fs::copy_options::recursive);
        return copy_;
    }
    fs::path copy_;
};

TEST_F(CheckCommand, SoundContentExitsZeroWithOneSummaryLine) {
    const auto run = RunCheck("--assets '" + std::string(TOLQ_SOURCE_ASSETS) + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("files checked, all load\n"), std::string::npos) << run.output;
}

TEST_F(CheckCommand, BrokenContentExitsOneWithALineNamingEachFile) {
    const fs::path assets = Copy();
    std::ofstream(assets / "Resources/Configs/TipCfg.json") << "[{,}]";
    std::ofstream(assets / "Resources/EXConfig.asset.json") << "{";
    const auto run = RunCheck("--assets '" + assets.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The first two texts begin with a line break, so they match only at the start of a line. The
    // output gets one in front as well, so that its very first line can match too.
    for (const char* line :
         {"\nConfigs/TipCfg.json: Configs/TipCfg: broken JSON at line 1, column 3",
          "\nEXConfig.asset.json: ", "problem(s)\n"})
        EXPECT_NE(("\n" + run.output).find(line), std::string::npos) << line << "\n" << run.output;
}

// Graphs help most when a machine is broken, so they are drawn whatever the check finds: a
// .dot per machine, and an .svg beside it where Graphviz's dot is on the PATH.
TEST_F(CheckCommand, GraphsDrawEveryMachineAsDotAndSvgWhereGraphvizIsThere) {
    // Uses the authoring folder of the test sources in place of the shipped assets. Setting copy_
    // has TearDown() delete it, graphs included.
    copy_ = fs::temp_directory_path() / ("tolq-check-graphs-" + std::to_string(::getpid()));
    const fs::path assets = copy_;
    fs::remove_all(assets);
    fs::create_directories(assets);
    fs::copy(fs::path(TOLQ_SOURCE_TESTS) / "tools/check/authoring", assets / "Resources",
             fs::copy_options::recursive);
    const fs::path out = assets / "graphs";
    const auto run = RunCheck("--assets '" + assets.string() + "' --graphs '" + out.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << "the authoring mistakes are still reported\n" << run.output;
    bool dot = false;
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Looks through PATH for an executable dot, one entry at a time. For "/bin:/usr/bin" (13
    // characters) the first entry is 0 to 4, the next starts at 5 and ends at 13, and at = 14 ends
    // the loop. The <= lets an empty last entry be tried as well; it gives the plain path dot in
    // the working directory.
    for (std::size_t at = 0; at <= path.size() && !dot;) {
        const std::size_t end = std::min(path.find(':', at), path.size());
        dot = ::access((fs::path(path.substr(at, end - at)) / "dot").c_str(), X_OK) == 0;
        at = end + 1;
    }
    // Without Graphviz the expected text stops before the closing bracket, so whatever the checker
    // adds after ".dot only" is accepted.
    const std::string summary = "tolq-check: 2 state machine graph(s) in " + out.string() +
                                (dot ? " (.dot and .svg)" : " (.dot only");
    EXPECT_NE(run.output.find(summary), std::string::npos) << run.output;
    // The file names come from where the machine lives: Fsm/Loop.fsm.json gives Fsm_Loop, and a
    // machine in a scene adds its object and its own name.
    for (const char* name : {"Fsm_Loop", "Scenes_Room.Door.DoorFsm"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_regular_file(out / (std::string(name) + ".dot")));
        // Checked both ways: the picture must be there when dot was found and must not be there
        // when it wasn't.
        EXPECT_EQ(fs::exists(out / (std::string(name) + ".svg")), dot);
        if (dot) {
            std::ifstream in(out / (std::string(name) + ".svg"));
            const std::string svg(std::istreambuf_iterator<char>(in), {});
            EXPECT_NE(svg.find("<svg"), std::string::npos);
        }
    }
}

TEST_F(CheckCommand, ABadCommandLineOrAFolderWithoutResourcesExitsTwo) {
    // The folder exists but is empty, so the run gets past the path and fails on the Resources
    // folder inside it.
    const fs::path empty =
        fs::temp_directory_path() / ("tolq-check-empty-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    const struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"--nope", "usage: tolq-check [--assets DIR] [--graphs DIR]"},
        {"--graphs", "usage: tolq-check"},
        {"--assets '" + empty.string() + "'", empty.string() + " has no Resources folder"},
    };
    // An unknown option, an option without its value and a folder without resources share exit
    // code 2; the text tells them apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto run = RunCheck(c.args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    fs::remove_all(empty);
}

}  // namespace
