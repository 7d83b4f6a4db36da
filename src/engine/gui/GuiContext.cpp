/*
 * Runs an immediate-mode GUI frame on top of Dear ImGui: it turns engine input into ImGui input,
 * tracks nested layout scopes, draws styled text and backgrounds, and hands the finished draw data
 * to the owner's renderer. GuiFrame opens a frame on first use; Begin drains the input queues,
 * resets the per-frame state and pushes a root scope, and End closes what is left open, renders
 * and publishes the records and statistics. Between the two, the scope stack decides where items
 * go and how rectangles map to the screen, and PopScope undoes one level of it. ImGui works on one
 * current context, so Begin, End and GuiFrame make this one current first.
 */
#include "engine/gui/GuiContext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Debug.h"

namespace Engine {

namespace {

constexpr float kDefaultFontPixels = 13.0f;
// Time step for frames without a runtime, and for a runtime step that is zero, negative or not
// finite.
constexpr float kDefaultDeltaTime = 1.0f / 60.0f;

// Key slots of the toolkit's key table that the GUI fills.
enum KeySlot : int {
    // These values index io.KeysDown. Numbering starts at 1, which leaves 0 free for ApplyText to
    // mean "not a control character".
    kSlotBackspace = 1,
    kSlotEnter,
    kSlotEscape,
    kSlotTab,
    kSlotLeft,
    kSlotRight,
    kSlotUp,
    kSlotDown,
    kSlotHome,
    kSlotEnd,
    kSlotDelete,
};

// One font atlas for every GUI context of the process: building it is the costly part of a
// context, and its glyphs never change.
ImFontAtlas& SharedFonts() {
    // The atlas is passed to CreateContext, so ImGui treats it as shared and does not free it with
    // a context. It has to outlive them all, which the static gives.
    static ImFontAtlas atlas;
    static bool built = false;
    if (!built) {
        built = true;
        atlas.AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Asking for the pixels makes ImGui build the atlas. Glyph metrics exist from here on, so
        // TextSize can measure before any frame has begun.
        atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    return atlas;
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

// A channel that is not finite becomes 0 before the conversion, because a NaN passes through clamp
// and has no defined integer value. For example (2, 0.5, NaN, 1) gives the bytes 255, 128, 0, 255.
// A NaN alpha therefore makes the colour fully transparent.
ImU32 ToU32(Color c) {
    auto ch = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    return ImGui::ColorConvertFloat4ToU32(ImVec4(ch(c.r), ch(c.g), ch(c.b), ch(c.a)));
}

// Measures the text as a begin and end pointer, so the view needs no terminating zero. A wrap
// width of zero or less means no wrapping, and explicit line breaks still count.
ImVec2 TextSize(std::string_view text, float fontPixels, float wrapWidth) {
    ImFont* font = SharedFonts().Fonts[0];
    const char* b = text.data();
    return font->CalcTextSizeA(fontPixels, FLT_MAX, wrapWidth > 0.0f ? wrapWidth : 0.0f, b, b + text.size());
}

// A background texture wins over the fill colour, and a state with neither draws nothing. The tint
// multiplies the fill but is the whole vertex colour of the texture.
void DrawBackground(ImDrawList* dl, const ImRect& bb, const GuiStyleState& state, Color tint) {
    if (state.background) {
        // Texture rows run from the bottom up, so v = 1 is the top edge.
        dl->AddImage(static_cast<ImTextureID>(state.background.get()), bb.Min, bb.Max, ImVec2(0, 1),
                     ImVec2(1, 0), ToU32(tint));
    } else if (state.fill.a > 0.0f) {
        dl->AddRectFilled(bb.Min, bb.Max, ToU32(state.fill * tint));
    }
}

// Padding comes from layoutStyle, while font size, wrapping and boldness come from textStyle, so a
// widget can keep its layout and change its text. Both padding and font size are multiplied by
// scale; bb is already in screen pixels.
void DrawStyledText(ImDrawList* dl, const ImRect& bb, std::string_view text, const GuiStyle& layoutStyle,
                    const GuiStyle& textStyle, TextAnchor alignment, Color textColor, float scale) {
    if (text.empty()) return;
    const float px = (textStyle.fontSize > 0 ? static_cast<float>(std::min(textStyle.fontSize, 1024))
                                             : kDefaultFontPixels) *
                     scale;
    const RectOffset& pad = layoutStyle.padding;
    ImRect content(bb.Min.x + pad.left * scale, bb.Min.y + pad.top * scale, bb.Max.x - pad.right * scale,
                   bb.Max.y - pad.bottom * scale);
    // At least one pixel is kept here, since padding wider than the box makes the content width
    // negative and TextSize would read that as "no wrapping".
    const float wrap = textStyle.wordWrap ? std::max(1.0f, content.GetWidth()) : 0.0f;
    ImVec2 ts = TextSize(text, px, wrap);
    // The alignment factor splits the free space on its axis: with content 100 wide, text 40 wide
    // and a factor of 0.5, the text starts 30 pixels in. Text larger than the content makes the
    // free space negative, so a centred line overhangs both sides equally.
    ImVec2 pos(content.Min.x + (content.GetWidth() - ts.x) * AlignmentOnAxis(alignment, 0),
               content.Min.y + (content.GetHeight() - ts.y) * AlignmentOnAxis(alignment, 1));
    ImVec2 cmin = dl->GetClipRectMin(), cmax = dl->GetClipRectMax();
    // The clip is the whole box cut by the draw list's current clip, not the padded content. Long
    // text may run into the padding but not out of the box or the enclosing view.
    ImVec4 clip(std::max(bb.Min.x, cmin.x), std::max(bb.Min.y, cmin.y), std::min(bb.Max.x, cmax.x),
                std::min(bb.Max.y, cmax.y));
    ImFont* font = SharedFonts().Fonts[0];
    const ImU32 col = ToU32(textColor);
    const char* b = text.data();
    const char* e = b + text.size();
    dl->AddText(font, px, pos, col, b, e, wrap, &clip);
    // The built-in font has no bold face: a second pass a little to the right thickens it.
    if (textStyle.fontStyle == FontStyle::Bold || textStyle.fontStyle == FontStyle::BoldAndItalic)
        dl->AddText(font, px, ImVec2(pos.x + std::max(1.0f, px / 24.0f), pos.y), col, b, e, wrap, &clip);
}

// ---- lifetime ----

ImmediateGui::Impl::Impl() {
    // The previous context is remembered and put back at the end, so creating a GUI in the middle
    // of another one's frame does not redirect its calls. If there was none, the new context stays
    // current.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context = ImGui::CreateContext(&SharedFonts());
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    // Null file names keep ImGui from reading or writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    // KeyMap tells ImGui which KeysDown index holds each key it knows. Both Enter keys share one
    // slot, because ApplyText receives them as the same characters.
    io.KeyMap[ImGuiKey_Backspace] = kSlotBackspace;
    io.KeyMap[ImGuiKey_Enter] = kSlotEnter;
    io.KeyMap[ImGuiKey_KeyPadEnter] = kSlotEnter;
    io.KeyMap[ImGuiKey_Escape] = kSlotEscape;
    io.KeyMap[ImGuiKey_Tab] = kSlotTab;
    io.KeyMap[ImGuiKey_LeftArrow] = kSlotLeft;
    io.KeyMap[ImGuiKey_RightArrow] = kSlotRight;
    io.KeyMap[ImGuiKey_UpArrow] = kSlotUp;
    io.KeyMap[ImGuiKey_DownArrow] = kSlotDown;
    io.KeyMap[ImGuiKey_Home] = kSlotHome;
    io.KeyMap[ImGuiKey_End] = kSlotEnd;
    io.KeyMap[ImGuiKey_Delete] = kSlotDelete;
    ImGui::StyleColorsDark();
    ImGui::SetCurrentContext(previous ? previous : context);
}

ImmediateGui::Impl::~Impl() {
    if (!context) return;
    // Another context that was current stays so after the destruction. If this one was current,
    // none is afterwards.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::DestroyContext(context);  // clears the current context when it was this one
    if (previous && previous != context) ImGui::SetCurrentContext(previous);
}

// ---- input ----

void ImmediateGui::Impl::GatherEngineInput() {
    if (!owner || !owner->readEngineInput) return;
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    InputSystem* input = rt->FindSystem<InputSystem>();
    if (!input) return;
    const std::uint64_t frame = rt->time().frameCount;
    // Input is taken once per engine frame. A second GUI frame with the same frame count would
    // otherwise queue the same events, wheel motion and text again.
    if (frame == engineInputFrame) return;
    engineInputFrame = frame;

    const ScreenState& screen = input->screen();
    // At least 1, as these are divisors below.
    const float sw = static_cast<float>(std::max(1, screen.width));
    const float sh = static_cast<float>(std::max(1, screen.height));
    // Screen pixels with the origin at the bottom left onto GUI pixels from the top left.
    auto toGui = [&](Vector2 p) { return Vector2(p.x * size.x / sw, (sh - p.y) * size.y / sh); };
    for (const PointerEvent& e : input->pointerEventsThisFrame()) {
        if (!Finite(e.position)) continue;
        const Vector2 p = toGui(e.position);
        if (e.device == Device::Mouse) {
            if (e.phase == TouchPhase::Began)
                engineMouseDown = true;
            else if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
                engineMouseDown = false;
            // A move carries no button state of its own, so it is queued with the state left by
            // the last press or release.
            pointerQueue.push_back({p, engineMouseDown});
        } else {
            // The primary touch: the one that went down while none was followed.
            if (e.phase == TouchPhase::Began) {
                // Further fingers are ignored while one is followed. A finger that went down in
                // that time is not adopted later, since following starts with a Began.
                if (engineTouchTracked) continue;
                engineTouchTracked = true;
                engineTouchId = e.pointerId;
                pointerQueue.push_back({p, true});
            } else if (engineTouchTracked && e.pointerId == engineTouchId) {
                const bool ended = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
                pointerQueue.push_back({p, !ended});
                if (ended) engineTouchTracked = false;
            }
        }
    }
    if (InputControl* scroll = input->mouse().scroll()) {
        const float y = scroll->ReadVector2().y;
        if (std::isfinite(y)) wheelQueue += y;
    }
    // Appended rather than assigned, because ApplyText may need several frames to use up what one
    // frame delivered.
    textQueue += input->keyboard().textThisFrame();
}

// Consumes queued samples up to and including the first change of button state. For a press at A,
// a move to B and a release at C queued together, the first frame reports the press at A, and the
// second applies B, then reports the release at C with a delta of C - A. A click made within one
// engine frame is thus still seen as a press and a release.
void ImmediateGui::Impl::ApplyPointer(ImGuiIO& io) {
    const bool wasDown = pointerDown;
    const bool wasKnown = pointerKnown;
    const Vector2 was = pointerPosition;
    bool changed = false;
    while (!pointerQueue.empty()) {
        const PointerSample s = pointerQueue.front();
        if (s.down != pointerDown) {
            // One press or release per frame; what comes after it waits for the next frame, so a
            // release frame's motion is all motion made while the pointer was down.
            if (changed) break;
            changed = true;
            pointerDown = s.down;
            pointerPosition = s.position;
            pointerKnown = true;
            pointerQueue.pop_front();
            break;
        }
        pointerPosition = s.position;
        pointerKnown = true;
        pointerQueue.pop_front();
    }
    framePressed = pointerDown && !wasDown;
    frameReleased = !pointerDown && wasDown;
    // The first known position gives no delta, or the pointer would seem to jump there from the
    // origin.
    framePointerDelta = (wasKnown && pointerKnown) ? pointerPosition - was : Vector2{};
    frameWheel = wheelQueue;
    wheelQueue = 0.0f;
    // ImGui reads -FLT_MAX as "no mouse", so nothing is hovered before the first sample.
    io.MousePos = pointerKnown ? ImVec2(pointerPosition.x, pointerPosition.y) : ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[0] = pointerDown;
    io.MouseWheel = frameWheel;
}

// Feeds queued text to ImGui in order, either one control key or one run of plain characters per
// frame. For "ab" followed by two backspaces, the frames are: type a and b, backspace down, all
// keys up, backspace down. The order holds because a run stops at the next control character,
// which waits for the next frame.
void ImmediateGui::Impl::ApplyText(ImGuiIO& io) {
    // These four slots are driven by text, not by held keys, so they are released every frame and
    // pressed again below when their character comes up.
    for (int slot : {kSlotBackspace, kSlotEnter, kSlotEscape, kSlotTab}) io.KeysDown[slot] = false;
    // Keys held on the engine keyboard (cursor movement inside text fields).
    if (owner && owner->readEngineInput) {
        if (Runtime* rt = Runtime::Current()) {
            if (InputSystem* input = rt->FindSystem<InputSystem>()) {
                const Keyboard& kb = input->keyboard();
                io.KeysDown[kSlotLeft] = kb.IsPressed(Key::LeftArrow);
                io.KeysDown[kSlotRight] = kb.IsPressed(Key::RightArrow);
                io.KeysDown[kSlotUp] = kb.IsPressed(Key::UpArrow);
                io.KeysDown[kSlotDown] = kb.IsPressed(Key::DownArrow);
                io.KeysDown[kSlotHome] = kb.IsPressed(Key::Home);
                io.KeysDown[kSlotEnd] = kb.IsPressed(Key::End);
                io.KeysDown[kSlotDelete] = kb.IsPressed(Key::Delete);
                io.KeyCtrl = kb.IsPressed(Key::LeftCtrl) || kb.IsPressed(Key::RightCtrl);
                io.KeyShift = kb.IsPressed(Key::LeftShift) || kb.IsPressed(Key::RightShift);
            }
        }
    }
    auto controlSlot = [](char32_t c) {
        switch (c) {
            case U'\b':
                return static_cast<int>(kSlotBackspace);
            case U'\n':
            case U'\r':
                return static_cast<int>(kSlotEnter);
            case U'\x1b':
                return static_cast<int>(kSlotEscape);
            case U'\t':
                return static_cast<int>(kSlotTab);
            default:
                return 0;
        }
    };
    if (textQueue.empty()) {
        controlKeyDownLastFrame = false;
        return;
    }
    size_t used = 0;
    if (const int slot = controlSlot(textQueue[0]); slot != 0) {
        // A key press needs a frame with the key up before it, or it reads as held.
        if (controlKeyDownLastFrame) {
            controlKeyDownLastFrame = false;
            // Returns without consuming the character; the next frame finds it at the front again
            // and presses the key.
            return;
        }
        io.KeysDown[slot] = true;
        controlKeyDownLastFrame = true;
        used = 1;
    } else {
        controlKeyDownLastFrame = false;
        while (used < textQueue.size() && controlSlot(textQueue[used]) == 0) {
            const char32_t c = textQueue[used++];
            // Other control codes, DEL and values beyond the Unicode range are dropped. They still
            // count as used, so they cannot block the queue.
            if (c >= 0x20 && c != 0x7f && c <= 0x10FFFF) io.AddInputCharacter(static_cast<unsigned int>(c));
        }
    }
    textQueue.erase(0, used);
}

// ---- frame ----

void ImmediateGui::Impl::Begin() {
    // Everything up to ImGui::NewFrame prepares what that call reads: display size, time step,
    // pointer and keys. Input gathered after it would miss this frame. GatherEngineInput comes
    // before the two Apply calls because it fills their queues.
    MakeCurrent();
    if (owner && owner->renderer()) owner->renderer()->NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(size.x, size.y);
    float dt = kDefaultDeltaTime;
    // Unscaled time keeps the GUI's own timing independent of the game's time scale.
    if (Runtime* rt = Runtime::Current()) dt = rt->time().unscaledDeltaTime;
    io.DeltaTime = (std::isfinite(dt) && dt > 0.0f) ? dt : kDefaultDeltaTime;
    GatherEngineInput();
    ApplyPointer(io);
    ApplyText(io);
    ImGui::NewFrame();

    stats = {};
    records.clear();
    areaCounter = 0;
    scrollCounter = 0;
    // Skin, matrix and tints go back to their defaults here, so a change made by one frame's code
    // does not leak into the next.
    skin = &GuiTheme::Default();
    matrix = {};
    color = contentColor = backgroundColor = Color::white();

    // A full-screen, transparent window that holds the widgets drawn outside every area.
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
    ImGui::SetNextWindowSize(io.DisplaySize, ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::Begin("##QvScreen", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoScrollWithMouse);
    // ImGui takes these values when the window begins, so they are popped at once and do not reach
    // windows opened later in the frame.
    ImGui::PopStyleVar(3);
    rootWindow = ImGui::GetCurrentWindow();
    scopes.clear();
    // The root scope is the bottom of the stack. PopScope and CloseTo refuse to go below it, which
    // keeps LayoutScope supplied with a scope throughout the frame.
    scopes.emplace_back();
    inFrame = true;
}

void ImmediateGui::Impl::End() {
    MakeCurrent();
    if (scopes.size() > 1) {
        const int open = static_cast<int>(scopes.size()) - 1;
        Debug::LogWarning("Gui: " + std::to_string(open) +
                          " group(s), area(s) or window(s) left open at the end of the frame");
        // Left-open scopes must be closed before ImGui::End, as each may hold an ImGui window,
        // group or id that has to end in reverse order.
        while (scopes.size() > 1) {
            ++stats.unbalancedScopes;
            PopScope();
        }
    }
    ImGuiContext& g = *GImGui;
    // The root window covers the whole display, so hovering it does not count as being over the
    // GUI; an item, or a window with a different root, does.
    overGui = ImGui::IsAnyItemHovered() || (g.HoveredWindow && g.HoveredWindow->RootWindow != rootWindow);
    textInput = g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId;
    ImGui::End();
    scopes.clear();
    ImGui::Render();
    if (ImDrawData* dd = ImGui::GetDrawData(); dd && dd->Valid) {
        if (owner && owner->renderer()) owner->renderer()->Render(dd);
        stats.drawLists = dd->CmdListsCount;
        stats.vertices = dd->TotalVtxCount;
        for (int i = 0; i < dd->CmdListsCount; ++i) stats.drawCommands += dd->CmdLists[i]->CmdBuffer.Size;
    }
    stats.frame = ++framesEnded;
    stats.widgets = static_cast<int>(records.size());
    // The copies are made once all counters are final. Readers of lastStats and lastRecords see
    // the last finished frame, while the swap lets the older record buffer be reused.
    lastStats = stats;
    lastRecords.swap(records);
    records.clear();
    rootWindow = nullptr;
    inFrame = false;
}

// ---- layout ----

float ImmediateGui::Impl::Scale() const {
    // The y scale alone sets text size and layout lengths. Zero, negative or non-finite values
    // give 1, so callers can divide by the result.
    const float s = matrix.scale.y;
    return (std::isfinite(s) && s > 0.0f) ? std::clamp(s, 0.01f, 100.0f) : 1.0f;
}

float ImmediateGui::Impl::FontPixels(const GuiStyle& style) const {
    const float base =
        style.fontSize > 0 ? static_cast<float>(std::min(style.fontSize, 1024)) : kDefaultFontPixels;
    // The default size at scale 2 gives 13 * 2 = 26 pixels. The cap of 1024 applies before
    // scaling.
    return base * Scale();
}

GuiScope& ImmediateGui::Impl::LayoutScope() {
    // Id scopes are passed over: pushing an id inside a horizontal group must not end its row.
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
        if (it->kind != GuiScopeKind::Id) return *it;
    return scopes.front();
}

const GuiScope* ImmediateGui::Impl::RegionScope() const {
    // Groups and ids have no coordinate origin of their own, so the search goes outward to the
    // nearest scope that has one.
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
        if (it->kind == GuiScopeKind::Root || it->kind == GuiScopeKind::Window ||
            it->kind == GuiScopeKind::Area || it->kind == GuiScopeKind::ScrollView)
            return &*it;
    return nullptr;
}

// Goes before a widget or group is submitted. ImGui moves to a new line after an item, so from the
// second item on a horizontal group has to call it back with SameLine.
void ImmediateGui::Impl::PrepareItem() {
    GuiScope& scope = LayoutScope();
    if (scope.kind == GuiScopeKind::Horizontal && scope.items > 0) ImGui::SameLine();
    ++scope.items;
    const float s = Scale();
    // The font scale belongs to the ImGui window, so it is compared per item: the matrix may have
    // changed, or a different window may be current.
    if (ImGui::GetCurrentWindowRead()->FontWindowScale != s) ImGui::SetWindowFontScale(s);
}

// At the root, the origin is the matrix translation: with translation (10, 20) and scale 2, the
// rectangle at (5, 5) sized 100x30 covers (20, 30) to (220, 90). Inside a region the origin comes
// from the current ImGui window, whose position is already in screen pixels, so the translation is
// not added again.
ImRect ImmediateGui::Impl::ToScreen(const Rect& r) const {
    auto safe = [](float v) { return std::isfinite(v) ? std::clamp(v, -1e7f, 1e7f) : 0.0f; };
    const Vector2 sc{std::isfinite(matrix.scale.x) ? matrix.scale.x : 1.0f, Scale()};
    ImVec2 origin(safe(matrix.translation.x), safe(matrix.translation.y));
    const GuiScope* region = RegionScope();
    ImGuiWindow* w = ImGui::GetCurrentWindowRead();
    if (region && region->kind != GuiScopeKind::Root && w) {
        origin = w->Pos;
        if (region->kind == GuiScopeKind::ScrollView) {
            // Content moves against the scroll position, which is in GUI units: scrolling down by
            // 40 at scale 2 lifts it 80 pixels.
            origin.x -= region->scrollPosition.x * sc.x;
            origin.y -= region->scrollPosition.y * sc.y;
        } else if (region->kind == GuiScopeKind::Window) {
            // The start of the content, past the title bar and the window padding.
            origin = w->DC.CursorStartPos;
        }
    }
    const float x = origin.x + safe(r.x) * sc.x, y = origin.y + safe(r.y) * sc.y;
    return ImRect(x, y, x + safe(r.width) * sc.x, y + safe(r.height) * sc.y);
}

void ImmediateGui::Impl::Record(GuiWidgetKind kind, std::string_view label, const ImRect& bb, GuiControlId id,
                                bool visible) {
    GuiWidgetRecord r;
    r.kind = kind;
    r.label = std::string(label);
    // The rectangle is kept in screen pixels as drawn, without going back through the matrix.
    r.rect = Rect::MinMaxRect(bb.Min.x, bb.Min.y, bb.Max.x, bb.Max.y);
    r.id = id;
    r.visible = visible;
    records.push_back(std::move(r));
}

// Closes the scopes above the innermost one of this kind and leaves that one on top for the caller
// to pop. With Root, Area, Vertical and kind Area, i stops at 2 and Vertical is popped. Without a
// match nothing is popped, so a stray End cannot unwind groups that are still in use.
bool ImmediateGui::Impl::CloseTo(GuiScopeKind kind, const char* what) {
    size_t i = scopes.size();
    while (i > 1 && scopes[i - 1].kind != kind) --i;
    if (i <= 1) {
        Debug::LogError(std::string("Gui: ") + what + " without its Begin");
        return false;
    }
    while (scopes.size() > i) {
        ++stats.unbalancedScopes;
        Debug::LogWarning(std::string("Gui: a group, area or window was left open before ") + what);
        PopScope();
    }
    return true;
}

// Removes the top scope and makes the ImGui call that matches its kind. The result is filled for
// scroll views and stays at its defaults otherwise.
GuiScrollViewInfo ImmediateGui::Impl::PopScope() {
    GuiScrollViewInfo info;
    if (scopes.size() <= 1) return info;
    GuiScope scope = std::move(scopes.back());
    scopes.pop_back();
    switch (scope.kind) {
        case GuiScopeKind::Root:
            break;
        case GuiScopeKind::Window:
        case GuiScopeKind::Area:
            ImGui::End();
            break;
        case GuiScopeKind::Id:
            ImGui::PopID();
            break;
        case GuiScopeKind::Vertical:
        case GuiScopeKind::Horizontal: {
            ImGuiWindow* w = ImGui::GetCurrentWindow();
            const float s = Scale();
            if (scope.style) {
                // EndGroup takes the group's size from CursorMaxPos, so padding and requested
                // sizes must be added before it. They are minimums: larger content still wins. A
                // width option of 120 at scale 1.5 reserves 180 pixels.
                w->DC.CursorMaxPos.x += scope.style->padding.right * s;
                w->DC.CursorMaxPos.y += scope.style->padding.bottom * s;
            }
            float width = scope.options.width > 0 ? scope.options.width * s : 0.0f;
            if (scope.options.expandWidth || (scope.style && scope.style->stretchWidth))
                width = std::max(width, scope.availWidth);
            if (width > 0) w->DC.CursorMaxPos.x = std::max(w->DC.CursorMaxPos.x, scope.start.x + width);
            if (scope.options.height > 0)
                w->DC.CursorMaxPos.y =
                    std::max(w->DC.CursorMaxPos.y, scope.start.y + scope.options.height * s);
            ImGui::EndGroup();
            if (scope.splitter) {
                ImRect bb(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
                // The background needs the final size, known only after EndGroup, yet has to lie
                // under the content. Channel 0 is merged first and so is drawn beneath. A scope
                // with a splitter must have a style, which is read here. The tint is the one in
                // force when the group closes.
                scope.splitter->SetCurrentChannel(w->DrawList, 0);
                DrawBackground(w->DrawList, bb, scope.style->normal, backgroundColor * color);
                scope.splitter->Merge(w->DrawList);
            }
            break;
        }
        case GuiScopeKind::ScrollView: {
            const float s = Scale();
            ImGui::EndGroup();
            const ImVec2 content = ImGui::GetItemRectSize();
            ImGuiWindow* w = ImGui::GetCurrentWindow();
            // The visible area and the bars belong to the child window, so both are handled before
            // EndChild makes the parent current again.
            const ImRect vis = w->Rect();
            const GuiTheme& sk = skin ? *skin : GuiTheme::Default();
            const Color tint = backgroundColor * color;
            // Scroll bars overlay the right and bottom edges; dragging and the wheel scroll.
            const float vh = vis.GetHeight(), vw = vis.GetWidth();
            // Half a pixel of tolerance keeps rounding from showing a bar for content that just
            // fits.
            if (content.y > vh + 0.5f || scope.alwaysShowVertical) {
                const float bar = std::max(
                    1.0f,
                    (sk.verticalScrollbar.fixedWidth > 0 ? sk.verticalScrollbar.fixedWidth : 14.0f) * s);
                ImRect track(vis.Max.x - bar, vis.Min.y, vis.Max.x, vis.Max.y);
                DrawBackground(w->DrawList, track, sk.verticalScrollbar.normal, tint);
                // For a view 200 high, content 800 high and a scroll position of 300 at scale 1,
                // the thumb is 200 * 0.25 = 50 high, t is 300 / 600 = 0.5, and its top sits 150 *
                // 0.5 = 75 below the view's top. The minimum range of 1 avoids dividing by zero
                // when the content fits.
                const float ratio = content.y > 0 ? std::min(1.0f, vh / content.y) : 1.0f;
                const float range = std::max(1.0f, content.y - vh);
                const float t = std::clamp(scope.scrollPosition.y * s / range, 0.0f, 1.0f);
                const float th = vh * ratio;
                ImRect thumb(track.Min.x, vis.Min.y + (vh - th) * t, track.Max.x,
                             vis.Min.y + (vh - th) * t + th);
                DrawBackground(w->DrawList, thumb, sk.verticalScrollbarThumb.normal, tint);
            }
            if (content.x > vw + 0.5f || scope.alwaysShowHorizontal) {
                const float bar = std::max(
                    1.0f,
                    (sk.horizontalScrollbar.fixedHeight > 0 ? sk.horizontalScrollbar.fixedHeight : 14.0f) *
                        s);
                ImRect track(vis.Min.x, vis.Max.y - bar, vis.Max.x, vis.Max.y);
                DrawBackground(w->DrawList, track, sk.horizontalScrollbar.normal, tint);
                const float ratio = content.x > 0 ? std::min(1.0f, vw / content.x) : 1.0f;
                const float range = std::max(1.0f, content.x - vw);
                const float t = std::clamp(scope.scrollPosition.x * s / range, 0.0f, 1.0f);
                const float tw = vw * ratio;
                ImRect thumb(vis.Min.x + (vw - tw) * t, track.Min.y, vis.Min.x + (vw - tw) * t + tw,
                             track.Max.y);
                DrawBackground(w->DrawList, thumb, sk.horizontalScrollbarThumb.normal, tint);
            }
            ImGui::EndChild();
            // Sizes are stored in GUI units, so they compare directly with the caller's scroll
            // position, while screenRect stays in pixels. The scope id is the key that ties them
            // to the same view in later frames.
            GuiScrollMemory& mem = scrollMemory[scope.id];
            mem.contentSize = Vector2(content.x / s, content.y / s);
            mem.visibleSize = Vector2(vw / s, vh / s);
            mem.screenRect = vis;
            Record(GuiWidgetKind::ScrollView, "", vis, scope.id, true);
            info.position = scope.scrollPosition;
            info.contentSize = mem.contentSize;
            info.visibleRect = ToGui(vis);
            break;
        }
    }
    return info;
}

ImmediateGui::Impl& GuiFrame() {
    ImmediateGui& gui = ImmediateGui::Get();
    ImmediateGui::Impl& g = gui.impl();
    // Made current even when the frame is already open, because other code may have switched the
    // ImGui context between two widget calls.
    g.MakeCurrent();
    if (!g.inFrame) gui.BeginFrame();
    return g;
}

}  // namespace Engine
