#include "golden/GoldenImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/ImageIO.h"

using namespace Tolq::Engine;
namespace fs = std::filesystem;

namespace TolqTest {

void ExpectLikeGolden(const Texture2D& shot, const fs::path& golden) {
    std::string err;
    if (const char* b = std::getenv("TOLQ_BLESS"); b && std::string(b) == "1") {
        fs::create_directories(golden.parent_path());
        EXPECT_TRUE(ImageIO::SavePNG(shot, golden.string(), &err)) << err;
        return;
    }
    if (!fs::exists(golden)) {
        ADD_FAILURE() << golden << " is missing; run with TOLQ_BLESS=1 to make it";
        return;
    }
    const fs::path actual =
        fs::path(::testing::TempDir()) / (golden.stem().string() + ".actual.png");
    auto want = Texture2D::Decode(Resources::ReadFile(golden), golden.string());
    if (want->width() != shot.width() || want->height() != shot.height()) {
        ImageIO::SavePNG(shot, actual.string());
        ADD_FAILURE() << golden << " is " << want->width() << "x" << want->height()
                      << ", this run's picture " << shot.width() << "x" << shot.height() << ": "
                      << actual;
        return;
    }
    int off = 0, worst = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const Color32 a = want->GetPixel(x, y), b = shot.GetPixel(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            worst = std::max(worst, d);
            if (d > 8) ++off;
        }
    if (off > shot.width() * shot.height() / 500) {
        ImageIO::SavePNG(shot, actual.string());
        ADD_FAILURE() << golden.filename() << ": " << off
                      << " pixels differ by more than 8 levels (worst " << worst
                      << "); this run's picture: " << actual;
    }
}

std::shared_ptr<Texture2D> HalfSize(const Texture2D& picture) {
    const int w = picture.width() / 2, h = picture.height() / 2;
    auto half = std::make_shared<Texture2D>(w, h, picture.name());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const Color32 c = picture.GetPixel(2 * x + dx, 2 * y + dy);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
                }
            half->SetPixel(x, y,
                           Color32{static_cast<std::uint8_t>((sum[0] + 2) / 4),
                                   static_cast<std::uint8_t>((sum[1] + 2) / 4),
                                   static_cast<std::uint8_t>((sum[2] + 2) / 4),
                                   static_cast<std::uint8_t>((sum[3] + 2) / 4)});
        }
    return half;
}

}  // namespace TolqTest
