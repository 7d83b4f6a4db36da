#pragma once
// The immediate-mode GUI system of a runtime: owns the GUI toolkit's context and brackets the
// components' OnGUI calls with a GUI frame. The frame begins in OnRender (or at the first widget
// call of the frame, whichever comes first) and ends in OnFrameEnd, where the draw data for a
// window back end is produced and counted. Headless by default: nothing is drawn to pixels.
//
// Input comes from the engine input system when it exists (pointer, primary touch, typed text)
// and from the Feed* calls below (tests, a window back end). Tests drive widgets by label:
//
//   rt.StepFrame();                    // the button is drawn and recorded
//   gui.QueueClick("Close");           // press and release at its centre
//   rt.RunFrames(2);                   // the press frame, then the release frame: it clicks
//
// Game code draws through Gui.h and never sees the toolkit.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/gui/GuiTypes.h"
#include "engine/math/Vector2.h"

namespace Engine {

// Turns each ended GUI frame into pixels (the OpenGL back end's GlGuiRenderer). Both calls run with
// the GUI's toolkit context current: NewFrame before a frame opens, Render with the toolkit's draw
// data (an ImDrawData) once it ended.
class GuiRenderer {
public:
    virtual ~GuiRenderer() = default;
    virtual void NewFrame() {}
    virtual void Render(void* drawData) = 0;
};

class ImmediateGui : public EngineSystem {
public:
    ImmediateGui();
    ~ImmediateGui() override;
    ImmediateGui(const ImmediateGui&) = delete;
    ImmediateGui& operator=(const ImmediateGui&) = delete;

    // The current runtime's GUI, created on first use (throws without a runtime).
    static ImmediateGui& Get();
    // The current runtime's GUI if it exists; null otherwise. Never creates one.
    static ImmediateGui* Current();

    // After the other systems' render work, so the GUI frame opens last, right before OnGUI.
    int order() const override { return 1000; }
    void OnRender() override { BeginFrame(); }
    void OnFrameEnd() override { EndFrame(); }

    // For code that draws outside the runtime's frame (tools, tests). BeginFrame does nothing
    // inside a frame, EndFrame nothing outside one.
    void BeginFrame();
    void EndFrame();
    bool inFrame() const;

    // Draws the frames from now on; null: headless again.
    void SetRenderer(std::unique_ptr<GuiRenderer> renderer);
    GuiRenderer* renderer() const { return renderer_.get(); }

    // Size of the GUI in pixels (default 540 x 960, the portrait screen). Pointer positions of the engine
    // input system, in screen pixels, are mapped onto it. Sizes below 1 become 1; non-finite ones are
    // ignored.
    Vector2 screenSize() const;
    void SetScreenSize(Vector2 size);

    // Take pointer and text input from the engine input system (when there is one).
    bool readEngineInput = true;

    // ---- feeding; GUI pixels, origin top-left ----
    // Queued and applied at the start of the next frames: moves are merged, but at most one press
    // or release happens per frame, so a press and its release always land in different frames.
    void FeedPointer(Vector2 position, bool down);
    void FeedPointerMove(Vector2 position);
    void FeedWheel(float steps);
    // UTF-8 text; '\b' is Backspace, '\n' Enter, U+001B Escape (as the engine keyboard reports them).
    void FeedText(std::string_view utf8);
    bool inputPending() const;

    // ---- driving widgets by label (tests, tools) ----
    // Queues a press and a release at the centre of the first visible widget of the last ended
    // frame that shows `label`; false when there is none. Takes two frames to click.
    bool QueueClick(std::string_view label);
    void QueueClickAt(Vector2 position);
    const std::vector<GuiWidgetRecord>& lastFrameWidgets() const;
    const GuiWidgetRecord* FindWidget(std::string_view label) const;

    const GuiFrameStats& lastFrameStats() const;
    // After a frame: the pointer was over a widget or a window, so the game should not take it.
    bool pointerOverGui() const;
    // After a frame: a text field has the keyboard focus.
    bool wantsTextInput() const;

    // The toolkit side; only the GUI module's sources see inside it.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<GuiRenderer> renderer_;
};

}  // namespace Engine
