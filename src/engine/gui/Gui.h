#pragma once
// The immediate-mode widget API for game code: call these from a component's OnGUI (they need an
// engine runtime; the first call of a frame opens the GUI frame if OnRender has not). Widgets are
// laid out top to bottom in the current group (left to right inside BeginHorizontal); areas and
// windows open new layout regions. Every Begin has its End in the same frame; groups left open
// are closed at the end of the frame with a warning.
//
//   void OnGUI() override {
//       Gui::BeginArea({10, 10, 300, 200});
//       Gui::Label("Lap 2 of 3");
//       if (Gui::Button("Restart")) Restart();
//       practice = Gui::Toggle("Practice", practice);
//       Gui::EndArea();
//   }
//
// Units are GUI units: screen pixels under the current GuiMatrix. Rectangles given to areas and
// to the drawing calls (Box, Label, DrawTexture, DrawRect with a rectangle) are relative to the
// current area or window, as layout code expects. Rectangles the GUI reports (button and scroll
// view results) and the pointer share one space: the whole screen under the GuiMatrix.
#include <string>
#include <string_view>

#include "engine/gui/GuiStyle.h"
#include "engine/gui/GuiTheme.h"
#include "engine/gui/GuiTypes.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace Engine::Gui {

// ---- regions ----
// A movable window with a title bar, placed at `initialRect` the first time; with `open`, a close
// box clears *open. Returns false while collapsed; EndWindow is due either way.
bool BeginWindow(std::string_view title, const Rect& initialRect, bool* open = nullptr);
void EndWindow();
// A fixed layout region without decoration; `style` draws a background behind it.
void BeginArea(const Rect& rect, const GuiStyle* style = nullptr);
void EndArea();
void BeginHorizontal(const GuiStyle* style = nullptr, const GuiLayoutOptions& options = {});
void EndHorizontal();
void BeginVertical(const GuiStyle* style = nullptr, const GuiLayoutOptions& options = {});
void EndVertical();
// A clipped view of content that may be larger; the caller keeps the scroll position between
// frames. Returns the position the view is drawn at (clamped to the content, moved by the wheel).
Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal = false,
                        bool alwaysShowVertical = false, const GuiLayoutOptions& options = {});
GuiScrollViewInfo EndScrollView();

// ---- layout widgets ----
void Label(std::string_view text, const GuiLayoutOptions& options = {});
void Label(std::string_view text, const GuiStyle& style, const GuiLayoutOptions& options = {});
void Box(std::string_view text, const GuiStyle* style = nullptr, const GuiLayoutOptions& options = {});
// True on the release that completes a press on the button.
bool Button(std::string_view label, const GuiLayoutOptions& options = {});
GuiButtonResult ButtonEx(std::string_view label, const GuiButtonOptions& options = {});
// A check box with its label; returns the new value.
bool Toggle(std::string_view label, bool value, const GuiLayoutOptions& options = {});
// `id` names the slider (it shows no text); returns the new value within [min, max] of the ends.
float HorizontalSlider(std::string_view id, float value, float leftValue, float rightValue,
                       const GuiLayoutOptions& options = {});
// `id` names the field (it shows no label); returns the edited text.
std::string TextField(std::string_view id, std::string_view text, const GuiLayoutOptions& options = {});
// A header that folds its content away; returns whether it is open now (a click toggles it).
bool Foldout(std::string_view label, bool open);
void Space(float pixels);
// Layout rectangle of the last widget or group, GUI coordinates.
Rect GetLastRect();

// ---- drawing at a rectangle ----
void Box(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr);
void Label(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr);
// Null draws plain white, so the tint alone gives the colour.
void DrawTexture(const Rect& rect, const TexturePtr& texture, Color tint = Color::white());
void DrawRect(const Rect& rect, Color color);

// ---- state for the rest of the frame (every frame starts with the defaults) ----
GuiTheme& skin();
// Null restores the default skin. The skin must outlive its use in the frame.
void SetSkin(GuiTheme* skin);
const GuiMatrix& matrix();
void SetMatrix(const GuiMatrix& m);
// Tint of everything (color), of text (contentColor) and of backgrounds (backgroundColor).
Color color();
void SetColor(Color c);
Color contentColor();
void SetContentColor(Color c);
Color backgroundColor();
void SetBackgroundColor(Color c);

// ---- identity and per-control state ----
void PushId(std::string_view id);
void PushId(int id);
void PopId();
GuiControlId GetControlId(std::string_view label);
// An integer kept for a control across frames (0 until set).
int GetControlState(GuiControlId id, int defaultValue = 0);
void SetControlState(GuiControlId id, int value);

// ---- input and metrics ----
GuiPointer Pointer();
Vector2 screenSize();
// Size of `text` drawn with `style` (padding included), GUI units.
Vector2 CalcSize(std::string_view text, const GuiStyle& style);

// Scopes that end what they begin.
struct HorizontalScope {
    explicit HorizontalScope(const GuiStyle* style = nullptr, const GuiLayoutOptions& options = {}) {
        BeginHorizontal(style, options);
    }
    ~HorizontalScope() { EndHorizontal(); }
    HorizontalScope(const HorizontalScope&) = delete;
    HorizontalScope& operator=(const HorizontalScope&) = delete;
};
struct VerticalScope {
    explicit VerticalScope(const GuiStyle* style = nullptr, const GuiLayoutOptions& options = {}) {
        BeginVertical(style, options);
    }
    ~VerticalScope() { EndVertical(); }
    VerticalScope(const VerticalScope&) = delete;
    VerticalScope& operator=(const VerticalScope&) = delete;
};
struct AreaScope {
    explicit AreaScope(const Rect& rect, const GuiStyle* style = nullptr) { BeginArea(rect, style); }
    ~AreaScope() { EndArea(); }
    AreaScope(const AreaScope&) = delete;
    AreaScope& operator=(const AreaScope&) = delete;
};
struct IdScope {
    explicit IdScope(std::string_view id) { PushId(id); }
    explicit IdScope(int id) { PushId(id); }
    ~IdScope() { PopId(); }
    IdScope(const IdScope&) = delete;
    IdScope& operator=(const IdScope&) = delete;
};

}  // namespace Engine::Gui
