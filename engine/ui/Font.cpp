#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"

namespace Tolq::Engine {

namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasMaxHeight = 4096;
std::uint64_t g_rasterized = 0;
std::string& ConfiguredPath() {
    static std::string p;
    return p;
}

void EnsureTtf() {
    static bool ok = [] {
        if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
        return true;
    }();
    (void)ok;
}

// Asked of the fontconfig library once per run: the answer does not change while the game runs,
// and a lookup costs milliseconds (it read the whole font cache on every panel's first text).
const std::string& FontconfigMatch() {
    static const std::string file = [] {
        std::string out;
        FcConfig* config = FcInitLoadConfigAndFonts();
        if (!config) return out;
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
        if (pattern) {
            FcConfigSubstitute(config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
                FcChar8* path = nullptr;
                if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                    out = reinterpret_cast<const char*>(path);
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
        }
        FcConfigDestroy(config);
        return out;
    }();
    return file;
}
}  // namespace

std::uint64_t Font::RasterizeCount() {
    return g_rasterized;
}

void Font::SetDefaultFontPath(std::string path) {
    ConfiguredPath() = std::move(path);
}

std::string Font::DefaultFontFile() {
    std::error_code ec;
    if (!ConfiguredPath().empty()) return ConfiguredPath();
    if (const char* env = std::getenv("TOLQ_FONT"); env && *env) return env;
    const std::string& fc = FontconfigMatch();
    if (!fc.empty() && fc.find("wqy-microhei") != std::string::npos &&
        std::filesystem::exists(fc, ec))
        return fc;
    return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static std::string loadedFrom;
    const std::string file = DefaultFontFile();
    if (!font || loadedFrom != file) {
        Profile::Scope profile("fonts");
        std::error_code ec;
        if (!std::filesystem::exists(file, ec))
            throw std::runtime_error("no font file at " + file +
                                     " (install fonts-wqy-microhei or set TOLQ_FONT)");
        font = std::make_shared<Font>("", file);
        font->SizeHandle(16);  // fail here, not in the middle of a frame, if the file is unusable
        loadedFrom = file;
    }
    return font;
}

std::shared_ptr<Font> Font::LoadFromFile(const std::string& path,
                                         const std::filesystem::path& file) {
    auto f = std::make_shared<Font>(path, file);
    f->SizeHandle(16);
    return f;
}

std::shared_ptr<Font> Font::LoadResource(const std::string& path) {
    if (path.empty()) return Default();
    return Resources::Load<Font>(path);
}

Font::Font(std::string resourcePath, std::filesystem::path file)
    : path_(std::move(resourcePath)),
      file_(std::move(file)),
      atlas_(std::make_shared<Texture2D>(kAtlasWidth, 256, "GlyphAtlas")) {}

Font::~Font() {
    for (auto& [s, f] : sizes_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* Font::SizeHandle(int size) {
    auto it = sizes_.find(size);
    if (it != sizes_.end()) return it->second;
    EnsureTtf();
    TTF_Font* f = TTF_OpenFont(file_.string().c_str(), size);
    if (!f) throw std::runtime_error("cannot open font " + file_.string() + ": " + TTF_GetError());
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    sizes_.emplace(size, f);
    return f;
}

float Font::Ascent(int size) {
    return static_cast<float>(TTF_FontAscent(SizeHandle(size)));
}
float Font::LineHeight(int size) {
    return static_cast<float>(TTF_FontLineSkip(SizeHandle(size)));
}

bool Font::Pack(int w, int h, int& x, int& y) {
    if (penX_ + w + 1 > kAtlasWidth) {
        penX_ = 1;
        penY_ += rowH_ + 1;
        rowH_ = 0;
    }
    while (penY_ + h + 1 > atlas_->height()) {
        if (atlas_->height() * 2 > kAtlasMaxHeight) return false;
        atlas_->Resize(kAtlasWidth, atlas_->height() * 2);
        ++atlasVersion_;  // texture coordinates of every glyph changed
    }
    x = penX_;
    y = penY_;
    penX_ += w + 1;
    rowH_ = std::max(rowH_, h);
    return true;
}

const Glyph& Font::GetGlyph(int size, char32_t cp) {
    const std::uint64_t key = (static_cast<std::uint64_t>(size) << 32) | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    TTF_Font* f = SizeHandle(size);
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) == 0)
        g.advance = static_cast<float>(adv);
    SDL_Surface* s =
        cp > 32 ? TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255}) : nullptr;
    if (s) {
        ++g_rasterized;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (rgba) {
            SDL_LockSurface(rgba);
            // Crop to the inked part.
            int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
            auto alpha = [&](int x, int y) {
                const auto* row = static_cast<const std::uint32_t*>(rgba->pixels) +
                                  static_cast<std::size_t>(y) * (rgba->pitch / 4);
                return static_cast<std::uint8_t>(row[x] >> 24);
            };
            for (int y = 0; y < rgba->h; ++y)
                for (int x = 0; x < rgba->w; ++x)
                    if (alpha(x, y)) {
                        x0 = std::min(x0, x), x1 = std::max(x1, x);
                        y0 = std::min(y0, y), y1 = std::max(y1, y);
                    }
            if (x1 >= 0) {
                const int w = x1 - x0 + 1, h = y1 - y0 + 1;
                int ax = 0, ay = 0;
                if (!Pack(w, h, ax, ay)) {
                    // Full: start over; every text rebuilds against the new atlas.
                    glyphs_.clear();
                    atlas_ = std::make_shared<Texture2D>(kAtlasWidth, 256, "GlyphAtlas");
                    penX_ = penY_ = 1;
                    rowH_ = 0;
                    ++atlasVersion_;
                    Pack(w, h, ax, ay);
                }
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        std::uint8_t* p =
                            atlas_->Data() +
                            (static_cast<std::size_t>(ay + y) * kAtlasWidth + ax + x) * 4;
                        p[0] = p[1] = p[2] = 255;
                        p[3] = alpha(x0 + x, y0 + y);
                    }
                atlas_->MarkChanged();
                g.x = ax, g.y = ay, g.w = w, g.h = h;
                // The rendered cell starts at the pen (shifted right by a negative minx) with its
                // top at the font's ascent.
                g.left = x0 + std::min(minx, 0);
                g.top = TTF_FontAscent(f) - y0;
            }
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace Tolq::Engine
