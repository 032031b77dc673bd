#pragma once
// A file's bytes, read-only: mapped where the platform maps files (its pages are shared with the
// page cache and only those read count against the process), else read whole into memory.
#include <cstddef>
#include <filesystem>
#include <vector>

namespace Tolq::Engine {

class FileBytes {
public:
    FileBytes() = default;
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // False when the file cannot be opened or read; the bytes are then empty.
    bool Open(const std::filesystem::path& file);
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool mapped() const { return mapped_; }

private:
    void Close();
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
    std::vector<unsigned char> copy_;  // where nothing is mapped
};

}  // namespace Tolq::Engine
