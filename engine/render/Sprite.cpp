/*
 * Builds sprites, which are rectangles of a texture with pivot, border and scale, either from a
 * single picture or from a JSON atlas. Sprite::LoadResource picks the route by whether the path
 * holds a '#', and the two LoadFromFile functions do the reading. Both take their settings through
 * ReadSpriteSettings and make the sprite with Sprite::Create. Bad content is thrown as
 * ContentError with the file and, where known, the object and field. Sprites of one atlas share
 * its texture.
 */
#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/ContentError.h"
#include "engine/core/Resources.h"

namespace Tolq::Engine {

namespace {
using nlohmann::json;

// Demands exactly N numbers and writes them to out[0] to out[N-1]. Callers pass the address of a
// vector's x, so the vector's members must lie in order without gaps.
template <int N>
void ReadFloats(const json& j, float* out, const ContentPlace& place) {
    if (!j.is_array() || j.size() != N)
        throw ContentError(place, "must be an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number())
            throw ContentError(place, "must hold numbers");
        out[i] = j[static_cast<std::size_t>(i)].get<float>();
    }
}

// Reads pivot, border and pixelsPerUnit members shared by atlas entries and picture settings.
void ReadSpriteSettings(const json& j, Vector2& pivot, Vector4& border, float& ppu,
                        const ContentPlace& where) {
    if (!j.is_object()) throw ContentError(where, "must be a JSON object");
    auto field = [&where](const char* name) {
        return ContentPlace{where.file, where.objectPath, name};
    };
    // A member that is absent leaves its argument untouched, so callers must fill in the defaults
    // beforehand.
    if (auto it = j.find("pivot"); it != j.end()) ReadFloats<2>(*it, &pivot.x, field("pivot"));
    if (auto it = j.find("border"); it != j.end()) ReadFloats<4>(*it, &border.x, field("border"));
    if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
        // Compared after conversion to float, so a positive number too small for a float is
        // refused as zero too.
        if (!it->is_number() || it->get<float>() <= 0)
            throw ContentError(field("pixelsPerUnit"), "must be a positive number");
        ppu = it->get<float>();
    }
}

json ParseFile(const std::filesystem::path& file) {
    try {
        return json::parse(Resources::ReadFile(file));
    } catch (const json::exception& e) {  // broken text, or a number too large for a double
        // Turns the parser's exception into a ContentError, so that the message names the file.
        throw ContentError({file.string()}, std::string("broken JSON: ") + e.what());
    }
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float ppu, Vector4 border) {
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    // A scale of zero or below falls back to 100 here without an error, unlike one read from a
    // file, which is refused earlier.
    s->pixelsPerUnit_ = ppu > 0 ? ppu : 100.0f;
    s->border_ = border;
    if (s->texture_) s->name_ = s->texture_->name();
    return s;
}

// Maps a fraction of the sprite to texture coordinates; fy runs against the rect's y, hence 1 -
// fy. For a 100x50 texture and the rect (10, 20, 40, 20), UV(0.5, 0) is (30/100, 40/50) = (0.3,
// 0.8) and UV(0.5, 1) is (0.3, 0.4). Without a texture the sprite spans the whole 0 to 1 range,
// flipped the same way.
Vector2 Sprite::UV(float fx, float fy) const {
    if (!texture_) return {fx, 1 - fy};
    const float tw = static_cast<float>(texture_->width()),
                th = static_cast<float>(texture_->height());
    return {(rect_.x + rect_.width * fx) / tw, (rect_.y + rect_.height * (1 - fy)) / th};
}

std::shared_ptr<Sprite> Sprite::LoadFromFile(const std::string& path,
                                             const std::filesystem::path& file) {
    auto tex = Resources::Load<Texture2D>(path);
    if (!tex) throw ContentError({file.string()}, "not a readable picture");
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border{0, 0, 0, 0};
    float ppu = 100.0f;
    // The settings file is optional; without it the sprite is centred, has no border and uses 100
    // pixels per unit.
    if (auto settings = Resources::Find(path, {".sprite.json"}))
        ReadSpriteSettings(ParseFile(*settings), pivot, border, ppu, {settings->string()});
    auto s =
        Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())),
               pivot, ppu, border);
    auto slash = path.rfind('/');
    // Replaces the name Create took from the texture with the last part of the path:
    // "ui/icons/star" becomes "star".
    s->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    s->path_ = path;
    return s;
}

