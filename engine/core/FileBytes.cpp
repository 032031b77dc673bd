/*
 * Opens a file as one read-only block of bytes, by memory mapping where possible and otherwise
 * through a stream into copy_. Either way data_ and size_ describe the result, and mapped_ tells
 * Close how to release it.
 */
#include "engine/core/FileBytes.h"

#include <fstream>
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Tolq::Engine {

FileBytes::~FileBytes() {
    Close();
}

void FileBytes::Close() {
#ifndef __EMSCRIPTEN__
    // Must come before the resets below, since munmap needs the original address and length.
    if (mapped_) munmap(const_cast<unsigned char*>(data_), size_);
#endif
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
    copy_.clear();
    copy_.shrink_to_fit();
}

bool FileBytes::Open(const std::filesystem::path& file) {
    // Releasing the previous file first means every failure below leaves the object empty.
    Close();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
#ifndef __EMSCRIPTEN__
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // An empty file skips mmap, which rejects a zero length, and opens through the stream with
    // size 0.
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        void* p =
            mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        // The mapping stays valid after its descriptor is closed.
        if (p != MAP_FAILED) {
            ::close(fd);
            data_ = static_cast<const unsigned char*>(p);
            size_ = static_cast<std::size_t>(st.st_size);
            mapped_ = true;
            return true;
        }
    }
    ::close(fd);
#endif
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamsize n = in.tellg();
    if (n < 0) return false;
    copy_.resize(static_cast<std::size_t>(n));
    in.seekg(0);
    if (n > 0 && !in.read(reinterpret_cast<char*>(copy_.data()), n)) {
        copy_.clear();
        return false;
    }
    data_ = copy_.data();
    size_ = copy_.size();
    return true;
}

}  // namespace Tolq::Engine
