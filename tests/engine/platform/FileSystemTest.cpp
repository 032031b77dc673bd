/*
 * Holds the file backends to one contract: the same tests run against a POSIX and an in-memory
 * FileSystem, each made fresh for a test by the parameter's factory. Paths lie under a per-process
 * temporary folder that is removed before and after. A last test installs the memory backend
 * behind Platform's static functions, and has to swap it out again because that setting outlives
 * the test.
 */
#include "engine/platform/FileSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/platform/Platform.h"

using namespace Tolq::Engine;
namespace fs = std::filesystem;

namespace {

// Carries a factory instead of an instance, so no test sees files another left in a memory
// backend. The name becomes the test's suffix.
struct Backend {
    const char* name;
    std::unique_ptr<FileSystem> (*make)();
};

class FileSystemTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        files_ = GetParam().make();
        dir_ = fs::temp_directory_path() / ("tolq_fs_" + std::to_string(::getpid()));
        // The folder is removed but not created again, so WriteAtomic has to make the missing
        // parents itself.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::unique_ptr<FileSystem> files_;
    fs::path dir_;
};

// A write stopped at any step leaves the old data or the new, never a mix or nothing.
TEST_P(FileSystemTest, AStoppedWriteLeavesTheOldOrTheNewFile) {
    const fs::path file = dir_ / "save" / "slot.json";
    for (WriteStep step : {WriteStep::AfterTempWrite, WriteStep::AfterTempSync,
                           WriteStep::AfterRename, WriteStep::None}) {
        std::string error;
        // Puts "old" back for the next step, and must succeed even after the previous round
        // stopped halfway.
        ASSERT_TRUE(files_->WriteAtomic(file, "old", false, WriteStep::None, &error)) << error;
        const bool done = files_->WriteAtomic(file, "new", false, step, &error);
        EXPECT_EQ(done, step == WriteStep::None);
        // After the rename the new data is in place although the call reports failure: false means
        // the write did not finish, not that the old file is still there.
        const bool replaced = step == WriteStep::AfterRename || step == WriteStep::None;
        EXPECT_EQ(files_->Read(file, &error).value_or("?"), replaced ? "new" : "old")
            << static_cast<int>(step);
    }
}

TEST_P(FileSystemTest, MissingFilesAreNamedAndRenamesMove) {
    std::string error;
    EXPECT_FALSE(files_->Read(dir_ / "none.json", &error));
    EXPECT_NE(error.find("none.json"), std::string::npos) << error;
    EXPECT_FALSE(files_->Exists(dir_ / "none.json"));
    EXPECT_FALSE(files_->Rename(dir_ / "none.json", dir_ / "b.json", &error));

    ASSERT_TRUE(files_->WriteAtomic(dir_ / "a.json", "A", true, WriteStep::None, &error));
    ASSERT_TRUE(files_->Rename(dir_ / "a.json", dir_ / "b.json", &error)) << error;
    EXPECT_FALSE(files_->Exists(dir_ / "a.json"));
    EXPECT_EQ(files_->Read(dir_ / "b.json", &error).value_or("?"), "A");
}

INSTANTIATE_TEST_SUITE_P(
    Backends, FileSystemTest,
    ::testing::Values(
        Backend{"posix", [] { return std::unique_ptr<FileSystem>(new PosixFileSystem()); }},
        Backend{"memory", [] { return std::unique_ptr<FileSystem>(new MemoryFileSystem()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The platform's file functions and its data folder go through the installed backend.
TEST(PlatformFiles, GoThroughTheInstalledFileSystem) {
    Platform::InstallFileSystem(std::make_unique<MemoryFileSystem>());
    // An empty path drops any override, so the folder is derived from the backend just installed.
    Platform::SetPersistentDataPath({});
    const fs::path data = Platform::PersistentDataPath();
    EXPECT_EQ(data, fs::path("/memory") / Platform::ApplicationIdentifier());
    ASSERT_TRUE(Platform::WriteFileAtomic(data / "save.json", "{}"));
    EXPECT_TRUE(Platform::FileExists(data / "save.json"));
    EXPECT_FALSE(fs::exists(data / "save.json"));  // nothing on disk
    EXPECT_EQ(Platform::ReadFile(data / "save.json").value_or("?"), "{}");
    Platform::SetWriteFault(WriteStep::AfterTempWrite);
    EXPECT_FALSE(Platform::WriteFileAtomic(data / "save.json", "{\"a\":1}"));
    Platform::SetWriteFault(WriteStep::None);
    EXPECT_EQ(Platform::ReadFile(data / "save.json").value_or("?"), "{}");
    Platform::InstallFileSystem(nullptr);
    Platform::SetPersistentDataPath({});
    // `data` still holds the path under /memory, but the question now goes to another backend,
    // which has no such file.
    EXPECT_FALSE(Platform::FileExists(data / "save.json"));
}

}  // namespace
