/*
 * Turns a string with optional colour tags into glyph quads. EnsureParsed decodes the text into
 * coloured characters, DoLayout breaks those into lines for a given width, and OnPopulateMesh
 * places them in the rectangle. Both intermediate results are cached in Layout: setters clear
 * parsed when the characters change and set laidWidth to -2 when the lines do. There is one set of
 * lines, so measuring at another width replaces it, and methods that need particular lines call
 * DoLayout first. Glyphs live in a font atlas whose version tells when a layout or mesh is out of
 * date.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/EnumCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Utf8.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace Tolq::Engine {

namespace {

struct Char {
    char32_t cp;
    Color32 color;
    bool tinted;  // inside a colour tag
};

// Decodes one UTF-8 sequence; a malformed byte becomes U+FFFD and is skipped alone.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
    // The caller must ensure that i is within the string. The lead byte gives the number of
    // continuation bytes and the first bits: C3 A9 starts with cp = 3 and n = 1, then (3 << 6) |
    // 0x29 gives E9.
    const auto b = static_cast<unsigned char>(s[i]);
    int n = 0;
    char32_t cp = 0;
    if (b < 0x80) {
        ++i;
        return b;
    } else if ((b >> 5) == 6) {
        n = 1, cp = b & 0x1F;
    } else if ((b >> 4) == 14) {
        n = 2, cp = b & 0x0F;
    } else if ((b >> 3) == 30) {
        n = 3, cp = b & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= n; ++k) {
        const std::size_t at = i + static_cast<std::size_t>(k);
        // On a truncated or broken sequence only the lead byte is consumed, so a valid character
        // right after it is still decoded.
        if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[at]) & 0x3F);
    }
    i += static_cast<std::size_t>(n) + 1;
    return cp;
}

// Accepts a listed lowercase name, #RRGGBB or #RRGGBBAA, optionally in double quotes. On failure
// it returns false and leaves out untouched.
bool ParseColor(std::string_view v, Color32& out) {
    struct Named {
        std::string_view name;
        Color32 c;
    };
    static const Named names[] = {{"red", {255, 0, 0, 255}},      {"green", {0, 128, 0, 255}},
                                  {"blue", {0, 0, 255, 255}},     {"white", {255, 255, 255, 255}},
                                  {"black", {0, 0, 0, 255}},      {"yellow", {255, 255, 0, 255}},
                                  {"orange", {255, 165, 0, 255}}, {"grey", {128, 128, 128, 255}}};
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2)
        v = v.substr(1, v.size() - 2);
    for (auto& n : names)
        if (n.name == v) {
            out = n.c;
            return true;
        }
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
    // Alpha starts at 255 for the six-digit form: #ff8000 gives 255, 128, 0, 255.
    unsigned px[4] = {0, 0, 0, 255};
    for (std::size_t k = 0; k < (v.size() - 1) / 2; ++k) {
        auto r = std::from_chars(v.data() + 1 + 2 * k, v.data() + 3 + 2 * k, px[k], 16);
        // from_chars also succeeds after a single digit, as in "1g", so the end pointer must show
        // that both were used.
        if (r.ec != std::errc() || r.ptr != v.data() + 3 + 2 * k) return false;
    }
    out = {static_cast<std::uint8_t>(px[0]), static_cast<std::uint8_t>(px[1]),
           static_cast<std::uint8_t>(px[2]), static_cast<std::uint8_t>(px[3])};
    return true;
}

// Characters next to which a line may break without a space, subject to the two punctuation lists
// below.
bool IsCJK(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F) || (c >= 0x20000 && c <= 0x2FA1F);
}
// Characters that must not begin a line / end a line.
bool NoLineStart(char32_t c) {
    static const char32_t list[] = {U'，', U'。', U'！', U'？', U'、', U'；', U'：',
                                    U'」', U'』', U'）', U'】', U'》', U'〉', U'”',
                                    U'’',  U'…',  U'—',  U'～', U',',  U'.',  U'!',
                                    U'?',  U';',  U':',  U')',  U']',  U'}',  U'%'};
    return std::find(std::begin(list), std::end(list), c) != std::end(list);
}
bool NoLineEnd(char32_t c) {
    static const char32_t list[] = {U'「', U'『', U'（', U'【', U'《', U'〈',
                                    U'“',  U'‘',  U'(',  U'[',  U'{'};
    return std::find(std::begin(list), std::end(list), c) != std::end(list);
}

}  // namespace

struct Text::Layout {
    // Parsed text.
    bool parsed = false;
    // Line indexes point into this array, so reparsing must also invalidate the lines.
    std::vector<Char> chars;
    // Lines of the last layout: [first, end) into chars, width in pixels.
    struct Line {
        // The range keeps trailing spaces although width leaves them out. The newline that ends a
        // line belongs to no range.
        std::size_t first, end;
        float width;
    };
    std::vector<Line> lines;
    // -2 marks the lines as stale; -1 is a real request meaning no wrapping.
    float laidWidth = -2;  // width the lines were made for
    // Atlas version at the end of the last layout.
    std::uint32_t laidAtlas = 0;
    int laidSize = 0;
    float lineSpacing = 0;
};

Text::Text() : layout_(std::make_unique<Layout>()) {}
// Defined here because deleting a Layout needs its complete type.
Text::~Text() = default;

void Text::SetText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    layout_->parsed = false;
    layout_->laidWidth = -2;
    SetVerticesDirty();
}

const std::shared_ptr<Font>& Text::font() const {
    // The default font is fetched on first use and stored, so later calls return the same one.
    if (!font_) const_cast<Text*>(this)->font_ = Font::Default();
    return font_;
}

void Text::SetFont(const std::shared_ptr<Font>& f) {
    font_ = f;
    layout_->laidWidth = -2;
    SetVerticesDirty();
}

void Text::SetFontSize(int s) {
    // Clamping comes before the comparison, so asking for 500 when the size is already 300 keeps
    // the cached lines.
    s = std::clamp(s, 1, 300);
    if (s == fontSize_) return;
    fontSize_ = s;
    layout_->laidWidth = -2;
    SetVerticesDirty();
}

void Text::SetLineSpacing(float s) {
    // Spacing only moves lines vertically, so the line breaks stay valid and just the mesh is
    // rebuilt.
    lineSpacing_ = s;
    SetVerticesDirty();
}
void Text::SetAlignment(TextAnchor a) {
    alignment_ = a;
    SetVerticesDirty();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    hWrap_ = m;
    layout_->laidWidth = -2;
    SetVerticesDirty();
}
void Text::SetVerticalOverflow(VerticalWrapMode m) {
    vWrap_ = m;
    SetVerticesDirty();
}
void Text::SetSupportRichText(bool r) {
    richText_ = r;
    // Tags switch between markup and literal characters, so the text must be parsed again before
    // it is laid out.
    layout_->parsed = false;
    layout_->laidWidth = -2;
    SetVerticesDirty();
}
void Text::SetVisibleCharacters(int n) {
    if (n == visible_) return;
    // Lines are still broken over the full text, so revealing it step by step does not make words
    // jump between lines.
    visible_ = n;
    SetVerticesDirty();
}

const Texture2D* Text::mainTexture() const {
    return font()->texture().get();
}

void Text::CheckDirty() {
    Graphic::CheckDirty();
    // Glyphs added to a shared font can change its atlas, leaving this mesh with old texture
    // coordinates. font_ is read directly so that the check does not fetch the default font.
    if (font_ && font_->atlasVersion() != seenAtlas_) {
        seenAtlas_ = font_->atlasVersion();
        SetVerticesDirty();
    }
}

void Text::EnsureParsed() const {
    Layout& L = *layout_;
    if (L.parsed) return;
    L.parsed = true;
    L.chars.clear();
    // Open colour tags nest; the innermost one colours the characters, and closing it restores the
    // one outside.
    std::vector<Color32> stack;
    const std::string& s = text_;
    std::size_t i = 0;
    while (i < s.size()) {
        if (richText_ && s[i] == '<') {
            const std::size_t close = s.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag(s.data() + i + 1, close - i - 1);
                Color32 c;
                // A tag that is not understood, has a bad colour or closes nothing falls through
                // and is shown literally, starting with its '<'.
                if (tag.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), c)) {
                    stack.push_back(c);
                    i = close + 1;
                    continue;
                }
                if (tag == "/color" && !stack.empty()) {
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        const char32_t cp = NextCodePoint(s, i);
        // Dropping carriage returns makes "\r\n" count as one line break.
        if (cp == '\r') continue;
        L.chars.push_back({cp, stack.empty() ? Color32{} : stack.back(), !stack.empty()});
    }
}

int Text::characterCount() const {
    EnsureParsed();
    return static_cast<int>(layout_->chars.size());
}

// Greedy line breaking: the pen advances glyph by glyph, and on overflow the line ends at the last
// allowed break, or before the current character if there is none. A negative width breaks only at
// newlines.
void Text::DoLayout(float width) const {
    EnsureParsed();
    Layout& L = *layout_;
    Font& f = *font();
    if (L.laidWidth == width && L.laidAtlas == f.atlasVersion() && L.laidSize == fontSize_) return;
    L.laidWidth = width;
    L.laidSize = fontSize_;
    L.lines.clear();
    const auto& ch = L.chars;
    std::size_t lineStart = 0;
    float pen = 0;
    std::size_t breakAt = 0;  // a break is allowed before this index (0: none yet)
    float widthAtBreak = 0;
    auto endLine = [&](std::size_t end, float w) {
        // Trailing spaces take no room.
        std::size_t e = end;
        // The scan stops at lineStart, so a line of spaces alone ends with width 0 rather than
        // reaching into the previous line.
        while (e > lineStart && ch[e - 1].cp == ' ') {
            w -= f.GetGlyph(fontSize_, ' ').advance;
            --e;
        }
        L.lines.push_back({lineStart, end, std::max(w, 0.0f)});
    };
    for (std::size_t i = 0; i < ch.size(); ++i) {
        const char32_t c = ch[i].cp;
        // A final newline still yields an empty last line, so "a\n" makes two.
        if (c == '\n') {
            endLine(i, pen);
            lineStart = i + 1;
            pen = 0;
            breakAt = 0;
            continue;
        }
        if (i > lineStart) {
            const char32_t prev = ch[i - 1].cp;
            const bool cjkPair = (IsCJK(c) || IsCJK(prev)) && prev != ' ';
            // A break is allowed after a run of spaces, or beside a CJK character unless
            // punctuation would be stranded: in "你好，世" it may fall before 好 or 世 but not before
            // the comma.
            if ((prev == ' ' && c != ' ') || (cjkPair && !NoLineStart(c) && !NoLineEnd(prev))) {
                breakAt = i;
                widthAtBreak = pen;
            }
        }
        const float adv = f.GetGlyph(fontSize_, c).advance;
        // Spaces may hang past the edge, and a line always takes at least one character, so a very
        // narrow width cannot stall the loop. The 0.01 absorbs rounding error.
        if (width >= 0 && pen + adv > width + 0.01f && i > lineStart && c != ' ') {
            if (breakAt > lineStart) {
                // With width 50 and every advance 10, "the cat" overflows at 'a'. The break at
                // index 4 closes "the " with width 30 after trimming, and the pen restarts at 10
                // for the 'c' already passed.
                endLine(breakAt, widthAtBreak);
                lineStart = breakAt;
                pen -= widthAtBreak;
            } else {
                endLine(i, pen);  // one word wider than the line: cut it
                lineStart = i;
                pen = 0;
            }
            breakAt = 0;
            // Re-measure what moved to the new line.
            pen = 0;
            for (std::size_t k = lineStart; k < i; ++k)
                pen += f.GetGlyph(fontSize_, ch[k].cp).advance;
        }
        pen += adv;
    }
    // Text that parses to no characters gets no lines.
    if (!ch.empty()) endLine(ch.size(), pen);
    // Recorded last because fetching glyphs above may itself change the atlas; an earlier value
    // would make the next call lay out again.
    L.laidAtlas = f.atlasVersion();
}

int Text::lineCount() const {
    // Reports the most recent layout, whatever width that was for, without starting one.
    return static_cast<int>(layout_->lines.size());
}

// Describes the first way the text does not fit its rectangle, or returns an empty string. It
// looks for lines that are too wide or words cut by wrapping, then for too many lines, whatever
// the vertical overflow mode.
std::string Text::FitProblem() const {
    const RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return {};
    const Rect r = rt->rect();
    const bool wrap = hWrap_ == HorizontalWrapMode::Wrap;
    DoLayout(wrap ? r.width : -1);
    const Layout& L = *layout_;
    const auto& ch = L.chars;
    for (const auto& line : L.lines) {
        if (!wrap && line.width > r.width + 0.5f)
            return Cat(static_cast<int>(std::ceil(line.width - r.width)),
                       " units wider than its box");
        // The test needs a character on both sides of the line end, so empty leading lines and the
        // last line are skipped.
        if (line.end == 0 || line.end >= ch.size()) continue;
        const char32_t a = ch[line.end - 1].cp, b = ch[line.end].cp;
        // A break between two characters that are neither spaces nor CJK, and not at a newline,
        // means a word was split.
        if (a != ' ' && b != ' ' && b != '\n' && !IsCJK(a) && !IsCJK(b)) {
            // Widen to the nearest space or newline on each side so that the message shows the
            // whole word.
            std::size_t from = line.end, to = line.end;
            while (from > 0 && ch[from - 1].cp != ' ' && ch[from - 1].cp != '\n') --from;
            while (to < ch.size() && ch[to].cp != ' ' && ch[to].cp != '\n') ++to;
            std::string word;
            for (std::size_t i = from; i < to; ++i) AppendUtf8(word, ch[i].cp);
            return Cat("the word '", word, "' is cut");
        }
    }
    const float lineH = font()->LineHeight(fontSize_) * lineSpacing_;
    if (lineH <= 0) return {};
    // A height of 100 with lines of 30 fits 3.
    const auto fit = static_cast<std::size_t>(std::floor(std::max(r.height + 0.01f, 0.0f) / lineH));
    if (L.lines.size() > fit) return Cat(L.lines.size(), " lines, ", fit, " fit");
    return {};
}

float Text::preferredWidth() const {
    // Unwrapped, so the result is the longest line between newlines, whatever the current
    // rectangle width.
    DoLayout(-1);
    float w = 0;
    for (auto& l : layout_->lines) w = std::max(w, l.width);
    return w;
}

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    // When wrapping, the height depends on the current width, so the rectangle must have its width
    // before this is asked.
    DoLayout(hWrap_ == HorizontalWrapMode::Wrap && rt ? rt->rect().width : -1);
    return static_cast<float>(layout_->lines.size()) * font()->LineHeight(fontSize_) * lineSpacing_;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    const Rect r = rt->rect();
    Font& f = *font();
    // Must run before the atlas version and size are read, since it can add glyphs. Noting the
    // version afterwards stops CheckDirty from rebuilding the mesh for glyphs this text added
    // itself.
    DoLayout(hWrap_ == HorizontalWrapMode::Wrap ? r.width : -1);
    // Layout met every glyph, so the atlas is final for this mesh.
    seenAtlas_ = f.atlasVersion();
    const Layout& L = *layout_;
    const float lineH = f.LineHeight(fontSize_) * lineSpacing_;
    const float ascent = f.Ascent(fontSize_);
    const int a = static_cast<int>(alignment_);
    // Anchors are numbered row by row, three to a row: 5 gives column 2, row 1, which is middle
    // right.
    const int col = a % 3, row = a / 3;  // 0 upper/left, 1 middle/centre, 2 lower/right
    std::size_t shownLines = L.lines.size();
    if (vWrap_ == VerticalWrapMode::Truncate && lineH > 0) {
        // Only lines that fit whole are shown.
        const auto fit = static_cast<std::size_t>(std::floor((r.height + 0.01f) / lineH));
        shownLines = std::min(shownLines, fit);
    }
    const float blockH = static_cast<float>(shownLines) * lineH;
    // The block is measured from the shown lines only, so truncated text is still centred or
    // bottom-aligned. Y grows upwards and lines are placed downwards from top.
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + blockH * 0.5f : r.yMin() + blockH;
    const Color32 base = Color32::From(color());
    const Texture2D& atlas = *f.texture();
    const float tw = static_cast<float>(atlas.width()), th = static_cast<float>(atlas.height());
    const int limit = visible_ < 0 ? static_cast<int>(L.chars.size()) : visible_;
    for (std::size_t li = 0; li < shownLines; ++li) {
        const auto& line = L.lines[li];
        float x = col == 0   ? r.xMin()
                  : col == 1 ? r.center().x - line.width * 0.5f
                             : r.xMax() - line.width;
        // Baseline and line start are rounded to whole units; within a line x then moves by the
        // glyph advances.
        const float baseline = std::round(top - ascent - static_cast<float>(li) * lineH);
        x = std::round(x);
        for (std::size_t i = line.first; i < line.end; ++i) {
            // The limit counts parsed characters, including spaces and newlines. Indexes only grow
            // from line to line, so the whole mesh can stop here.
            if (static_cast<int>(i) >= limit) return;
            const Char& c = L.chars[i];
            const Glyph& g = f.GetGlyph(fontSize_, c.cp);
            // A glyph without a bitmap, such as a space, draws nothing but still advances x.
            if (g.w > 0) {
                Color32 k = base;
                // A tag replaces the colour but its alpha is multiplied by the graphic's, so
                // fading the text fades tagged parts too: 128 with 128 gives 64.
                if (c.tinted)
                    k = {c.color.r, c.color.g, c.color.b,
                         static_cast<std::uint8_t>(c.color.a * base.a / 255)};
                const float x0 = x + static_cast<float>(g.left),
                            y1 = baseline + static_cast<float>(g.top);
                const float x1 = x0 + static_cast<float>(g.w), y0 = y1 - static_cast<float>(g.h);
                const float u0 = g.x / tw, u1 = (g.x + g.w) / tw, v0 = g.y / th,
                            v1 = (g.y + g.h) / th;
                // Corners run bottom left, top left, top right, bottom right. The top edge takes
                // v0 because atlas rows count down from the glyph's top while y counts up.
                const UIVertex q[4] = {{{x0, y0, 0}, k, {u0, v1}},
                                       {{x0, y1, 0}, k, {u0, v0}},
                                       {{x1, y1, 0}, k, {u1, v0}},
                                       {{x1, y0, 0}, k, {u1, v1}}};
                vh.AddQuad(q);
            }
            x += g.advance;
        }
    }
}

using HWrap = Text::HorizontalWrapMode;
using VWrap = Text::VerticalWrapMode;
TOLQ_NAMED_ENUM(TextAnchor, TOLQ_ENUM_NAME(TextAnchor, UpperLeft),
                TOLQ_ENUM_NAME(TextAnchor, UpperCenter), TOLQ_ENUM_NAME(TextAnchor, UpperRight),
                TOLQ_ENUM_NAME(TextAnchor, MiddleLeft), TOLQ_ENUM_NAME(TextAnchor, MiddleCenter),
                TOLQ_ENUM_NAME(TextAnchor, MiddleRight), TOLQ_ENUM_NAME(TextAnchor, LowerLeft),
                TOLQ_ENUM_NAME(TextAnchor, LowerCenter), TOLQ_ENUM_NAME(TextAnchor, LowerRight));
TOLQ_NAMED_ENUM(HWrap, TOLQ_ENUM_NAME(HWrap, Wrap), TOLQ_ENUM_NAME(HWrap, Overflow));
TOLQ_NAMED_ENUM(VWrap, TOLQ_ENUM_NAME(VWrap, Truncate), TOLQ_ENUM_NAME(VWrap, Overflow));

// Properties are bound to the setters, so values assigned through them are clamped and invalidate
// the caches as calls from code do.
TOLQ_COMPONENT(Text, "Text") {
    t.Base<Graphic>();
    t.Property<const std::string&>("text", &Text::text, &Text::SetText);
    t.Property<const std::shared_ptr<Font>&>("font", &Text::font, &Text::SetFont);
    t.Property<int>("fontSize", &Text::fontSize, &Text::SetFontSize);
    t.Property<float>("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing);
    t.Property<TextAnchor>("alignment", &Text::alignment, &Text::SetAlignment);
    t.Property<HWrap>("horizontalOverflow", &Text::horizontalOverflow,
                      &Text::SetHorizontalOverflow);
    t.Property<VWrap>("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
    t.Property<bool>("supportRichText", &Text::supportRichText, &Text::SetSupportRichText);
}

}  // namespace Tolq::Engine
