/*
 * Puts an immediate-mode GUI with its own styles, matrix and tints on top of Dear ImGui. A
 * laid-out widget fetches the frame's state, prepares its place, submits an ImGui item or draws a
 * styled rectangle, and records what it put where. Windows, areas, groups, scroll views and pushed
 * ids each add a scope that the matching end call pops, so the calls must nest. Sizes come in GUI
 * units and are scaled to pixels here. Values such as a toggle's or slider's are returned and not
 * kept, so the caller stores them.
 */
#include "engine/gui/Gui.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/gui/GuiContext.h"
#include "engine/io/Debug.h"

// After the toolkit header, which it needs.
#include <imgui_stdlib.h>

namespace Engine::Gui {

namespace {

using Impl = ImmediateGui::Impl;

const char* Begin(std::string_view s) {
    return s.data();
}
const char* End(std::string_view s) {
    return s.data() + s.size();
}

Color TextTint(const Impl& g, Color c) {
    return c * g.contentColor * g.color;
}
Color BackgroundTint(const Impl& g) {
    return g.backgroundColor * g.color;
}

// When skipped is set, nothing was reserved and bb is unusable; when only visible is false, the
// widget still took its room and is recorded.
struct Placed {
    ImRect bb;
    bool visible = false;
    bool skipped = false;  // the window takes no items (collapsed)
};

// Reserves the layout rectangle of a widget drawn through a style: the text's size plus the
// style's padding, unless the style or the options fix or stretch it.
Placed PlaceStyled(Impl& g, std::string_view text, const GuiStyle& style, const GuiStyle& textStyle,
                   const GuiLayoutOptions& options, ImGuiID id) {
    Placed p;
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    if (w->SkipItems) {
        p.skipped = true;
        return p;
    }
    g.PrepareItem();
    const float s = g.Scale();
    const float avail = std::max(1.0f, ImGui::GetContentRegionAvail().x);
    // The caller's width wins over the style's fixed width, then comes stretching, and 0 leaves
    // the text to decide further down.
    float width =
        options.width > 0 ? options.width * s : (style.fixedWidth > 0 ? style.fixedWidth * s : 0.0f);
    if (width <= 0 && (options.expandWidth || style.stretchWidth)) width = avail;
    float height =
        options.height > 0 ? options.height * s : (style.fixedHeight > 0 ? style.fixedHeight * s : 0.0f);
    const float padX = style.padding.horizontal() * s, padY = style.padding.vertical() * s;
    float wrap = 0.0f;
    if (textStyle.wordWrap) wrap = std::max(1.0f, (width > 0 ? width : avail) - padX);
    const ImVec2 ts = TextSize(text, g.FontPixels(textStyle), wrap);
    if (width <= 0) width = ts.x + padX;
    if (height <= 0) height = ts.y + padY;
    // A NaN passes the <= 0 tests above unnoticed, and a size that is not finite would spread
    // through the ImGui cursor to the widgets after this one.
    if (!std::isfinite(width)) width = 1.0f;
    if (!std::isfinite(height)) height = 1.0f;
    // Read before ItemSize, which moves the cursor on to the next item.
    const ImVec2 pos = w->DC.CursorPos;
    p.bb = ImRect(pos, ImVec2(pos.x + width, pos.y + height));
    ImGui::ItemSize(p.bb);
    p.visible = ImGui::ItemAdd(p.bb, id);
    return p;
}

void DrawStyled(Impl& g, const ImRect& bb, std::string_view text, const GuiStyle& style,
                const GuiStyle& textStyle, TextAnchor alignment, bool hovered, bool activeLook) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const GuiStyleState& state = style.StateFor(hovered, activeLook);
    DrawBackground(dl, bb, state, BackgroundTint(g));
    // Compares addresses: text drawn with the widget's own style follows its hover and active
    // colours, while a separate text style keeps its normal colour.
    const GuiStyleState& textState = &textStyle == &style ? state : textStyle.normal;
    DrawStyledText(dl, bb, text, style, textStyle, alignment, TextTint(g, textState.textColor), g.Scale());
}

float WidgetWidth(const Impl& g, const GuiLayoutOptions& options) {
    // Fields and sliders fill what is left of the row unless given a width.
    return options.width > 0 ? options.width * g.Scale() : -FLT_MIN;
}

// ImGui does not show what follows "##" but still hashes it, so "volume" becomes an id without a
// visible label.
std::string Hidden(std::string_view id) {
    return "##" + std::string(id);
}

// Asks ImGui about its last item, so it must come straight after the widget, before another item
// is submitted.
void RecordLast(Impl& g, GuiWidgetKind kind, std::string_view label) {
    ImRect bb(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    g.Record(kind, label, bb, ImGui::GetItemID(), ImGui::IsItemVisible());
}

// ImGui takes a window size of 0 as a request to fit the contents, so an empty rectangle becomes 1
// by 1 pixel.
ImVec2 ScreenSize(const ImRect& r) {
    return ImVec2(std::max(1.0f, r.GetWidth()), std::max(1.0f, r.GetHeight()));
}

}  // namespace

// ---- regions ----

bool BeginWindow(std::string_view title, const Rect& initialRect, bool* open) {
    Impl& g = GuiFrame();
    const ImRect bb = g.ToScreen(initialRect);
    ImGui::SetNextWindowPos(bb.Min, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ScreenSize(bb), ImGuiCond_FirstUseEver);
    // ImGui needs a non-empty name, and the name is the window's identity, so two windows with one
    // title in the same frame share their contents.
    const std::string name(title.empty() ? std::string("##QvWindow") : std::string(title));
    const bool visible = ImGui::Begin(name.c_str(), open, ImGuiWindowFlags_NoSavedSettings);
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    // Pushed even when Begin returns false, since ImGui wants its End for a collapsed window too;
    // EndWindow must therefore follow whatever this returns.
    g.scopes.emplace_back(GuiScopeKind::Window);
    ++g.stats.windows;
    g.Record(GuiWidgetKind::Window, title, w->Rect(), w->ID, visible);
    return visible;
}

void EndWindow() {
    Impl& g = GuiFrame();
    if (g.CloseTo(GuiScopeKind::Window, "EndWindow")) g.PopScope();
}

void BeginArea(const Rect& rect, const GuiStyle* style) {
    Impl& g = GuiFrame();
    const ImRect bb = g.ToScreen(rect);
    char name[32];
    // The counter makes the name, so an area's identity follows from the order of BeginArea calls
    // and not from its rectangle.
    std::snprintf(name, sizeof name, "##QvArea%d", g.areaCounter++);
    ImGui::SetNextWindowPos(bb.Min, ImGuiCond_Always);
    ImGui::SetNextWindowSize(ScreenSize(bb), ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    ImGui::Begin(name, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoScrollWithMouse);
    // Taken off right after Begin has used them, so windows opened inside do not inherit them; the
    // count must match the four pushes.
    ImGui::PopStyleVar(4);
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    // Areas stack in the order they are drawn, whatever was clicked last.
    ImGui::BringWindowToDisplayFront(w);
    if (style) DrawBackground(w->DrawList, w->Rect(), style->normal, BackgroundTint(g));
    g.scopes.emplace_back(GuiScopeKind::Area);
    ++g.stats.windows;
    g.Record(GuiWidgetKind::Area, "", w->Rect(), w->ID, true);
}

void EndArea() {
    Impl& g = GuiFrame();
    if (g.CloseTo(GuiScopeKind::Area, "EndArea")) g.PopScope();
}

namespace {

void BeginGroup(GuiScopeKind kind, const GuiStyle* style, const GuiLayoutOptions& options) {
    Impl& g = GuiFrame();
    // Runs while the enclosing scope is still on top, because the group is itself an item in that
    // scope; the push of the new scope must stay after it.
    g.PrepareItem();
    GuiScope scope(kind);
    // Only the pointer is kept, so the style must outlive the group.
    scope.style = style;
    scope.options = options;
    scope.availWidth = std::max(0.0f, ImGui::GetContentRegionAvail().x);
    scope.start = ImGui::GetCursorScreenPos();
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    // The group's size is unknown until it ends, so contents go to channel 1 and channel 0 stays
    // free for a background beneath them. A style with nothing to fill skips the split.
    if (style && (style->normal.background || style->normal.fill.a > 0.0f)) {
        scope.splitter = std::make_unique<ImDrawListSplitter>();
        scope.splitter->Split(w->DrawList, 2);
        scope.splitter->SetCurrentChannel(w->DrawList, 1);
    }
    ImGui::BeginGroup();
    if (style) {
        const float s = g.Scale();
        // Padding goes inside the ImGui group so that it counts towards the group's size. The left
        // side is an indent, which holds for each new line and not just the first.
        if (style->padding.top > 0) ImGui::SetCursorPosY(ImGui::GetCursorPosY() + style->padding.top * s);
        if (style->padding.left > 0) ImGui::Indent(style->padding.left * s);
    }
    g.scopes.push_back(std::move(scope));
}

void EndGroup(GuiScopeKind kind, const char* what) {
    Impl& g = GuiFrame();
    if (g.CloseTo(kind, what)) g.PopScope();
}

}  // namespace

void BeginHorizontal(const GuiStyle* style, const GuiLayoutOptions& options) {
    BeginGroup(GuiScopeKind::Horizontal, style, options);
}
void EndHorizontal() {
    EndGroup(GuiScopeKind::Horizontal, "EndHorizontal");
}
void BeginVertical(const GuiStyle* style, const GuiLayoutOptions& options) {
    BeginGroup(GuiScopeKind::Vertical, style, options);
}
void EndVertical() {
    EndGroup(GuiScopeKind::Vertical, "EndVertical");
}

// The caller keeps the scroll position: it passes the last one in and stores the one returned,
// which has been corrected for wheel and limits.
Vector2 BeginScrollView(Vector2 position, bool alwaysShowHorizontal, bool alwaysShowVertical,
                        const GuiLayoutOptions& options) {
    Impl& g = GuiFrame();
    g.PrepareItem();
    const float s = g.Scale();
    char name[32];
    std::snprintf(name, sizeof name, "##QvScroll%d", g.scrollCounter++);
    const ImGuiID id = ImGui::GetID(name);

    if (!std::isfinite(position.x)) position.x = 0.0f;
    if (!std::isfinite(position.y)) position.y = 0.0f;
    // The sizes come from an earlier showing of the view, since this one's contents are not laid
    // out yet. Without an entry neither the wheel nor the upper limit applies.
    auto found = g.scrollMemory.find(id);
    if (found != g.scrollMemory.end()) {
        const GuiScrollMemory& mem = found->second;
        // One wheel step moves three label lines, turned back into GUI units: with 26 pixel text
        // at scale 2 that is 3 * 26 / 2 = 39 units.
        if (g.frameWheel != 0.0f && mem.screenRect.Contains(ImVec2(g.pointerPosition.x, g.pointerPosition.y)))
            position.y -= g.frameWheel * 3.0f * g.FontPixels(g.skin->label) / s;
        position.x = std::min(position.x, std::max(0.0f, mem.contentSize.x - mem.visibleSize.x));
        // Contents 500 high in a view of 200 stop at 300, and contents that fit stop at 0.
        position.y = std::min(position.y, std::max(0.0f, mem.contentSize.y - mem.visibleSize.y));
    }
    position.x = std::max(0.0f, position.x);
    position.y = std::max(0.0f, position.y);

    const ImVec2 size(options.width > 0 ? options.width * s : 0.0f,
                      options.height > 0 ? options.height * s : 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::BeginChild(
        id, size, false,
        ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav);
    ImGui::PopStyleVar();
    // The content is drawn shifted by the scroll position and clipped by the view.
    ImGui::SetCursorPos(ImVec2(-position.x * s, -position.y * s));
    ImGui::BeginGroup();
    GuiScope scope(GuiScopeKind::ScrollView);
    scope.id = id;
    scope.scrollPosition = position;
    scope.alwaysShowHorizontal = alwaysShowHorizontal;
    scope.alwaysShowVertical = alwaysShowVertical;
    g.scopes.push_back(std::move(scope));
    return position;
}

GuiScrollViewInfo EndScrollView() {
    Impl& g = GuiFrame();
    if (!g.CloseTo(GuiScopeKind::ScrollView, "EndScrollView")) return {};
    return g.PopScope();
}

// ---- layout widgets ----

void Label(std::string_view text, const GuiLayoutOptions& options) {
    Label(text, GuiFrame().skin->label, options);
}

void Label(std::string_view text, const GuiStyle& style, const GuiLayoutOptions& options) {
    Impl& g = GuiFrame();
    const Placed p = PlaceStyled(g, text, style, style, options, 0);
    if (p.skipped) return;
    if (p.visible) DrawStyled(g, p.bb, text, style, style, style.alignment, false, false);
    g.Record(GuiWidgetKind::Label, text, p.bb, 0, p.visible);
}

void Box(std::string_view text, const GuiStyle* style, const GuiLayoutOptions& options) {
    Impl& g = GuiFrame();
    const GuiStyle& st = style ? *style : g.skin->box;
    const Placed p = PlaceStyled(g, text, st, st, options, 0);
    if (p.skipped) return;
    if (p.visible) DrawStyled(g, p.bb, text, st, st, st.alignment, false, false);
    g.Record(GuiWidgetKind::Box, text, p.bb, 0, p.visible);
}

bool Button(std::string_view label, const GuiLayoutOptions& options) {
    GuiButtonOptions o;
    o.layout = options;
    return ButtonEx(label, o).clicked;
}

GuiButtonResult ButtonEx(std::string_view label, const GuiButtonOptions& options) {
    Impl& g = GuiFrame();
    GuiButtonResult r;
    const GuiStyle& style = options.style ? *options.style : g.skin->button;
    const GuiStyle& textStyle = options.labelStyle ? *options.labelStyle : style;
    // Hashed from the label and the pushed ids, so equal labels in one place need PushId to tell
    // them apart.
    const ImGuiID id = ImGui::GetID(Begin(label), End(label));
    r.id = id;
    const Placed p = PlaceStyled(g, label, style, textStyle, options.layout, id);
    if (p.skipped) return r;
    r.rect = g.ToGui(p.bb);
    ImGuiContext& c = *GImGui;
    // Must come before ButtonBehavior: with the active id cleared, a release in this same frame no
    // longer counts as a click. A negative threshold turns the test off, and the frame of the
    // press is left out.
    if (options.cancelDragSquared >= 0.0f && c.ActiveId == id && !c.ActiveIdIsJustActivated) {
        // The drag is measured in GUI units, like the threshold.
        const Vector2 d = g.framePointerDelta;
        const float sx = g.matrix.scale.x != 0.0f ? g.matrix.scale.x : 1.0f;
        const float dx = d.x / sx, dy = d.y / g.Scale();
        // Tests this frame's movement alone: (6, 8) pixels at scale 2 is (3, 4) units, so 25
        // exceeds a threshold of 16.
        if (dx * dx + dy * dy > options.cancelDragSquared) {
            ImGui::ClearActiveID();
            r.dragCancelled = true;
        }
    }
    bool hovered = false, held = false;
    // A clipped button is not asked, so it is neither hovered nor clicked. Flags of 0 give a click
    // on release over the button.
    if (p.visible) r.clicked = ImGui::ButtonBehavior(p.bb, id, &hovered, &held, 0);
    r.hovered = hovered;
    r.held = held;
    r.pressedThisFrame = held && c.ActiveId == id && c.ActiveIdIsJustActivated;
    if (p.visible) {
        const TextAnchor align = options.labelStyle ? TextAnchor::MiddleCenter : style.alignment;
        DrawStyled(g, p.bb, label, style, textStyle, align, hovered, (held && hovered) || options.showActive);
    }
    g.Record(GuiWidgetKind::Button, label, p.bb, id, p.visible);
    return r;
}

bool Toggle(std::string_view label, bool value, const GuiLayoutOptions& options) {
    Impl& g = GuiFrame();
    if (ImGui::GetCurrentWindowRead()->SkipItems) return value;
    g.PrepareItem();
    (void)options;
    const std::string text(label);
    ImGui::PushStyleColor(ImGuiCol_Text, ToU32(TextTint(g, g.skin->toggle.normal.textColor)));
    ImGui::Checkbox(text.c_str(), &value);
    ImGui::PopStyleColor();
    RecordLast(g, GuiWidgetKind::Toggle, label);
    return value;
}

float HorizontalSlider(std::string_view id, float value, float leftValue, float rightValue,
                       const GuiLayoutOptions& options) {
    Impl& g = GuiFrame();
    if (ImGui::GetCurrentWindowRead()->SkipItems) return value;
    const float lo = std::min(leftValue, rightValue), hi = std::max(leftValue, rightValue);
    // ImGui's float slider asserts on ends beyond half of FLT_MAX, so such a range is not handed
    // to it.
    const bool usable = std::isfinite(lo) && std::isfinite(hi) && lo >= -FLT_MAX / 2 && hi <= FLT_MAX / 2;
    if (!std::isfinite(value)) value = usable ? lo : 0.0f;
    if (usable) value = std::clamp(value, lo, hi);
    g.PrepareItem();
    const std::string name = Hidden(id);
    if (usable && hi > lo) {
        ImGui::SetNextItemWidth(WidgetWidth(g, options));
        // The format shapes only the shown text; the flag keeps the value from being rounded to
        // three decimals.
        ImGui::SliderFloat(name.c_str(), &value, lo, hi, "%.3f", ImGuiSliderFlags_NoRoundToFormat);
    } else {
        // Nothing to slide over: keep the row's shape.
        ImGui::Dummy(ImVec2(options.width > 0 ? options.width * g.Scale() : 1.0f, ImGui::GetFrameHeight()));
    }
    RecordLast(g, GuiWidgetKind::Slider, id);
    return value;
}

std::string TextField(std::string_view id, std::string_view text, const GuiLayoutOptions& options) {
    Impl& g = GuiFrame();
    std::string value(text);
    if (ImGui::GetCurrentWindowRead()->SkipItems) return value;
    g.PrepareItem();
    const std::string name = Hidden(id);
    ImGui::SetNextItemWidth(WidgetWidth(g, options));
    ImGui::PushStyleColor(ImGuiCol_Text, ToU32(TextTint(g, g.skin->textField.normal.textColor)));
    ImGui::InputText(name.c_str(), &value);
    ImGui::PopStyleColor();
    RecordLast(g, GuiWidgetKind::TextField, id);
    return value;
}

bool Foldout(std::string_view label, bool open) {
    Impl& g = GuiFrame();
    if (ImGui::GetCurrentWindowRead()->SkipItems) return open;
    g.PrepareItem();
    const std::string text(label);
    // The caller's state is forced on ImGui at each call, and TreeNodeEx returns it toggled when
    // clicked. The flag there means no TreePop is owed and the contents are not indented.
    ImGui::SetNextItemOpen(open, ImGuiCond_Always);
    const bool now = ImGui::TreeNodeEx(text.c_str(), ImGuiTreeNodeFlags_NoTreePushOnOpen);
    RecordLast(g, GuiWidgetKind::Foldout, label);
    return now;
}

void Space(float pixels) {
    Impl& g = GuiFrame();
    if (!std::isfinite(pixels) || pixels <= 0.0f || ImGui::GetCurrentWindowRead()->SkipItems) return;
    const bool row = g.LayoutScope().kind == GuiScopeKind::Horizontal;
    g.PrepareItem();
    const float px = std::min(pixels, 1e5f) * g.Scale();
    ImGui::Dummy(row ? ImVec2(px, 0) : ImVec2(0, px));
}

Rect GetLastRect() {
    Impl& g = GuiFrame();
    return g.ToGui(ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
}

// ---- drawing at a rectangle ----

void Box(const Rect& rect, std::string_view text, const GuiStyle* style) {
    Impl& g = GuiFrame();
    const GuiStyle& st = style ? *style : g.skin->box;
    // Drawn straight into the current window at the given place: no ImGui item is submitted, so
    // the layout cursor stays put.
    const ImRect bb = g.ToScreen(rect);
    DrawStyled(g, bb, text, st, st, st.alignment, false, false);
    g.Record(GuiWidgetKind::Box, text, bb, 0, true);
}

void Label(const Rect& rect, std::string_view text, const GuiStyle* style) {
    Impl& g = GuiFrame();
    const GuiStyle& st = style ? *style : g.skin->label;
    const ImRect bb = g.ToScreen(rect);
    DrawStyled(g, bb, text, st, st, st.alignment, false, false);
    g.Record(GuiWidgetKind::Label, text, bb, 0, true);
}

void DrawTexture(const Rect& rect, const TexturePtr& texture, Color tint) {
    Impl& g = GuiFrame();
    const ImRect bb = g.ToScreen(rect);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const Color c = tint * g.color;
    // The v range is swapped so that v = 1 lands at the top, as suits images stored bottom row
    // first. The draw list holds a bare pointer, so the texture must live until the frame is
    // rendered. Without a texture the rectangle is filled with the tint, which DrawRect relies on.
    if (texture)
        dl->AddImage(static_cast<ImTextureID>(texture.get()), bb.Min, bb.Max, ImVec2(0, 1), ImVec2(1, 0),
                     ToU32(c));
    else
        dl->AddRectFilled(bb.Min, bb.Max, ToU32(c));
    g.Record(GuiWidgetKind::Texture, texture ? std::string_view(texture->name) : std::string_view(), bb, 0,
             true);
}

void DrawRect(const Rect& rect, Color color) {
    DrawTexture(rect, nullptr, color);
}

// ---- state ----

GuiTheme& skin() {
    return *GuiFrame().skin;
}
void SetSkin(GuiTheme* s) {
    // Null goes back to the default theme. Only the pointer is stored, so the theme must outlive
    // its use.
    GuiFrame().skin = s ? s : &GuiTheme::Default();
}
const GuiMatrix& matrix() {
    return GuiFrame().matrix;
}
void SetMatrix(const GuiMatrix& m) {
    Impl& g = GuiFrame();
    const bool finite = std::isfinite(m.translation.x) && std::isfinite(m.translation.y) &&
                        std::isfinite(m.scale.x) && std::isfinite(m.scale.y);
    // One bad value rejects the whole matrix and the former one stays, because it would otherwise
    // spread to the rectangles converted through it.
    if (!finite) {
        Debug::LogWarning("Gui: a GUI matrix with non-finite values was ignored");
        return;
    }
    g.matrix = m;
}
Color color() {
    return GuiFrame().color;
}
void SetColor(Color c) {
    GuiFrame().color = c;
}
Color contentColor() {
    return GuiFrame().contentColor;
}
void SetContentColor(Color c) {
    GuiFrame().contentColor = c;
}
Color backgroundColor() {
    return GuiFrame().backgroundColor;
}
void SetBackgroundColor(Color c) {
    GuiFrame().backgroundColor = c;
}

// ---- identity ----

void PushId(std::string_view id) {
    Impl& g = GuiFrame();
    ImGui::PushID(Begin(id), End(id));
    g.scopes.emplace_back(GuiScopeKind::Id);
}

void PushId(int id) {
    Impl& g = GuiFrame();
    ImGui::PushID(id);
    g.scopes.emplace_back(GuiScopeKind::Id);
}

void PopId() {
    Impl& g = GuiFrame();
    if (g.CloseTo(GuiScopeKind::Id, "PopId")) g.PopScope();
}

GuiControlId GetControlId(std::string_view label) {
    GuiFrame();
    // The same hash as in ButtonEx, so under the same pushed ids this gives the id of the button
    // with that label.
    return ImGui::GetID(Begin(label), End(label));
}

int GetControlState(GuiControlId id, int defaultValue) {
    Impl& g = GuiFrame();
    auto it = g.controlStates.find(id);
    return it == g.controlStates.end() ? defaultValue : it->second;
}

void SetControlState(GuiControlId id, int value) {
    GuiFrame().controlStates[id] = value;
}

// ---- input and metrics ----

GuiPointer Pointer() {
    Impl& g = GuiFrame();
    GuiPointer p;
    // An unknown pointer is put far off, so that it lies in no ordinary rectangle.
    p.position = g.pointerKnown ? g.matrix.InversePoint(g.pointerPosition) : Vector2(-1e9f, -1e9f);
    const float sx = g.matrix.scale.x, sy = g.matrix.scale.y;
    // Brings the movement into GUI units: 10 pixels at scale 2 give 5. A zero scale gives 0 in
    // place of a division by zero.
    p.delta = Vector2(sx != 0.0f ? g.framePointerDelta.x / sx : 0.0f,
                      sy != 0.0f ? g.framePointerDelta.y / sy : 0.0f);
    p.down = g.pointerDown;
    p.pressed = g.framePressed;
    p.released = g.frameReleased;
    p.wheel = g.frameWheel;
    return p;
}

Vector2 screenSize() {
    return ImmediateGui::Get().screenSize();
}

Vector2 CalcSize(std::string_view text, const GuiStyle& style) {
    // The matrix plays no part here, so the result is in GUI units. A font size of 0 or less
    // counts as 13, and sizes above 1024 are capped.
    const float px = style.fontSize > 0 ? static_cast<float>(std::min(style.fontSize, 1024)) : 13.0f;
    const ImVec2 ts = TextSize(text, px, 0.0f);
    return Vector2(ts.x + style.padding.horizontal(), ts.y + style.padding.vertical());
}

}  // namespace Engine::Gui
