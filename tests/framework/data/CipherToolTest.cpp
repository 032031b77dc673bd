// The cipher tool as a developer runs it: reading a save, round trips, and refusing bad input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/Platform.h"
#include "framework/data/TQSaveData.h"

#ifdef TOLQ_CIPHER_TOOL

namespace fs = std::filesystem;

namespace {

// Runs the built cipher tool as a separate process through the shell and checks its exit status
// and what it prints. Run sends both output streams to files in a scratch directory and reads them
// back into out and err, so each call replaces the results of the one before. The directory is
// emptied before a test and deleted after it. The tests are compiled only where TOLQ_CIPHER_TOOL,
// the path of the tool, is defined.
class CipherToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("tolq-cipher-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool; returns its exit status, with standard output and error in out and err.
    int Run(const std::string& args) {
        // args goes in unquoted so that a test can add shell syntax such as an input redirection;
        // file names are quoted by P.
        const std::string cmd = std::string("'") + TOLQ_CIPHER_TOOL + "' " + args + " >'" +
                                (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        const int rc = std::system(cmd.c_str());
        out = Read(dir / "out");
        err = Read(dir / "err");
        // system returns a wait status, not an exit code. -1 marks a run that did not exit
        // normally and cannot equal a real status.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    static std::string Read(const fs::path& p) {
        return Tolq::Engine::Platform::ReadFile(p).value_or("");
    }
    void Write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before the tool reads them.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string P(const std::string& name) { return "'" + (dir / name).string() + "'"; }

    fs::path dir;
    std::string out, err;
};

TEST_F(CipherToolTest, DecryptsASaveWrittenByTheGame) {
    Tolq::Engine::Platform::SetPersistentDataPath(dir);
    Tolq::TQSaveData save;
    save.Init("com.tolqstudio.storypuzzle");
    ASSERT_TRUE(save.WriteData("UserData.tolq", R"({"IsFirst":false,"Energy":140})"));
    EXPECT_EQ(Run("decrypt --key com.tolqstudio.storypuzzle " + P("UserData.tolq")), 0) << err;
    EXPECT_EQ(out, R"({"IsFirst":false,"Energy":140})");
}

TEST_F(CipherToolTest, EncryptAndDecryptRoundTripInBothForms) {
    Write("plain.json", "{\"名字\": [1, 2]}");
    // The file ends in a newline but the decryption passes the key without one, so the tool has to
    // drop the line end.
    Write("key.txt", "secret key\n");
    ASSERT_EQ(Run("encrypt --key-file " + P("key.txt") + " " + P("plain.json") + " " + P("sealed")),
              0)
        << err;
    ASSERT_EQ(Run("decrypt --key 'secret key' " + P("sealed")), 0) << err;
    EXPECT_EQ(out, "{\"名字\": [1, 2]}");

    ASSERT_EQ(Run("encrypt --base64 --key k " + P("plain.json")), 0) << err;
    // With no output path the result goes to standard output; it is saved here before the next Run
    // replaces out.
    Write("sealed.b64", out);
    ASSERT_EQ(Run("decrypt --base64 --key k - < " + P("sealed.b64")), 0) << err;
    EXPECT_EQ(out, "{\"名字\": [1, 2]}");
}

TEST_F(CipherToolTest, WrongKeysDamageAndUsageErrorsFailWithAReason) {
    Write("plain.json", std::string(200, ' ') + "{}");
    ASSERT_EQ(Run("encrypt --key right " + P("plain.json") + " " + P("sealed")), 0);
    const std::string sealed = Read(dir / "sealed");
    Write("cut", sealed.substr(0, sealed.size() - 3));
    Write("plain.txt", "just text");
    ASSERT_EQ(Run("encrypt --key right " + P("plain.txt") + " " + P("sealed.txt")), 0);

    struct Case {
        std::string args;
        // 1 is for content that cannot be accepted, 2 for a wrong command line, 3 for a file that
        // is not there.
        int status;
        const char* says;
    } cases[] = {
        {"decrypt --key wrong " + P("sealed"), 1, "wrong key or damaged input"},
        {"decrypt --key right " + P("cut"), 1, "wrong key or damaged input"},
        {"decrypt --key right " + P("sealed.txt"), 1, "not JSON"},
        {"decrypt --base64 --key right " + P("plain.json"), 1, "not Base64"},
        {"decrypt " + P("sealed"), 2, "a key is needed"},
        {"scramble --key k " + P("sealed"), 2, "unknown command"},
        {"decrypt --key k " + P("missing"), 3, "missing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), c.status) << c.args;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.args << "\n" << err;
        EXPECT_TRUE(out.empty()) << c.args;
    }
    // The same file and key failed above as not JSON; --text lets any decrypted text through.
    EXPECT_EQ(Run("decrypt --text --key right " + P("sealed.txt")), 0) << err;
    EXPECT_EQ(out, "just text");
}

}  // namespace

#endif
