// Entry point of every test executable: resources from the source tree, quiet logs.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/CountingAllocator.h"

int main(int argc, char** argv) {
    // Keep the counting allocator linked into every test.
    (void)TolqTest::ThreadAllocations();
    testing::InitGoogleTest(&argc, argv);
    const char* assets = std::getenv("TOLQ_ASSETS");
    Tolq::Engine::Resources::SetRoot(std::string(assets ? assets : "assets") + "/Resources");
    if (!std::getenv("TOLQ_TEST_LOG")) Tolq::Log::SetEcho(false);
    return RUN_ALL_TESTS();
}
