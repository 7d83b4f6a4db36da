/*
 * Opens an EGL context or an SDL window and connects the runtime's render system and developer GUI
 * to OpenGL. A factory returns a display only once its context or window exists; Install then puts
 * in the back end and keeps a plain pointer to it for screenshots and for the window's EndFrame.
 * In a window, a frame runs from pumped events and a size check, through the runtime's drawing, to
 * Present and Swap. Offscreen, these frame hooks do nothing and the picture is read back only for
 * a screenshot.
 */
#include "app/Display.h"

#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/gl/EglContext.h"
#include "engine/gl/GlGuiRenderer.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Debug.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/SdlWindow.h"

namespace Quarnvane::App {

namespace {

// The OpenGL back end, with the screen of the given size, and the developer GUI drawn over it.
Engine::GlRenderBackend* InstallBackend(Engine::Runtime& runtime, int width, int height) {
    Engine::RenderSystem& rs = runtime.GetSystem<Engine::RenderSystem>();
    rs.SetScreenSize(width, height);
    auto backend = std::make_unique<Engine::GlRenderBackend>();
    // Taken before the move empties `backend`. The render system owns the object from then on, so
    // this pointer is good only while that system keeps this back end.
    Engine::GlRenderBackend* gl = backend.get();
    rs.SetBackend(std::move(backend));
    Engine::ImmediateGui& gui = runtime.GetSystem<Engine::ImmediateGui>();
    gui.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    gui.SetRenderer(std::make_unique<Engine::GlGuiRenderer>());
    return gl;
}

bool Screenshot(Engine::GlRenderBackend* gl, const std::string& path, std::string& error) {
    // The pointer stays null until Install has run.
    if (!gl) {
        error = "nothing was rendered";
        return false;
    }
    // Pixels and size both come from the back end, so they are not paired with a window size that
    // has changed since.
    return Engine::WritePng(path, gl->ReadScreen(), gl->screenWidth(), gl->screenHeight(), &error);
}

class OffscreenDisplay final : public Display {
public:
    OffscreenDisplay(std::unique_ptr<Engine::EglContext> context, int w, int h)
        : context_(std::move(context)), width_(w), height_(h) {}
    // Members are destroyed after this body, so the context is still there to be made current
    // before its release.
    ~OffscreenDisplay() override { context_->MakeCurrent(); }
    Kind kind() const override { return Kind::Offscreen; }
    void Install(Engine::Runtime& runtime) override {
        gl_ = InstallBackend(runtime, width_, height_);
        Engine::Debug::Log("Rendering offscreen at " + std::to_string(width_) + "x" +
                           std::to_string(height_) + ": " + context_->Describe());
    }
    bool BeginFrame(Engine::Runtime&) override { return true; }
    void EndFrame() override {}
    bool WriteScreenshot(const std::string& path, std::string& error) override {
        return Screenshot(gl_, path, error);
    }

private:
    std::unique_ptr<Engine::EglContext> context_;
    int width_, height_;
    Engine::GlRenderBackend* gl_ = nullptr;
};

class WindowDisplay final : public Display {
public:
    explicit WindowDisplay(std::unique_ptr<Engine::SdlWindow> window) : window_(std::move(window)) {}
    Kind kind() const override { return Kind::Window; }
    void Install(Engine::Runtime& runtime) override {
        gl_ = InstallBackend(runtime, window_->width(), window_->height());
    }
    bool BeginFrame(Engine::Runtime& runtime) override {
        const bool open = window_->PumpEvents(runtime.GetSystem<Engine::InputSystem>());
        // The screen follows the window's size.
        Engine::RenderSystem& rs = runtime.GetSystem<Engine::RenderSystem>();
        // Checked after the events are pumped, so a resize reaches the frame about to be drawn.
        // Going from 540x960 to 600x960 changes the width alone, yet the render system and the GUI
        // both get the full new size and stay in step.
        if (rs.screenWidth() != window_->width() || rs.screenHeight() != window_->height()) {
            rs.SetScreenSize(window_->width(), window_->height());
            runtime.GetSystem<Engine::ImmediateGui>().SetScreenSize(
                {static_cast<float>(window_->width()), static_cast<float>(window_->height())});
        }
        return open;
    }
    void EndFrame() override {
        if (!gl_) return;
        // Present has to come before Swap, which shows what was drawn into the window.
        gl_->Present(0, window_->width(), window_->height());
        window_->Swap();
    }
    bool WriteScreenshot(const std::string& path, std::string& error) override {
        return Screenshot(gl_, path, error);
    }

private:
    std::unique_ptr<Engine::SdlWindow> window_;
    Engine::GlRenderBackend* gl_ = nullptr;
};

}  // namespace

std::unique_ptr<Display> Display::Offscreen(int width, int height, std::string& error) {
    // Shaders are compiled afresh on each run rather than cached in the user's home.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    // The final 0 of setenv above keeps a value already in the environment; the variable is set
    // before the context brings up the driver.
    std::unique_ptr<Engine::EglContext> context = Engine::EglContext::Create(error);
    if (!context) return nullptr;
    return std::make_unique<OffscreenDisplay>(std::move(context), width, height);
}

std::unique_ptr<Display> Display::Window(int width, int height, std::string& error) {
    std::unique_ptr<Engine::SdlWindow> window = Engine::SdlWindow::Create("Quarnvane", width, height, error);
    if (!window) return nullptr;
    return std::make_unique<WindowDisplay>(std::move(window));
}

}  // namespace Quarnvane::App
