#pragma once
// Fonts and their glyph atlas. Glyphs are rasterised once per (pixel size, code point) with
// stb_truetype (the same rasteriser on the desktop and in the browser, so text looks the same)
// into one growing atlas picture per font, and cached for the run. The default font is
// WenQuanYi Micro Hei, which covers Chinese and Latin: a configured path wins (SetDefaultFontPath
// or $TOLQ_FONT), else fontconfig's answer (desktop), else the Debian path (the web bundle
// carries the file there).
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace Tolq::Engine {

class Texture2D;

struct Glyph {
    int x = 0, y = 0, w = 0,
        h = 0;     // pixels in the atlas (top-left origin); w == 0: nothing to draw
    int left = 0;  // from the pen to the picture's left edge
    int top = 0;   // from the baseline up to the picture's top edge
    float advance = 0;
};

class Font {
public:
    static constexpr std::array<std::string_view, 3> kExtensions{".ttf", ".ttc", ".otf"};
    static std::shared_ptr<Font> LoadFromFile(const std::string& path,
                                              const std::filesystem::path& file);
    static std::shared_ptr<Font> LoadResource(const std::string& path);
    // The shared default font; throws std::runtime_error when no usable font file is found.
    static std::shared_ptr<Font> Default();
    static void SetDefaultFontPath(std::string path);
    // Where the default font comes from (configured path, fontconfig, Debian path).
    static std::string DefaultFontFile();
    // Glyph pictures made so far by every font (rasterising is what text must not do per frame).
    static std::uint64_t RasterizeCount();

    Font(std::string resourcePath, std::filesystem::path file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& ResourcePath() const { return path_; }
    const std::filesystem::path& file() const { return file_; }

    // The glyph of a code point at a pixel size, rasterised on first use. A code point the font
    // lacks draws the font's missing-glyph box.
    const Glyph& GetGlyph(int size, char32_t cp);
    bool HasGlyph(char32_t cp) const;
    float Ascent(int size);
    float LineHeight(int size);
    const std::shared_ptr<Texture2D>& texture() const { return atlas_; }
    // Bumped when glyph positions in the atlas change (it grew taller or was rebuilt).
    std::uint32_t atlasVersion() const { return atlasVersion_; }

private:
    struct Face;
    // Pixels per font unit for an em of `size` pixels.
    float Scale(int size) const;
    bool Pack(int w, int h, int& x, int& y);

    std::string path_;
    std::filesystem::path file_;
    std::unique_ptr<Face> face_;
    std::vector<std::uint8_t> coverage_;  // one glyph's picture while it is rasterised
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::shared_ptr<Texture2D> atlas_;
    int penX_ = 1, penY_ = 1, rowH_ = 0;
    std::uint32_t atlasVersion_ = 1;
};

}  // namespace Tolq::Engine
