// Text layout with the default font (WenQuanYi Micro Hei): widths, alignment, wrapping of
// Chinese and Latin, colour tags, typing, and the glyph cache.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;

namespace {

class TextTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Renderer::InitNull(720, 1280);
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        root->AddComponent<Canvas>();
        GameObject* go = GameObject::CreateWith<RectTransform>("Label", root);
        rt_ = static_cast<RectTransform*>(go->transform());
        rt_->SetSizeDelta({200, 100});
        text_ = go->AddComponent<Text>();
        text_->SetFontSize(20);
    }
    void TearDown() override {
        Renderer::Shutdown();
        EngineTest::TearDown();
    }
    float Advance(char32_t c) { return Font::Default()->GetGlyph(20, c).advance; }
    // x extent of the drawn quads.
    std::pair<float, float> Extent() {
        text_->Rebuild();
        float lo = 1e9f, hi = -1e9f;
        for (auto& v : text_->mesh().vertices())
            lo = std::min(lo, v.position.x), hi = std::max(hi, v.position.x);
        return {lo, hi};
    }
    RectTransform* rt_ = nullptr;
    Text* text_ = nullptr;
};

TEST_F(TextTest, PreferredWidthIsTheWidestLineUnwrapped) {
    text_->SetText("Hello 你好");
    float w = 0;
    for (char32_t c : std::u32string(U"Hello 你好")) w += Advance(c);
    EXPECT_FLOAT_EQ(text_->preferredWidth(), w);
    EXPECT_GT(Advance(U'你'), Advance(U'l'));
    text_->SetText("ab\nabcd\n");
    EXPECT_FLOAT_EQ(text_->preferredWidth(),
                    Advance('a') + Advance('b') + Advance('c') + Advance('d'));
    text_->SetText("");
    EXPECT_EQ(text_->preferredWidth(), 0);
    // Tags take no room.
    text_->SetText("<color=#FF0000>ab</color>");
    EXPECT_FLOAT_EQ(text_->preferredWidth(), Advance('a') + Advance('b'));
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
    text_->SetText("mmm");
    const float w = text_->preferredWidth();
    struct Case {
        TextAnchor a;
        float left;  // where the line starts, from the rectangle's centre
    } cases[] = {{TextAnchor::UpperLeft, -100},
                 {TextAnchor::MiddleCenter, -w / 2},
                 {TextAnchor::LowerRight, 100 - w}};
    for (auto& c : cases) {
        text_->SetAlignment(c.a);
        const auto [lo, hi] = Extent();
        EXPECT_NEAR(lo, c.left, 2.5f)
            << static_cast<int>(c.a);  // glyph bearings and pixel snapping
        EXPECT_NEAR(hi, c.left + w, 2.5f) << static_cast<int>(c.a);
    }
    // Vertical: the upper line's top is near the rectangle's top, the lower one's bottom near its
    // bottom.
    text_->SetAlignment(TextAnchor::UpperCenter);
    text_->Rebuild();
    float top = -1e9f;
    for (auto& v : text_->mesh().vertices()) top = std::max(top, v.position.y);
    EXPECT_LE(top, 50);
    EXPECT_GT(top, 35);
}

TEST_F(TextTest, ChineseWrapsBetweenCharactersAndLatinAtSpaces) {
    const float cjk = Advance(U'字');
    rt_->SetSizeDelta({cjk * 4 + 1, 200});
    struct Case {
        const char* text;
        int lines;
    } cases[] = {
        {"一二三四五六七八", 2},
        {"一二三四五六七八九", 3},
        {"一二三四，五六七", 3},  // the comma may not start line two, so 四 goes with it
        {"", 0},
        {"一\n二", 2},
    };
    for (auto& c : cases) {
        text_->SetText(c.text);
        text_->preferredHeight();
        EXPECT_EQ(text_->lineCount(), c.lines) << c.text;
    }
    text_->SetText("一二三四，五六七");
    text_->Rebuild();
    // Line two starts with 四: its first glyph sits at the left edge, one line down.
    EXPECT_FLOAT_EQ(text_->preferredHeight(), 3 * Font::Default()->LineHeight(20));

    const float space = Advance(' ');
    const float word = Advance('a') * 3;
    rt_->SetSizeDelta({word * 2 + space + 1, 200});
    text_->SetText("aaa aaa aaa");
    text_->preferredHeight();
    EXPECT_EQ(text_->lineCount(), 2);
    text_->SetText("aaaaaaaaaaaaaaaaaaaa");  // one word wider than the line is cut
    text_->preferredHeight();
    EXPECT_GE(text_->lineCount(), 3);
    text_->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    text_->preferredHeight();
    EXPECT_EQ(text_->lineCount(), 1);
}