std::shared_ptr<Sprite> Sprite::LoadResource(const std::string& path) {
    const auto hash = path.find('#');
    if (hash == std::string::npos) return Resources::Load<Sprite>(path);
    // "ui/icons#star" loads the atlas "ui/icons" and asks it for "star". The split is at the first
    // '#', so a sprite's name may contain another one but the atlas path may not.
    auto atlas = Resources::Load<SpriteAtlas>(std::string_view(path).substr(0, hash));
    return atlas ? atlas->GetSprite(std::string_view(path).substr(hash + 1)) : nullptr;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadResource(const std::string& path) {
    return Resources::Load<SpriteAtlas>(path);
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = sprites_.find(std::string(name));
    return it == sprites_.end() ? nullptr : it->second;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFromFile(const std::string& path,
                                                       const std::filesystem::path& file) {
    const ContentPlace where{file.string()};
    json j = ParseFile(file);
    if (!j.is_object()) throw ContentError(where, "an atlas is a JSON object");
    // Without a "texture" member the picture is looked up under the atlas's own path.
    std::string texPath = path;
    if (auto it = j.find("texture"); it != j.end()) {
        if (!it->is_string())
            throw ContentError({where.file, "", "texture"}, "must be a resource path");
        texPath = it->get<std::string>();
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->path_ = path;
    atlas->texture_ = Resources::Load<Texture2D>(texPath);
    if (!atlas->texture_) throw ContentError(where, "no picture '" + texPath + "' for the atlas");
    float ppu = 100.0f;
    Vector2 pivotDefault{0.5f, 0.5f};
    Vector4 borderDefault{0, 0, 0, 0};
    {
        // Passes on only pixelsPerUnit, so a pivot or border at the top level of the file has no
        // effect; those are set per sprite.
        json top = json::object();
        if (auto it = j.find("pixelsPerUnit"); it != j.end()) top["pixelsPerUnit"] = *it;
        ReadSpriteSettings(top, pivotDefault, borderDefault, ppu, where);
    }
    auto sprites = j.find("sprites");
    if (sprites == j.end() || !sprites->is_object())
        throw ContentError(where,
                           "an atlas needs \"sprites\": {\"name\": {\"rect\": [x, y, w, h]}}");
    const float tw = static_cast<float>(atlas->texture_->width()),
                th = static_cast<float>(atlas->texture_->height());
    // One bad entry throws out of the loop and fails the whole atlas, so no partly filled atlas is
    // returned.
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
        // Each entry of "sprites" is one object of the atlas.
        const ContentPlace at{where.file, it.key()};
        if (!it->is_object() || !it->contains("rect"))
            throw ContentError(at, "needs \"rect\": [x, y, w, h]");
        float r[4];
        ReadFloats<4>((*it)["rect"], r, {at.file, at.objectPath, "rect"});
        // Touching the far edge is allowed: in a 64x64 picture [32, 0, 32, 64] fits, as 32 + 32 =
        // 64, while [40, 0, 32, 64] reaches 72 and is refused. Empty rects are refused too.
        if (r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0 || r[0] + r[2] > tw || r[1] + r[3] > th)
            throw ContentError({at.file, at.objectPath, "rect"},
                               "lies outside the " + std::to_string(static_cast<int>(tw)) + "x" +
                                   std::to_string(static_cast<int>(th)) + " picture");
        // Fresh copies for each entry, so one sprite's overrides do not leak into the next.
        Vector2 pivot = pivotDefault;
        Vector4 border = borderDefault;
        float sppu = ppu;
        ReadSpriteSettings(*it, pivot, border, sppu, at);
        auto s = Sprite::Create(atlas->texture_, Rect(r[0], r[1], r[2], r[3]), pivot, sppu, border);
        s->SetName(it.key());
        // Must keep the form that Sprite::LoadResource splits, so that the stored path finds the
        // same sprite again.
        s->SetResourcePath(path + "#" + it.key());
        atlas->sprites_[it.key()] = std::move(s);
    }
    return atlas;
}

}  // namespace Tolq::Engine
