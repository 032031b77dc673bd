#include "engine/render/Texture2D.h"
#include "engine/core/Profile.h"

#include <cstring>
#include <stdexcept>

#include "engine/core/Resources.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"

namespace Tolq::Engine {

Texture2D::Texture2D(int width, int height, std::string name)
    : width_(width),
      height_(height),
      name_(std::move(name)),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {}

Texture2D::~Texture2D() {
    if (gpuHandle) Renderer::ReleaseTexture(gpuHandle, gpuContext);
}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::string& bytes, const std::string& what) {
    Profile::Scope profile("textures");
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    if (!ImageIO::Decode(bytes, w, h, rgba, &error))
        throw std::runtime_error(what + ": not a readable picture (" + error + ")");
    auto tex = std::make_shared<Texture2D>(0, 0);
    tex->width_ = w;
    tex->height_ = h;
    tex->pixels_ = std::move(rgba);
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path,
                                                   const std::filesystem::path& file) {
    auto tex = Decode(Resources::ReadFile(file), file.string());
    tex->name_ = path;
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::LoadResource(const std::string& path) {
    return Resources::Load<Texture2D>(path);
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1, "White");
        t->SetPixel(0, 0, Color32{255, 255, 255, 255});
        return t;
    }();
    return white;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32{0, 0, 0, 0};
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    ++version_;
}

void Texture2D::Resize(int width, int height) {
    std::vector<std::uint8_t> next(static_cast<std::size_t>(width) * height * 4, 0);
    const int w = std::min(width, width_), h = std::min(height, height_);
    for (int y = 0; y < h; ++y)
        std::memcpy(&next[static_cast<std::size_t>(y) * width * 4],
                    &pixels_[static_cast<std::size_t>(y) * width_ * 4],
                    static_cast<std::size_t>(w) * 4);
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
    ++version_;
}

}  // namespace Tolq::Engine
