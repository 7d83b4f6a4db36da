#pragma once
// How one kind of immediate-mode widget looks: a background per interaction state, text colour,
// alignment, font size and spacing. Skins hold one style per widget kind (see GuiTheme).
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

// Space added inside (padding) or around (margin) a widget's rectangle, in GUI units.
struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;

    constexpr RectOffset() = default;
    constexpr RectOffset(float l, float r, float t, float b) : left(l), right(r), top(t), bottom(b) {}
    constexpr float horizontal() const { return left + right; }
    constexpr float vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// The look of one interaction state. A background texture is stretched over the widget; without
// one, `fill` is drawn when it is not fully transparent.
struct GuiStyleState {
    TexturePtr background;
    Color fill = Color::clear();
    Color textColor = Color::white();
};

class GuiStyle {
public:
    GuiStyle() = default;
    explicit GuiStyle(std::string styleName) : name(std::move(styleName)) {}

    std::string name;
    GuiStyleState normal;
    GuiStyleState hover;
    GuiStyleState active;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // 0 uses the GUI's default font size.
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    bool wordWrap = false;
    RectOffset padding;
    RectOffset margin;
    // 0 sizes the widget from its content.
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    // Layout widgets of this style take the full width available.
    bool stretchWidth = false;

    // Hover and active fall back to normal when they have neither a texture nor a fill.
    const GuiStyleState& StateFor(bool hovered, bool activeLook) const {
        auto has = [](const GuiStyleState& s) { return s.background || s.fill.a > 0.0f; };
        if (activeLook && has(active)) return active;
        if (hovered && has(hover)) return hover;
        return normal;
    }
};

}  // namespace Engine
