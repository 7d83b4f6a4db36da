/*
 * Fills a new skin with the default colours and spacing, and looks styles up by name. Both
 * FindStyle overloads share one search, and GetStyle builds on it so that callers get a usable
 * style even for an unknown name. Default hands out one shared skin that callers can modify, so a
 * change to it shows wherever that skin is used.
 */
#include "engine/gui/GuiTheme.h"

#include <cctype>

#include "engine/io/Debug.h"

namespace Engine {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    // Equal lengths are checked first, so the loop can index both views with i. The casts matter
    // because std::tolower is undefined for negative char values.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The default look: the dark theme of the underlying GUI toolkit, so widgets drawn through
// styles match the toolkit's own toggles, sliders and text fields.
constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kButton{0.26f, 0.59f, 0.98f, 0.40f};
constexpr Color kButtonHover{0.26f, 0.59f, 0.98f, 1.00f};
constexpr Color kButtonActive{0.06f, 0.53f, 0.98f, 1.00f};
constexpr Color kBox{0.10f, 0.10f, 0.10f, 0.75f};
constexpr Color kTrack{0.02f, 0.02f, 0.02f, 0.53f};
constexpr Color kThumb{0.31f, 0.31f, 0.31f, 1.00f};
constexpr Color kThumbActive{0.51f, 0.51f, 0.51f, 1.00f};

}  // namespace

GuiTheme::GuiTheme() {
    // Text colour goes into all three states because StateFor returns a whole state, so a hovered
    // button takes its text colour from hover, not normal.
    for (GuiStyle* s : {&box, &button, &toggle, &label, &textField, &window, &horizontalSlider,
                        &horizontalSliderThumb, &horizontalScrollbar, &horizontalScrollbarThumb,
                        &verticalScrollbar, &verticalScrollbarThumb, &scrollView}) {
        s->normal.textColor = s->hover.textColor = s->active.textColor = kText;
    }
    button.normal.fill = kButton;
    button.hover.fill = kButtonHover;
    button.active.fill = kButtonActive;
    button.alignment = TextAnchor::MiddleCenter;
    button.padding = {6, 6, 3, 3};
    button.margin = {4, 4, 4, 4};

    box.normal.fill = kBox;
    box.alignment = TextAnchor::UpperCenter;
    box.padding = {4, 4, 4, 4};
    box.margin = {4, 4, 4, 4};

    label.padding = {2, 2, 3, 3};
    label.margin = {4, 4, 4, 4};
    label.wordWrap = true;

    window.normal.fill = kBox;
    window.alignment = TextAnchor::UpperCenter;
    window.padding = {8, 8, 8, 8};

    // The tracks have no hover or active fill, so StateFor gives their normal state throughout.
    // The thumbs add an active fill only.
    horizontalScrollbar.normal.fill = verticalScrollbar.normal.fill = kTrack;
    horizontalScrollbar.fixedHeight = 14;
    verticalScrollbar.fixedWidth = 14;
    horizontalScrollbarThumb.normal.fill = verticalScrollbarThumb.normal.fill = kThumb;
    horizontalScrollbarThumb.active.fill = verticalScrollbarThumb.active.fill = kThumbActive;
    horizontalSlider.normal.fill = kTrack;
    horizontalSliderThumb.normal.fill = kThumb;
}

const GuiStyle* GuiTheme::FindStyle(std::string_view styleName) const {
    // The cast holds only while the non-const overload changes nothing, since the skin may be a
    // const object.
    return const_cast<GuiTheme*>(this)->FindStyle(styleName);
}

GuiStyle* GuiTheme::FindStyle(std::string_view styleName) {
    // Built-in styles are searched first, so a custom style named "Box" is hidden by the built-in
    // "box".
    for (GuiStyle* s : {&box, &button, &toggle, &label, &textField, &window, &horizontalSlider,
                        &horizontalSliderThumb, &horizontalScrollbar, &horizontalScrollbarThumb,
                        &verticalScrollbar, &verticalScrollbarThumb, &scrollView})
        if (SameName(s->name, styleName)) return s;
    for (GuiStyle& s : customStyles)
        if (SameName(s.name, styleName)) return &s;
    return nullptr;
}

const GuiStyle& GuiTheme::GetStyle(std::string_view styleName) const {
    if (const GuiStyle* s = FindStyle(styleName)) return *s;
    Debug::LogWarning("Unable to find style '" + std::string(styleName) + "' in skin '" + name + "'");
    return label;
}

GuiTheme& GuiTheme::Default() {
    // Built on the first call and kept until the program exits.
    static GuiTheme skin;
    return skin;
}

}  // namespace Engine
