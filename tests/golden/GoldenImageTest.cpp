// The golden comparison itself: within the tolerance a picture passes; beyond it the failure
// names an HTML page showing old, new and difference; blessing writes the picture, and makes a
// missing golden only where asked.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/ImageIO.h"
#include "golden/GoldenImage.h"

using namespace Tolq::Engine;
namespace fs = std::filesystem;

namespace {

// Called so: ExpectLikeGolden(*Picture(...), ...).
std::shared_ptr<Texture2D> Picture(int changed, int by) {
    auto picture = std::make_shared<Texture2D>(50, 50, "p");
    Texture2D& t = *picture;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool off = y * 50 + x < changed;
            t.SetPixel(x, y, Color32{static_cast<std::uint8_t>(100 + (off ? by : 0)), 80, 60, 255});
        }
    return picture;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Golden : public ::testing::Test {
protected:
    // The comparison is what is tested, also while ./tolq bless runs this suite.
    void SetUp() override {
        if (const char* b = std::getenv("TOLQ_BLESS")) blessing_ = b;
        unsetenv("TOLQ_BLESS");
        root_ = fs::temp_directory_path() / ("tolq-golden-unit-" + std::to_string(::getpid()));
        fs::create_directories(root_);
    }
    void TearDown() override {
        unsetenv("TOLQ_BLESS");
        if (!blessing_.empty()) setenv("TOLQ_BLESS", blessing_.c_str(), 1);
        fs::remove_all(root_);
    }
    fs::path root_;
    std::string blessing_;
};

TEST_F(Golden, WithinTheTolerancePassesAndBeyondItTheReportShowsAllThree) {
    const fs::path golden = root_ / "unit_golden.png";
    ASSERT_TRUE(ImageIO::SavePNG(*Picture(0, 0), golden.string()));
    // 2500 pixels: 5 may differ by more than 8 levels, any may differ by 8.
    TolqTest::ExpectLikeGolden(*Picture(2500, TolqTest::kLevelTolerance), golden);
    TolqTest::ExpectLikeGolden(*Picture(5, 40), golden);
    const fs::path page = TolqTest::GoldenReportPage(golden);
    fs::remove(page);
    EXPECT_NONFATAL_FAILURE(TolqTest::ExpectLikeGolden(*Picture(6, 40), golden),
                            "6 pixels differ by more than 8 levels (worst 40; 5 may); old, new "
                            "and difference: ");
    const std::string html = Read(page);
    for (const char* part :
         {"unit_golden.old.png", "unit_golden.new.png", "unit_golden.diff.png"}) {
        EXPECT_NE(html.find(part), std::string::npos) << part;
        EXPECT_TRUE(fs::exists(page.parent_path() / part)) << part;
    }
    EXPECT_EQ(page.parent_path().filename(), "golden-report");
}

TEST_F(Golden, BlessingWritesThePictureAndMakesNewOnesOnlyWhereAsked) {
    const fs::path golden = root_ / "blessed.png";
    EXPECT_NONFATAL_FAILURE(TolqTest::ExpectLikeGolden(*Picture(0, 0), golden), "./tolq bless");
    TolqTest::ExpectLikeGolden(*Picture(0, 0), golden, false);  // no golden, none wanted: nothing
    setenv("TOLQ_BLESS", "1", 1);
    TolqTest::ExpectLikeGolden(*Picture(0, 0), golden, false);
    EXPECT_FALSE(fs::exists(golden));
    TolqTest::ExpectLikeGolden(*Picture(0, 0), golden);
    ASSERT_TRUE(fs::exists(golden));
    // A golden that exists is re-blessed either way.
    TolqTest::ExpectLikeGolden(*Picture(2500, 90), golden, false);
    unsetenv("TOLQ_BLESS");
    TolqTest::ExpectLikeGolden(*Picture(2500, 90), golden);
}

}  // namespace
