#pragma once
// Sprites: a whole picture or an entry of an atlas, with a pivot, 100 pixels per world unit by
// default and an optional 9-slice border. Resource paths: "Img/logo" is the picture
// Img/logo.png (optional settings in Img/logo.sprite.json); "Atlas/ui#btn_green" is the entry
// "btn_green" of the atlas Atlas/ui.atlas.json.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"

namespace Tolq::Engine {

class Sprite {
public:
    static constexpr std::array<std::string_view, 2> kExtensions{".png", ".jpg"};
    static std::shared_ptr<Sprite> LoadFromFile(const std::string& path,
                                                const std::filesystem::path& file);
    // "Img/logo" or "Atlas/ui#btn_green"; empty when there is no such resource.
    static std::shared_ptr<Sprite> LoadResource(const std::string& path);
    // A sprite over a whole texture or a part of it (rect in pixels from the top-left corner).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f,
                                          Vector4 border = {0, 0, 0, 0});

    const std::string& name() const { return name_; }
    const std::string& ResourcePath() const { return path_; }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // Pixels of the texture, x and y from its top-left corner.
    const Rect& rect() const { return rect_; }
    // Normalised, from the bottom-left corner of the rect.
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // 9-slice border in pixels: left, bottom, right, top.
    const Vector4& border() const { return border_; }
    bool HasBorder() const {
        return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0;
    }
    // Size in world units.
    Vector2 boundsSize() const { return rect_.size() / pixelsPerUnit_; }
    // Texture coordinates of a point of the rect given as fractions from its bottom-left corner.
    Vector2 UV(float fx, float fy) const;

    void SetName(std::string n) { name_ = std::move(n); }
    void SetResourcePath(std::string p) { path_ = std::move(p); }

private:
    std::string name_, path_;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    Vector4 border_{0, 0, 0, 0};
};

// An atlas: Atlas/ui.atlas.json names the entries of the picture Atlas/ui.png.
//   {"pixelsPerUnit": 100,
//    "sprites": {"btn_green": {"rect": [0, 0, 120, 48], "pivot": [0.5, 0.5], "border": [8, 8, 8,
//    8]}}}
class SpriteAtlas {
public:
    static constexpr std::array<std::string_view, 1> kExtensions{".atlas.json"};
    // Throws std::runtime_error naming the file and the entry when the atlas is broken.
    static std::shared_ptr<SpriteAtlas> LoadFromFile(const std::string& path,
                                                     const std::filesystem::path& file);
    static std::shared_ptr<SpriteAtlas> LoadResource(const std::string& path);

    const std::string& ResourcePath() const { return path_; }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // The entry by name; empty when the atlas has none.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    std::size_t spriteCount() const { return sprites_.size(); }

private:
    std::string path_;
    std::shared_ptr<Texture2D> texture_;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace Tolq::Engine
