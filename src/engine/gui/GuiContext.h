#pragma once
// Private to the GUI module: the toolkit state behind ImmediateGui and the widget functions.
// Only .cpp files of src/engine/gui include this header (it pulls in the toolkit).
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gui/GuiTheme.h"
#include "engine/gui/GuiTypes.h"
#include "engine/gui/ImmediateGui.h"

namespace Engine {

enum class GuiScopeKind { Root, Window, Area, Vertical, Horizontal, ScrollView, Id };

struct GuiScope {
    explicit GuiScope(GuiScopeKind k = GuiScopeKind::Root) : kind(k) {}
    GuiScopeKind kind;
    int items = 0;  // layout items placed in it so far
    // Groups with a style draw their content on channel 1 and the background, once the group's
    // size is known, on channel 0 behind it.
    std::unique_ptr<ImDrawListSplitter> splitter;
    const GuiStyle* style = nullptr;
    GuiLayoutOptions options;
    ImVec2 start{};        // screen position where a group began
    float availWidth = 0;  // width left in the parent when a group began
    ImGuiID id = 0;        // scroll views
    Vector2 scrollPosition{};
    bool alwaysShowHorizontal = false;
    bool alwaysShowVertical = false;
};

// What a scroll view measured in its last frame.
struct GuiScrollMemory {
    Vector2 contentSize{};  // GUI units
    Vector2 visibleSize{};  // GUI units
    ImRect screenRect;
};

struct ImmediateGui::Impl {
    ImmediateGui* owner = nullptr;
    ImGuiContext* context = nullptr;
    Vector2 size{540.0f, 960.0f};
    bool inFrame = false;

    // ---- input ----
    struct PointerSample {
        Vector2 position;
        bool down;
    };
    std::deque<PointerSample> pointerQueue;
    Vector2 pointerPosition{};
    bool pointerKnown = false;
    bool pointerDown = false;
    Vector2 framePointerDelta{};
    bool framePressed = false;
    bool frameReleased = false;
    float wheelQueue = 0.0f;
    float frameWheel = 0.0f;
    std::u32string textQueue;
    bool controlKeyDownLastFrame = false;
    std::uint64_t engineInputFrame = 0;
    bool engineMouseDown = false;
    int engineTouchId = -1;
    bool engineTouchTracked = false;

    // ---- frame state ----
    std::vector<GuiScope> scopes;
    ImGuiWindow* rootWindow = nullptr;
    GuiTheme* skin = nullptr;
    GuiMatrix matrix;
    Color color = Color::white();
    Color contentColor = Color::white();
    Color backgroundColor = Color::white();
    int areaCounter = 0;
    int scrollCounter = 0;
    std::uint64_t framesEnded = 0;
    std::vector<GuiWidgetRecord> records;
    std::vector<GuiWidgetRecord> lastRecords;
    GuiFrameStats stats;
    GuiFrameStats lastStats;
    bool overGui = false;
    bool textInput = false;
    std::unordered_map<GuiControlId, int> controlStates;
    std::unordered_map<ImGuiID, GuiScrollMemory> scrollMemory;

    Impl();
    ~Impl();
    void MakeCurrent() const { ImGui::SetCurrentContext(context); }
    void Begin();
    void End();

    // ---- used by the widget functions ----
    // The matrix's vertical scale, made safe for sizes and fonts.
    float Scale() const;
    float FontPixels(const GuiStyle& style) const;
    // Places the next layout item in the current group (beside the last one in a row).
    void PrepareItem();
    GuiScope& LayoutScope();
    const GuiScope* RegionScope() const;
    // Screen rectangle of a rectangle given relative to the current area or window.
    ImRect ToScreen(const Rect& r) const;
    Rect ToGui(const ImRect& r) const {
        return matrix.InverseRect(Rect::MinMaxRect(r.Min.x, r.Min.y, r.Max.x, r.Max.y));
    }
    void Record(GuiWidgetKind kind, std::string_view label, const ImRect& bb, GuiControlId id, bool visible);

    // Closes the scopes above the innermost one of `kind` (counting them as left open) and
    // returns true; false with an error logged when there is no such scope.
    bool CloseTo(GuiScopeKind kind, const char* what);
    // Ends the innermost scope; a scroll view reports what it measured.
    GuiScrollViewInfo PopScope();

private:
    void GatherEngineInput();
    void ApplyPointer(ImGuiIO& io);
    void ApplyText(ImGuiIO& io);
};

// The current runtime's GUI with its context current and its frame begun.
ImmediateGui::Impl& GuiFrame();

// Drawing helpers shared by the widgets.
ImU32 ToU32(Color c);
ImVec2 TextSize(std::string_view text, float fontPixels, float wrapWidth);
void DrawBackground(ImDrawList* dl, const ImRect& bb, const GuiStyleState& state, Color tint);
void DrawStyledText(ImDrawList* dl, const ImRect& bb, std::string_view text, const GuiStyle& layoutStyle,
                    const GuiStyle& textStyle, TextAnchor alignment, Color textColor, float scale);

}  // namespace Engine
