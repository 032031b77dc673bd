#pragma once
// Comparing a picture with a committed golden PNG. A pixel may differ by kLevelTolerance levels
// in a channel (software rasterisers and text rasterisers round differently) and at most
// kShareTolerance of the pixels may differ more. A failure writes an HTML page under the build
// folder (golden-report/) showing the golden, this run's picture and their difference side by
// side, and names it. With TOLQ_BLESS=1 (`./tolq bless`) the picture is written as the new
// golden instead.
#include <filesystem>

#include "engine/render/Texture2D.h"

namespace TolqTest {

inline constexpr int kLevelTolerance = 8;
inline constexpr double kShareTolerance = 1.0 / 500;

// `blessNew`: whether blessing makes a golden that does not exist yet; when false, a picture
// without a golden is neither compared nor blessed.
void ExpectLikeGolden(const Tolq::Engine::Texture2D& shot, const std::filesystem::path& golden,
                      bool blessNew = true);

// The page a failed comparison writes, for the golden at that path.
std::filesystem::path GoldenReportPage(const std::filesystem::path& golden);

// The picture at half its size, each pixel the mean of a 2x2 block (screen goldens are kept so).
std::shared_ptr<Tolq::Engine::Texture2D> HalfSize(const Tolq::Engine::Texture2D& picture);

}  // namespace TolqTest
