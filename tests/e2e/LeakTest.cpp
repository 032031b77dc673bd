// A whole headless run frees everything it made: the leak check at exit finds nothing of ours
// (tests/lsan.supp names only what system libraries keep for the life of the process).
#include <gtest/gtest.h>

#include "e2e/GameProcess.h"

#if defined(__SANITIZE_ADDRESS__)
#define TOLQ_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLQ_LEAK_CHECK 1
#endif
#endif

TEST(Leaks, AHeadlessRunLeavesNothingBehind) {
#if defined(TOLQ_LEAK_CHECK)
    TolqTest::TempDir data;
    TolqTest::RunOptions options;
    options.env = {"ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=23",
                   "LSAN_OPTIONS=suppressions=" TOLQ_SOURCE_TESTS
                   "/lsan.supp:print_suppressions=0"};
    auto run = TolqTest::RunGame({"--frames", "120", "--data-dir", data.path().string()}, options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
#else
    GTEST_SKIP() << "a build without the address sanitizer has no leak check";
#endif
}
