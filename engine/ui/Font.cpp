#include "engine/ui/Font.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <stb_truetype.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/FontPreload.h"

namespace Tolq::Engine {

namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasMaxHeight = 4096;
std::uint64_t g_rasterized = 0;
std::string& ConfiguredPath() {
    static std::string p;
    return p;
}

// Asked of the fontconfig library once per run: the answer does not change while the game runs,
// and a lookup costs milliseconds (it read the whole font cache on every panel's first text).
const std::string& FontconfigMatch() {
    static const std::string file = [] {
        std::string out;
#ifndef __EMSCRIPTEN__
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
#endif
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

namespace {
// The default font opened ahead, off the main thread (PreloadDefaultFont).
struct Preload {
    std::mutex lock;
    std::thread worker;
    std::string file;
    std::shared_ptr<Font> font;
    ~Preload() {
        if (worker.joinable()) worker.join();
    }
};
Preload& ThePreload() {
    static Preload p;
    return p;
}
}  // namespace

void PreloadDefaultFont() {
    Preload& p = ThePreload();
    std::lock_guard hold(p.lock);
    if (p.worker.joinable() || p.font) return;
    p.worker = std::thread([&p] {
        try {
            std::string file = Font::DefaultFontFile();
            std::error_code ec;
            if (!std::filesystem::exists(file, ec)) return;
            auto font = std::make_shared<Font>("", file);
            std::lock_guard hold(p.lock);
            p.file = std::move(file);
            p.font = std::move(font);
        } catch (const std::exception&) {
            // Default() opens it again on the main thread and reports what is wrong.
        }
    });
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static std::string loadedFrom;
    if (!font) {
        Preload& p = ThePreload();
        Profile::Scope profile("fonts");  // the wait, when the preload is still running
        if (p.worker.joinable()) p.worker.join();
        if (p.font) {
            font = std::move(p.font);
            loadedFrom = std::move(p.file);
        }
    }
    const std::string file = DefaultFontFile();
    if (!font || loadedFrom != file) {
        Profile::Scope profile("fonts");
        std::error_code ec;
        if (!std::filesystem::exists(file, ec))
            throw std::runtime_error("no font file at " + file +
                                     " (install fonts-wqy-microhei or set TOLQ_FONT)");
        font = std::make_shared<Font>("", file);  // throws here, not mid-frame, if unusable
        loadedFrom = file;
    }
    return font;
}

std::shared_ptr<Font> Font::LoadFromFile(const std::string& path,
                                         const std::filesystem::path& file) {
    return std::make_shared<Font>(path, file);
}

std::shared_ptr<Font> Font::LoadResource(const std::string& path) {
    if (path.empty()) return Default();
    return Resources::Load<Font>(path);
}

// The font file's bytes: mapped read-only where the platform can (the default font is a 5 MB
// collection of which a run reads a few glyphs' worth; mapped pages are shared with the page
// cache and only those touched count against the process), else read whole.
struct Font::Face {
    FileBytes bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
};

Font::Font(std::string resourcePath, std::filesystem::path file)
    : path_(std::move(resourcePath)),
      file_(std::move(file)),
      face_(std::make_unique<Face>()),
      atlas_(std::make_shared<Texture2D>(kAtlasWidth, 256, "GlyphAtlas")) {
    if (!face_->bytes.Open(file_))
        throw std::runtime_error("cannot open font " + file_.string() + ": no such file");
    const unsigned char* data = face_->bytes.data();
    // A collection (.ttc) holds several faces; the first is the regular one.
    const int offset = face_->bytes.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&face_->info, data, offset))
        throw std::runtime_error("cannot open font " + file_.string() +
                                 ": not a TrueType or OpenType font");
    stbtt_GetFontVMetrics(&face_->info, &face_->ascent, &face_->descent, &face_->lineGap);
}

Font::~Font() = default;

float Font::Scale(int size) const {
    // `size` is the em in pixels, as a 72-dpi point size would be.
    return stbtt_ScaleForMappingEmToPixels(&face_->info, static_cast<float>(size));
}

float Font::Ascent(int size) {
    return std::ceil(static_cast<float>(face_->ascent) * Scale(size));
}
float Font::LineHeight(int size) {
    return std::ceil(static_cast<float>(face_->ascent - face_->descent + face_->lineGap) *
                     Scale(size));
}

bool Font::HasGlyph(char32_t cp) const {
    return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(cp)) != 0;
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
    const stbtt_fontinfo& info = face_->info;
    const float scale = Scale(size);
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    // Whole-pixel advances keep every glyph on the pixel grid, so strokes stay sharp.
    g.advance = std::round(static_cast<float>(advance) * scale);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (cp > 32) stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        ++g_rasterized;
        coverage_.assign(static_cast<std::size_t>(w) * h, 0);
        stbtt_MakeGlyphBitmap(&info, coverage_.data(), w, h, w, scale, scale, index);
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
                    atlas_->Data() + (static_cast<std::size_t>(ay + y) * kAtlasWidth + ax + x) * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = coverage_[static_cast<std::size_t>(y) * w + x];
            }
        atlas_->MarkChanged();
        g.x = ax, g.y = ay, g.w = w, g.h = h;
        g.left = x0;
        g.top = -y0;  // the box's y runs down from the baseline
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace Tolq::Engine
