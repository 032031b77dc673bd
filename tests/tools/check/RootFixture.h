#pragma once
// Checker tests point the resources at content of their own and put the shipped root back.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Resources.h"
#include "support/EngineFixture.h"

namespace TolqTest {

class ResourceRootTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        original_ = Tolq::Engine::Resources::Root();
    }
    void TearDown() override {
        UseRoot(original_);
        if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
        EngineTest::TearDown();
    }
    static void UseRoot(const std::filesystem::path& root) {
        Tolq::Engine::Resources::SetRoot(root);
        Tolq::Engine::Resources::Rescan();
        Tolq::Engine::Resources::ClearCache();
    }
    // An empty folder of this test's own under the temporary folder, removed after the test.
    const std::filesystem::path& Scratch() {
        scratch_ = std::filesystem::temp_directory_path() /
                   ("tolq-check-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(scratch_);
        return scratch_;
    }
    std::filesystem::path original_;

private:
    std::filesystem::path scratch_;
};

}  // namespace TolqTest
