// A file's bytes mapped read-only: the same bytes as reading it, empty files, missing files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FileBytes.h"

using namespace Tolq::Engine;
namespace fs = std::filesystem;

namespace {

// One object is opened several times here, because a reopened FileBytes must not keep what it held
// before.
TEST(FileBytesTest, HoldsTheFilesBytesOrSaysItCannot) {
    const fs::path dir = fs::path(::testing::TempDir()) / "file-bytes-test";
    fs::create_directories(dir);
    std::string content(100000, '\0');
    // The pattern repeats after 256 bytes, so a view shifted by fewer bytes would not match; it
    // starts 3, 10, 17.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + 3);
    std::ofstream(dir / "data.bin", std::ios::binary) << content;
    // Opening the stream already creates the file, so nothing needs to be written for a file of
    // zero bytes.
    std::ofstream(dir / "empty.bin", std::ios::binary).flush();

    FileBytes bytes;
    ASSERT_TRUE(bytes.Open(dir / "data.bin"));
    EXPECT_TRUE(bytes.mapped());
    ASSERT_EQ(bytes.size(), content.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), content);

    FileBytes empty;
    EXPECT_TRUE(empty.Open(dir / "empty.bin"));
    EXPECT_EQ(empty.size(), 0u);

    // This object still holds data.bin, which makes the size check below meaningful.
    EXPECT_FALSE(bytes.Open(dir / "missing.bin"));
    EXPECT_EQ(bytes.size(), 0u) << "a failed open leaves nothing of the last file";
    EXPECT_FALSE(bytes.Open(dir)) << "a folder is no file";
    fs::remove_all(dir);
}

}  // namespace
