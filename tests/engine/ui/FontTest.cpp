// The rasteriser on the default font: metrics on whole pixels, glyphs placed on the baseline,
// missing code points told, and unusable font files named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "support/TempResources.h"

using namespace Tolq::Engine;

namespace {

TEST(FontTest, GlyphsSitOnTheBaselineWithWholePixelMetrics) {
    auto font = Font::Default();
    for (int size : {12, 20, 48}) {
        SCOPED_TRACE(size);
        const float ascent = font->Ascent(size), line = font->LineHeight(size);
        EXPECT_EQ(ascent, static_cast<int>(ascent));
        EXPECT_GT(ascent, size * 0.6f);
        EXPECT_GE(line, ascent);
        EXPECT_LT(line, size * 1.6f);
        const Glyph& cjk = font->GetGlyph(size, U'你');
        const Glyph& x = font->GetGlyph(size, U'x');
        EXPECT_EQ(cjk.advance, size) << "Chinese glyphs are one em wide";
        EXPECT_EQ(x.advance, static_cast<int>(x.advance));
        // 'x' stands on the baseline, reaching about half the ascent; '你' fills most of the em.
        EXPECT_GT(x.top, 0);
        EXPECT_LE(x.top - x.h, 1);
        EXPECT_LT(x.top, ascent);
        EXPECT_GT(cjk.h, size * 0.7f);
        // The atlas holds the coverage: some ink in the glyph's box.
        int ink = 0;
        const Texture2D& atlas = *font->texture();
        for (int yy = 0; yy < cjk.h; ++yy)
            for (int xx = 0; xx < cjk.w; ++xx)
                ink += atlas.GetPixel(cjk.x + xx, cjk.y + yy).a > 128;
        EXPECT_GT(ink, cjk.w * cjk.h / 10);
    }
    const Glyph& space = font->GetGlyph(20, U' ');
    EXPECT_EQ(space.w, 0) << "nothing to draw";
    EXPECT_GT(space.advance, 0);
}

TEST(FontTest, TellsWhichCodePointsItLacks) {
    auto font = Font::Default();
    EXPECT_TRUE(font->HasGlyph(U'A'));
    EXPECT_TRUE(font->HasGlyph(U'签'));
    EXPECT_FALSE(font->HasGlyph(U'\U0001F9E9'));  // an emoji the font does not draw
}

TEST(FontTest, UnusableFilesAreNamed) {
    TolqTest::TempResources dir("font-test");
    const auto text = Resources::Root() / "notes.ttf";
    std::ofstream(text) << "these are not glyph outlines";
    for (const auto& file : {Resources::Root() / "missing.ttf", text}) {
        try {
            Font::LoadFromFile("Fonts/x", file);
            ADD_FAILURE() << "no error for " << file;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
}

}  // namespace
