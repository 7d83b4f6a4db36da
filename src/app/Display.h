#pragma once
// Where the game's pictures go: nowhere (headless, the null render back end), an offscreen image
// (EGL, no display needed) or a desktop window. Chooses the OpenGL back end for the last two.
#include <memory>
#include <string>

namespace Engine {
class Runtime;
}

namespace Quarnvane::App {

class Display {
public:
    enum class Kind { Headless, Offscreen, Window };
    virtual ~Display() = default;

    // An offscreen image of the given size; null with `error` naming what is missing.
    static std::unique_ptr<Display> Offscreen(int width, int height, std::string& error);
    // A window of the given size; null with `error` naming what is missing.
    static std::unique_ptr<Display> Window(int width, int height, std::string& error);

    virtual Kind kind() const = 0;
    // Sets the runtime's screen size and render back end. Call once, after the runtime exists.
    virtual void Install(Engine::Runtime& runtime) = 0;
    // Before each frame: window events into the input system; false once the window closed.
    virtual bool BeginFrame(Engine::Runtime& runtime) = 0;
    // After each frame: shows it.
    virtual void EndFrame() = 0;
    // Writes the frame drawn last as PNG.
    virtual bool WriteScreenshot(const std::string& path, std::string& error) = 0;
};

}  // namespace Quarnvane::App
