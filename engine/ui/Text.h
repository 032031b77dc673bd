#pragma once
// UI text: UTF-8, Chinese and Latin from one glyph atlas; alignment, colour, size, line spacing,
// wrapping (Latin at spaces, Chinese between any two characters, closing punctuation never starts
// a line), rich-text colour tags <color=#RRGGBB>…</color>, and a count of visible code points for
// typing effects (tags are never cut). The mesh is rebuilt only when something changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace Tolq::Engine {

class Font;

class Text : public Graphic, public ILayoutElement {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    Text();
    ~Text() override;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    // The font drawn with (the default font unless set).
    const std::shared_ptr<Font>& font() const;
    void SetFont(const std::shared_ptr<Font>& f);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return hWrap_; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return vWrap_; }
    void SetVerticalOverflow(VerticalWrapMode m);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool r);

    // Code points shown, counted without tags; -1 shows all.
    int visibleCharacters() const { return visible_; }
    void SetVisibleCharacters(int n);
    // Code points of the text without its tags.
    int characterCount() const;

    // Width of the widest line without wrapping; height of the text wrapped to the current width.
    float preferredWidth() const override;
    float preferredHeight() const override;
    // Lines of the last layout.
    int lineCount() const;
    // Why the whole text does not show inside its rectangle ("3 lines, 2 fit", "the word 'X'
    // is cut", "12 units wider than its box"); empty when it fits. Reads the full text even
    // while visibleCharacters hides part of it.
    std::string FitProblem() const;

    const Texture2D* mainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    void CheckDirty() override;

private:
    struct Layout;
    void EnsureParsed() const;
    // Lays the text out at the given width (no wrapping when width < 0) into layout_.
    void DoLayout(float width) const;

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    float lineSpacing_ = 1.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode hWrap_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vWrap_ = VerticalWrapMode::Truncate;
    bool richText_ = true;
    int visible_ = -1;
    std::uint32_t seenAtlas_ = 0;
    std::unique_ptr<Layout> layout_;
};

}  // namespace Tolq::Engine
