// Encrypted files in the data folder: atomic replacement, the backup, damaged files moved aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Platform.h"
#include "framework/data/TQEncrypt.h"
#include "framework/data/TQSaveData.h"
#include "support/EngineFixture.h"

using namespace Tolq;
namespace fs = std::filesystem;
namespace Platform = Tolq::Engine::Platform;

namespace {

// Gives each test a fresh data folder and a TQSaveData with a known key, so a test can build or
// check the stored bytes itself with TQEncrypt and the same key.
class SaveDataTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Process id and test name together keep test processes that run side by side out of each
        // other's folder.
        dir = fs::temp_directory_path() /
              ("tolq-savedata-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left, since several
        // tests rely on a name never having been written.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Platform::SetPersistentDataPath(dir);
        save.Init("com.example.key");
    }
    void TearDown() override {
        // Also runs after a failed ASSERT has left the test early, so a write fault set there does
        // not reach the next test.
        Platform::SetWriteFault(Platform::WriteStep::None);
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // Returns the stored bytes without decrypting them. The file must exist, because the result is
    // dereferenced unchecked.
    std::string Raw(const std::string& name) { return *Platform::ReadFile(dir / name); }
    // Goes past TQSaveData, so nothing is encrypted and no backup is made. The temporary stream
    // closes at the end of the statement, so the bytes are in the file before the next line reads
    // it.
    void PutRaw(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }

    fs::path dir;
    TQSaveData save;
};

TEST_F(SaveDataTest, WritesTheCipherTextOfTheTextAndReadsItBack) {
    EXPECT_FALSE(save.isExists("a.tolq"));
    EXPECT_EQ(save.ReadData("a.tolq"), std::string()) << "a name never written reads as empty text";
    ASSERT_TRUE(save.WriteData("a.tolq", "{\"x\":\"中\"}"));
    EXPECT_TRUE(save.isExists("a.tolq"));
    EXPECT_EQ(Raw("a.tolq"), [] {
        auto b = TQEncrypt::Encrypt("{\"x\":\"中\"}", "com.example.key");
        return std::string(b.begin(), b.end());
    }());
    EXPECT_EQ(save.ReadData("a.tolq"), "{\"x\":\"中\"}");
    EXPECT_EQ(save.Writes(), 1u);
}

// The first write has nothing to replace and makes no backup. After "one", "two", "three" the
// backup holds "two" and "one" is gone: it goes back a single version. It is encrypted like the
// file itself, so ReadData opens it by name.
TEST_F(SaveDataTest, TheReplacedFileBecomesTheBackup) {
    ASSERT_TRUE(save.WriteData("a.tolq", "one"));
    EXPECT_FALSE(save.isExists("a.tolq.bak"));
    ASSERT_TRUE(save.WriteData("a.tolq", "two"));
    ASSERT_TRUE(save.WriteData("a.tolq", "three"));
    EXPECT_EQ(save.ReadData("a.tolq"), "three");
    EXPECT_EQ(save.ReadData("a.tolq.bak"), "two");
}

TEST_F(SaveDataTest, ACrashAtAnyStepOfTheWriteLeavesTheOldOrTheNewFile) {
    for (auto step : {Platform::WriteStep::AfterTempWrite, Platform::WriteStep::AfterTempSync,
                      Platform::WriteStep::AfterRename}) {
        SCOPED_TRACE(static_cast<int>(step));
        // Each step starts again from "old" in the file and "older" in the backup; otherwise the
        // outcome of one step would be the starting point of the next.
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(save.WriteData("a.tolq", "older"));
        ASSERT_TRUE(save.WriteData("a.tolq", "old"));
        Platform::SetWriteFault(step);
        save.WriteData("a.tolq", "new");
        // The fault is lifted before anything else, so the two set-up writes of the next pass run
        // through.
        Platform::SetWriteFault(Platform::WriteStep::None);
        const auto text = save.ReadData("a.tolq");
        ASSERT_TRUE(text.has_value());
        // Before the rename the new text exists only in the temporary file, so the name must still
        // give "old". After it, the new file counts even though the write was broken off there.
        const bool replaced = step == Platform::WriteStep::AfterRename;
        EXPECT_EQ(*text, replaced ? "new" : "old");
        EXPECT_EQ(save.ReadData("a.tolq.bak"), replaced ? "old" : "older")
            << "the backup moves on only once the new file is in place";
        EXPECT_FALSE(fs::exists(dir / "a.tolq.bak.tmp"));
    }
}

TEST_F(SaveDataTest, AWriteTheFileSystemRefusesIsLoggedAndKeepsTheFileAndTheBackup) {
    ASSERT_TRUE(save.WriteData("a.tolq", "older"));
    ASSERT_TRUE(save.WriteData("a.tolq", "old"));
    // A directory of that name cannot be opened as a file, so the write fails at its first step,
    // before the file or its backup is touched.
    fs::create_directory(dir / "a.tolq.tmp");  // where the new bytes would go first
    EXPECT_FALSE(save.WriteData("a.tolq", "new"));
    EXPECT_TRUE(Logged("TQSaveData: cannot write " + (dir / "a.tolq").string()));
    EXPECT_EQ(save.ReadData("a.tolq"), "old");
    EXPECT_EQ(save.ReadData("a.tolq.bak"), "older");
    // The refused write is not counted; the two are those that prepared the files.
    EXPECT_EQ(save.Writes(), 2u);
}

// Before the damage the file holds "later" and the backup "good". Writing "new" would normally
// move the file into the backup, but that would replace the last readable copy with bytes nobody
// can open.
TEST_F(SaveDataTest, AFileThatDoesNotReadBackNeverBecomesTheBackup) {
    for (const char* damaged : {"garbage", ""}) {
        SCOPED_TRACE(damaged);
        ASSERT_TRUE(save.WriteData("a.tolq", "good"));
        ASSERT_TRUE(save.WriteData("a.tolq", "later"));
        // A case with text replaces the file by that text; otherwise the real cipher text loses
        // its last byte.
        if (*damaged)
            PutRaw("a.tolq", damaged);
        else
            PutRaw("a.tolq", Raw("a.tolq").substr(0, Raw("a.tolq").size() - 1));  // cut short
        ASSERT_TRUE(save.WriteData("a.tolq", "new"));
        EXPECT_EQ(save.ReadData("a.tolq"), "new");
        EXPECT_EQ(save.ReadData("a.tolq.bak"), "good");
        EXPECT_TRUE(Logged("is unreadable; the backup is kept as it is"));
    }
}

TEST_F(SaveDataTest, DamagedFilesReadAsNoTextWithAReason) {
    ASSERT_TRUE(save.WriteData("full.tolq", std::string(30, 'x')));
    // 30 characters seal to 36 bytes: eight data words and the length word. Keeping 30 loses the
    // length word and half of the word before it.
    PutRaw("cut.tolq", Raw("full.tolq").substr(0, 30));
    PutRaw("empty.tolq", "");
    PutRaw("plain.tolq", "{\"IsFirst\":true}");
    {
        // Opens correctly, as the key is the same, but 0xff cannot occur in UTF-8, so the result
        // is still not text.
        auto b = TQEncrypt::Encrypt(std::string("\xff\xfe binary"), "com.example.key");
        PutRaw("binary.tolq", std::string(b.begin(), b.end()));
    }
    for (const char* name : {"cut.tolq", "plain.tolq", "binary.tolq"}) {
        auto r = save.Read(name);
        EXPECT_EQ(r.status, TQSaveData::ReadStatus::Damaged) << name;
        EXPECT_FALSE(r.error.empty()) << name;
        // ReadData folds the status into a missing value; the reason is to be had only from Read.
        EXPECT_FALSE(save.ReadData(name).has_value()) << name;
    }
    EXPECT_EQ(save.Read("empty.tolq").status, TQSaveData::ReadStatus::Ok)
        << "empty decrypts to empty";
}

// Two moves in direct succession must get different names, or the second would overwrite the bytes
// kept by the first.
TEST_F(SaveDataTest, MovingAsideKeepsTheBytesUnderAStampedName) {
    PutRaw("a.tolq", "damaged bytes");
    const std::string first = save.MoveAside("a.tolq");
    PutRaw("a.tolq", "more damage");
    const std::string second = save.MoveAside("a.tolq");
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(first.rfind("a.tolq.damaged-", 0), 0u) << first;
    EXPECT_NE(first, second);
    EXPECT_FALSE(save.isExists("a.tolq"));
    EXPECT_EQ(Raw(first), "damaged bytes");
    EXPECT_EQ(Raw(second), "more damage");
}

// The refusal is an exception even for isExists, so a bad name cannot be mistaken for a file that
// is not there. The backslash counts as a separator too, whatever the platform makes of it.
TEST_F(SaveDataTest, NamesWithAFolderPartAreRefused) {
    for (const char* bad : {"../x", "a/b", "", "..", "/etc/passwd", "a\\b"}) {
        EXPECT_THROW(save.WriteData(bad, "x"), std::invalid_argument) << bad;
        EXPECT_THROW(save.isExists(bad), std::invalid_argument) << bad;
    }
}

}  // namespace
