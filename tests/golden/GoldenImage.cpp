/*
 * Holds a rendered picture against a PNG on disk and reports the outcome as googletest failures,
 * not as a return value. ExpectLikeGolden settles its cases in order: no golden and none wanted,
 * blessing, golden missing, sizes unlike, and last the count of pixels too far apart. Both
 * comparison failures go through WriteReport, which takes its file name from GoldenReportPage and
 * adds a difference picture when the sizes agree. HalfSize stands apart: callers use it to shrink
 * a picture before handing it over. No state is kept between calls; the mode comes from the
 * environment.
 */
#include "golden/GoldenImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/ImageIO.h"

using namespace Tolq::Engine;
namespace fs = std::filesystem;

namespace TolqTest {

namespace {

// The variable is read anew on each call, so a test can switch blessing on and off between two
// comparisons. Unset, empty or a value other than exactly "1" means compare.
bool Blessing() {
    const char* b = std::getenv("TOLQ_BLESS");
    return b && std::string(b) == "1";
}

// Pixels apart: by more than the tolerance in red over the golden dimmed to grey.
std::shared_ptr<Texture2D> Difference(const Texture2D& want, const Texture2D& got) {
    // Both pictures must have the same size: the loops run over got and read want at the same
    // coordinates, so WriteReport compares the sizes before calling.
    auto diff = std::make_shared<Texture2D>(got.width(), got.height(), "diff");
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const Color32 a = want.GetPixel(x, y), b = got.GetPixel(x, y);
            // The distance is that of the worst colour channel, not a sum, and alpha has no part
            // in it: (100,80,60) against (140,78,60) gives 40.
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            // A quarter of the mean brightness plus 32 keeps the grey between 32 and 95, dark
            // enough for red and yellow to stand out. For (100,80,60) it is 240 / 12 + 32 = 52.
            const auto grey = static_cast<std::uint8_t>((a.r + a.g + a.b) / 12 + 32);
            diff->SetPixel(x, y,
                           d > kLevelTolerance ? Color32{255, 0, 0, 255}
                           : d > 0             ? Color32{255, 200, 0, 255}
                                               : Color32{grey, grey, grey, 255});
        }
    return diff;
}

// The page beside its three pictures; returns the page's path.
fs::path WriteReport(const fs::path& golden, const Texture2D& want, const Texture2D& got,
                     const std::string& verdict) {
    const fs::path page = GoldenReportPage(golden);
    fs::create_directories(page.parent_path());
    // The pictures share the page's folder and stem, so the page can link them by bare file name
    // and the folder can be moved as a whole.
    const std::string stem = page.stem().string();
    ImageIO::SavePNG(want, (page.parent_path() / (stem + ".old.png")).string());
    ImageIO::SavePNG(got, (page.parent_path() / (stem + ".new.png")).string());
    const bool sameSize = want.width() == got.width() && want.height() == got.height();
    if (sameSize)
        ImageIO::SavePNG(*Difference(want, got),
                         (page.parent_path() / (stem + ".diff.png")).string());
    std::ofstream html(page);
    html << "<!doctype html><meta charset=utf-8><title>" << stem << "</title>\n"
         << "<style>body{font:14px sans-serif;background:#222;color:#eee}"
            "figure{display:inline-block;margin:8px;vertical-align:top}"
            "img{max-height:85vh;border:1px solid #666}</style>\n"
         << "<h1>" << golden.filename().string() << "</h1><p>" << verdict << "</p>\n"
         << "<p>golden: " << golden.string() << "</p>\n"
         << "<figure><img src=\"" << stem
         << ".old.png\"><figcaption>old (golden)</figcaption>"
            "</figure>\n"
         << "<figure><img src=\"" << stem
         << ".new.png\"><figcaption>new (this run)</figcaption>"
            "</figure>\n";
    if (sameSize)
        html << "<figure><img src=\"" << stem << ".diff.png\"><figcaption>difference: red over "
             << kLevelTolerance << " levels, yellow within</figcaption></figure>\n";
    html << "<p>If the change is intended, look at the new picture, then run ./tolq bless.</p>\n";
    return page;
}

}  // namespace

