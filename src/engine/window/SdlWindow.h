#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, and its events turned into
// the input system's device events (keyboard, mouse, also as one touch, and game controllers).
#include <memory>
#include <string>

namespace Engine {

class InputSystem;

class SdlWindow {
public:
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Null with `error` naming what is missing (no video device, no GL 3.3 core context).
    static std::unique_ptr<SdlWindow> Create(const std::string& title, int width, int height,
                                             std::string& error);

    // Hands the frame's events to `input`; false once the window was asked to close.
    bool PumpEvents(InputSystem& input);
    // The size the window now has, in pixels of its drawing surface.
    int width() const { return width_; }
    int height() const { return height_; }
    // Shows what was drawn into the window's framebuffer (0).
    void Swap();

private:
    SdlWindow() = default;
    void OpenControllers();

    void* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    bool mouseDown_ = false;
};

}  // namespace Engine
