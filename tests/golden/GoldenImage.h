#pragma once
// Comparing a picture with a committed golden PNG. A pixel may differ by a few levels (software
// rasterisers round differently) and only a small share may differ more. With TOLQ_BLESS=1 the
// picture is written as the new golden instead.
#include <filesystem>

#include "engine/render/Texture2D.h"

namespace TolqTest {

void ExpectLikeGolden(const Tolq::Engine::Texture2D& shot, const std::filesystem::path& golden);

// The picture at half its size, each pixel the mean of a 2x2 block (screen goldens are kept so).
std::shared_ptr<Tolq::Engine::Texture2D> HalfSize(const Tolq::Engine::Texture2D& picture);

}  // namespace TolqTest