fs::path GoldenReportPage(const fs::path& golden) {
    // The subfolder becomes part of the name, so goldens of one name in different folders get
    // pages of their own: screens/hud_zh_phone.png gives screens_hud_zh_phone.html.
    std::string key = fs::relative(golden, TOLQ_GOLDEN_DIR).replace_extension().generic_string();
    // A golden outside the golden folder, such as one in a temporary folder, has a relative path
    // that climbs out with "..", so its bare stem is used.
    if (key.empty() || key.starts_with("..")) key = golden.stem().string();
    for (char& c : key)
        if (c == '/') c = '_';
    return fs::path(TOLQ_GOLDEN_REPORT_DIR) / (key + ".html");
}

void ExpectLikeGolden(const Texture2D& shot, const fs::path& golden, bool blessNew) {
    std::string err;
    const bool exists = fs::exists(golden);
    // This must come before the blessing branch, or blessing would create goldens the caller asked
    // not to have.
    if (!exists && !blessNew) return;
    if (Blessing()) {
        fs::create_directories(golden.parent_path());
        EXPECT_TRUE(ImageIO::SavePNG(shot, golden.string(), &err)) << err;
        return;
    }
    if (!exists) {
        ADD_FAILURE() << golden << " is missing; make it with ./tolq bless";
        return;
    }
    auto want = Texture2D::Decode(Resources::ReadFile(golden), golden.string());
    // The pixel loop below reads both pictures at the same coordinates, so unlike sizes have to
    // end the comparison here.
    if (want->width() != shot.width() || want->height() != shot.height()) {
        const std::string verdict = "the golden is " + std::to_string(want->width()) + "x" +
                                    std::to_string(want->height()) + ", this run's picture " +
                                    std::to_string(shot.width()) + "x" +
                                    std::to_string(shot.height());
        ADD_FAILURE() << golden.filename() << ": " << verdict
                      << "; old, new and difference: " << WriteReport(golden, *want, shot, verdict);
        return;
    }
    int off = 0, worst = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const Color32 a = want->GetPixel(x, y), b = shot.GetPixel(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            worst = std::max(worst, d);
            if (d > kLevelTolerance) ++off;
        }
    // The share is cut down to whole pixels: 50x50 gives 2500 / 500 = 5, and 360x640 gives 460.8,
    // so 460. Exactly that many may be off; one more fails.
    const int allowed = static_cast<int>(shot.width() * shot.height() * kShareTolerance);
    if (off > allowed) {
        const std::string verdict =
            std::to_string(off) + " pixels differ by more than " + std::to_string(kLevelTolerance) +
            " levels (worst " + std::to_string(worst) + "; " + std::to_string(allowed) + " may)";
        ADD_FAILURE() << golden.filename() << ": " << verdict
                      << "; old, new and difference: " << WriteReport(golden, *want, shot, verdict);
    }
}

std::shared_ptr<Texture2D> HalfSize(const Texture2D& picture) {
    // An odd last column or row is dropped, which keeps the 2x2 reads below inside the picture: a
    // width of 5 gives 2, reading columns 0 to 3.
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
            // Adding 2 before dividing by 4 rounds to the nearest level, halves upwards: a sum of
            // 10 gives 3, a sum of 9 gives 2. The largest sum, 1020, gives 255 and still fits a
            // byte.
            half->SetPixel(x, y,
                           Color32{static_cast<std::uint8_t>((sum[0] + 2) / 4),
                                   static_cast<std::uint8_t>((sum[1] + 2) / 4),
                                   static_cast<std::uint8_t>((sum[2] + 2) / 4),
                                   static_cast<std::uint8_t>((sum[3] + 2) / 4)});
        }
    return half;
}

}  // namespace TolqTest
