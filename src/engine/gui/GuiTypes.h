#pragma once
// Small value types of the immediate-mode GUI API (see Gui.h).
#include <cstdint>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Engine {

class GuiStyle;

// Identifies a widget across frames: a hash of its label within the current id scope and window.
using GuiControlId = std::uint32_t;

// Layout requests of a widget. Sizes of 0 let the widget size itself from its content.
struct GuiLayoutOptions {
    float width = 0.0f;
    float height = 0.0f;
    // Take all the width that is left in the current row or group.
    bool expandWidth = false;
    // Scroll views only: take all the height that is left (the default when no height is given).
    bool expandHeight = false;
};

// The GUI transform: points of GUI coordinates map to screen pixels as translation + scale * p.
struct GuiMatrix {
    Vector2 translation{};
    Vector2 scale{1.0f, 1.0f};

    static constexpr GuiMatrix identity() { return {}; }
    static constexpr GuiMatrix TranslateScale(Vector2 t, Vector2 s) { return {t, s}; }
    constexpr Vector2 MultiplyPoint(Vector2 p) const {
        return {translation.x + scale.x * p.x, translation.y + scale.y * p.y};
    }
    // Screen pixels back to GUI coordinates; a zero scale maps everything to 0.
    constexpr Vector2 InversePoint(Vector2 p) const {
        return {scale.x != 0.0f ? (p.x - translation.x) / scale.x : 0.0f,
                scale.y != 0.0f ? (p.y - translation.y) / scale.y : 0.0f};
    }
    constexpr Rect MultiplyRect(const Rect& r) const {
        return {translation.x + scale.x * r.x, translation.y + scale.y * r.y, r.width * scale.x,
                r.height * scale.y};
    }
    Rect InverseRect(const Rect& r) const {
        Vector2 a = InversePoint(r.min()), b = InversePoint(r.max());
        return Rect::MinMaxRect(a.x, a.y, b.x, b.y);
    }
    constexpr bool operator==(const GuiMatrix&) const = default;
};

// The pointer as the GUI sees it this frame. Positions and deltas are in GUI coordinates (the
// current GuiMatrix undone), origin top-left, y down, on every platform.
struct GuiPointer {
    Vector2 position{};
    Vector2 delta{};  // movement since the previous frame
    bool down = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    float wheel = 0.0f;     // vertical wheel steps this frame, positive away from the user
};

struct GuiButtonOptions {
    // Null uses the current skin's button style.
    const GuiStyle* style = nullptr;
    // When given, the label is drawn centred with this style's text colour and font size.
    const GuiStyle* labelStyle = nullptr;
    // Draw the active background whatever the pointer does.
    bool showActive = false;
    // A press whose pointer moves more than this squared distance within one frame is cancelled:
    // its release does not click. Negative turns cancelling off.
    float cancelDragSquared = -1.0f;
    GuiLayoutOptions layout;
};

struct GuiButtonResult {
    bool clicked = false;  // released over the button after a press on it
    bool hovered = false;
    bool held = false;              // pressed on this button and not yet released or cancelled
    bool pressedThisFrame = false;  // the press began this frame
    bool dragCancelled = false;     // the press was cancelled this frame by a drag
    GuiControlId id = 0;
    Rect rect;  // GUI coordinates
};

struct GuiScrollViewInfo {
    Vector2 position{};     // the scroll offset the view was drawn at
    Vector2 contentSize{};  // size of what was drawn inside, in GUI units
    Rect visibleRect;       // the view's rectangle, GUI coordinates
};

enum class GuiWidgetKind {
    Label,
    Button,
    Toggle,
    Slider,
    TextField,
    Foldout,
    Box,
    Texture,
    ScrollView,
    Window,
    Area
};

// One widget drawn in a frame, kept for tests and tools that drive the GUI by label.
struct GuiWidgetRecord {
    GuiWidgetKind kind = GuiWidgetKind::Label;
    std::string label;  // the text shown, or the id of widgets that show none (sliders, text fields)
    Rect rect;          // screen pixels, origin top-left
    GuiControlId id = 0;
    bool visible = true;  // false when clipped away (outside its window or scroll view)
};

struct GuiFrameStats {
    std::uint64_t frame = 0;  // GUI frames ended so far
    int windows = 0;          // windows and areas begun (the full-screen root not counted)
    int widgets = 0;          // widgets drawn
    int drawLists = 0;        // draw lists produced for a back end
    int drawCommands = 0;
    int vertices = 0;
    int unbalancedScopes = 0;  // groups, areas or windows closed by the GUI because code left them open
};

}  // namespace Engine