TEST_F(TextTest, ColourTagsTintAndTypingRevealsCodePoints) {
    text_->SetColor({1, 1, 1, 0.5f});
    text_->SetText("a<color=#00FF00>绿色</color>b<colour=x>");
    EXPECT_EQ(text_->characterCount(), 4 + 10);  // an unknown tag stays as text
    text_->SetVisibleCharacters(3);
    text_->Rebuild();
    const auto& v = text_->mesh().vertices();
    ASSERT_EQ(v.size(), 12u);  // a, 绿, 色
    EXPECT_EQ(v[0].color, (Color32{255, 255, 255, 128}));
    EXPECT_EQ(v[4].color, (Color32{0, 255, 0, 128}));
    EXPECT_EQ(v[8].color, (Color32{0, 255, 0, 128}));
    text_->SetVisibleCharacters(0);
    text_->Rebuild();
    EXPECT_TRUE(text_->mesh().vertices().empty());
    text_->SetSupportRichText(false);
    text_->SetVisibleCharacters(-1);
    EXPECT_EQ(text_->characterCount(),
              static_cast<int>(std::u32string(U"a<color=#00FF00>绿色</color>b<colour=x>").size()));
}

TEST_F(TextTest, GlyphsAreRasterisedOncePerSizeAndCodePoint) {
    text_->SetText("缓存测试 cache");
    Frames(1);
    const auto after = Font::RasterizeCount();
    const auto rebuilds = text_->rebuildCount();
    Frames(10);
    EXPECT_EQ(Font::RasterizeCount(), after);
    EXPECT_EQ(text_->rebuildCount(), rebuilds);
    text_->SetText("测试缓存 ache");  // the same glyphs again
    Frames(1);
    EXPECT_EQ(Font::RasterizeCount(), after);
    EXPECT_EQ(text_->rebuildCount(), rebuilds + 1);
    text_->SetFontSize(21);  // a new size is new glyphs
    Frames(1);
    EXPECT_GT(Font::RasterizeCount(), after);
}

TEST_F(TextTest, BrokenUtf8ShowsReplacementCharacters) {
    text_->SetText(std::string("a\xE4\xBD") + "b\xFF");
    EXPECT_EQ(text_->characterCount(), 5);  // a, U+FFFD, U+FFFD, b, U+FFFD
    text_->Rebuild();
    EXPECT_FALSE(text_->mesh().vertices().empty());
}

TEST_F(TextTest, TruncationShowsOnlyWholeLines) {
    const float lineH = Font::Default()->LineHeight(20);
    rt_->SetSizeDelta({400, lineH * 2.5f});
    text_->SetText("1\n2\n3\n4");
    text_->Rebuild();
    EXPECT_EQ(text_->mesh().vertices().size(), 8u);
    text_->SetVerticalOverflow(Text::VerticalWrapMode::Overflow);
    text_->Rebuild();
    EXPECT_EQ(text_->mesh().vertices().size(), 16u);
}

// What a label cannot show of its text is named, so a layout check can fail on it.
TEST_F(TextTest, FitProblemNamesWhatDoesNotShow) {
    const float lineH = Font::Default()->LineHeight(20);
    const float mmm = 3 * Advance('m');
    const std::string wider =
        Tolq::Cat(static_cast<int>(std::ceil(mmm)), " units wider than its box");
    struct Case {
        const char* text;
        Vector2 box;
        Text::HorizontalWrapMode wrap;
        std::string problem;
    } cases[] = {
        {"mmm mmm", {mmm + 1, lineH * 2}, Text::HorizontalWrapMode::Wrap, ""},
        {"mmm mmm mmm", {mmm + 1, lineH * 2.5f}, Text::HorizontalWrapMode::Wrap, "3 lines, 2 fit"},
        {"1\n2", {400, lineH * 1.5f}, Text::HorizontalWrapMode::Wrap, "2 lines, 1 fit"},
        {"a mmmmmm",
         {mmm + 1, lineH * 4},
         Text::HorizontalWrapMode::Wrap,
         "the word 'mmmmmm' is cut"},
        // Chinese breaks between any two characters.
        {"你好你好你好", {Advance(U'你') * 3 + 1, lineH * 2}, Text::HorizontalWrapMode::Wrap, ""},
        {"mmm", {mmm + 1, lineH}, Text::HorizontalWrapMode::Overflow, ""},
        {"mmmmmm", {mmm, lineH}, Text::HorizontalWrapMode::Overflow, wider},
        {"", {1, 1}, Text::HorizontalWrapMode::Wrap, ""},
    };
    for (const Case& c : cases) {
        rt_->SetSizeDelta(c.box);
        text_->SetHorizontalOverflow(c.wrap);
        text_->SetText(c.text);
        EXPECT_EQ(text_->FitProblem(), c.problem) << c.text;
    }
    // Typing hides the tail, but the whole text must fit.
    rt_->SetSizeDelta({400, lineH * 1.5f});
    text_->SetHorizontalOverflow(Text::HorizontalWrapMode::Wrap);
    text_->SetText("1\n2");
    text_->SetVisibleCharacters(1);
    EXPECT_EQ(text_->FitProblem(), "2 lines, 1 fit");
}

}  // namespace
