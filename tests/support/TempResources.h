#pragma once
// A resource root of a test's own, in a temporary folder: files are written into it, and the
// previous root comes back (rescanned) when it goes.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Resources.h"

namespace TolqTest {

class TempResources {
public:
    explicit TempResources(const std::string& name)
        : original_(Tolq::Engine::Resources::Root()),
          root_(std::filesystem::temp_directory_path() /
                (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        Tolq::Engine::Resources::SetRoot(root_);
    }
    ~TempResources() {
        Tolq::Engine::Resources::SetRoot(original_);
        Tolq::Engine::Resources::Rescan();
        std::filesystem::remove_all(root_);
    }
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    // Writes a file below the root (folders made as needed) and rescans.
    void Write(const std::string& path, const std::string& text) const {
        const auto file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        Tolq::Engine::Resources::Rescan();
    }

private:
    std::filesystem::path original_, root_;
};

}  // namespace TolqTest
