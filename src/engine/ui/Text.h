#pragma once
// A text label. With rich text on, the markup is parsed into runs (see RichText.h). The sizes it
// reports to layout are estimates until fonts exist: each character advances half its size (or its
// monospace advance), a sprite its size, and a line is 1.2 sizes high.
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class Text : public Graphic, public ILayoutElement {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldItalic };

    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
    bool wordWrap = true;
    float lineSpacing = 1.0f;
    std::string font;
    // Best fit: the largest base size from min to max at which the text fits its rectangle.
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10.0f;
    float resizeTextMaxSize = 40.0f;

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    // Copies into the text's own storage, so a label rewritten often allocates nothing once its
    // storage is large enough.
    void AssignText(std::string_view value) { text_.assign(value.data(), value.size()); }

    // Parsed lazily and kept until the text or its base style changes.
    const RichText& parsed() const;
    const std::string& visibleText() const { return parsed().visibleText; }
    const std::vector<TextRun>& runs() const { return parsed().runs; }

    Vector2 preferredSize() const;
    float preferredWidth() const override { return preferredSize().x; }
    float preferredHeight() const override { return preferredSize().y; }
    float minWidth() const override { return 0.0f; }
    float minHeight() const override { return 0.0f; }

private:
    std::string text_;
    mutable RichText cache_;
    mutable bool cacheValid_ = false;
    mutable std::string cacheText_;
    mutable float cacheSize_ = 0.0f;
    mutable Color cacheColor_{};
    mutable FontStyle cacheStyle_ = FontStyle::Normal;
    mutable bool cacheRich_ = true;
};

}  // namespace Engine
