/*
 * Opens a window with an OpenGL context through SDL and feeds its events to an InputSystem. Create
 * builds the object step by step and stores each SDL handle as soon as it exists, so the
 * destructor can undo a start that stopped halfway. PumpEvents then drains SDL's queue, placing
 * the mouse with the drawable size kept in width_ and height_, and Swap presents the finished
 * frame. GamepadRumble::driver is shared static state: OpenControllers installs it and the
 * destructor clears it.
 */
#include "engine/window/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/input/GamepadRumble.h"
#include "engine/input/InputSystem.h"
#include "engine/window/SdlKeys.h"

namespace Engine {

SdlWindow::~SdlWindow() {
    // The driver calls SDL, so it is cleared before the controller subsystem shuts down. The
    // context goes before the window it was made for; either is null when Create stopped early.
    GamepadRumble::driver = nullptr;
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

std::unique_ptr<SdlWindow> SdlWindow::Create(const std::string& title, int width, int height,
                                             std::string& error) {
    // A failure returns before the object exists, so the destructor's SDL_QuitSubSystem does not
    // run for it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("SDL cannot open a video device: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // SDL reads these attributes while creating the window and context, so they have to be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("SDL cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->window_ = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // The text is copied before the return destroys w, whose destructor makes further SDL
        // calls.
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = context;
    // Swap interval 1 asks for a swap at the vertical retrace. It applies to the current context,
    // which SDL_GL_CreateContext has just set.
    SDL_GL_SetSwapInterval(1);
    SDL_GL_GetDrawableSize(window, &w->width_, &w->height_);
    w->OpenControllers();
    return w;
}

void SdlWindow::OpenControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) SDL_GameControllerOpen(i);
    // Rumble goes to every open controller; true when any of them took it.
    GamepadRumble::driver = [](float strength, int milliseconds) {
        // Both motors get the same level in SDL's 16-bit range: 0.5 becomes 32767, and 1.5 is
        // clamped to 65535.
        const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
        bool played = false;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            // A device index shifts as controllers come and go, so the open controller is looked
            // up by its instance ID; null means it is not open.
            SDL_GameController* controller =
                SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
            if (controller &&
                SDL_GameControllerRumble(controller, level, level, static_cast<Uint32>(milliseconds)) == 0)
                played = true;
        }
        return played;
    };
}

bool SdlWindow::PumpEvents(InputSystem& input) {
    auto* window = static_cast<SDL_Window*>(window_);
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window, &windowW, &windowH);
    // Window points to pixels from the bottom-left, as the input system counts them.
    auto point = [&](int x, int y) {
        // With an 800x600 window and a 1600x1200 drawable, both scales are 2 and the point (100,
        // 50) becomes (200, 1100). The max avoids dividing by a zero window size.
        const float sx = static_cast<float>(width_) / static_cast<float>(std::max(windowW, 1));
        const float sy = static_cast<float>(height_) / static_cast<float>(std::max(windowH, 1));
        return Vector2{static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy};
    };
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The loop still drains the queue after this. The flag starts as true again on the
                // next call, so the caller has to act on the first false.
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    SDL_GL_GetDrawableSize(window, &width_, &height_);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped so that a held key counts as one press.
                if (e.key.repeat) break;
                if (Key k = KeyFromScancode(e.key.keysym.scancode); k != Key::None)
                    input.QueueKey(k, e.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                input.QueueText(e.text.text);
                break;
            case SDL_MOUSEMOTION: {
                const Vector2 p = point(e.motion.x, e.motion.y);
                input.QueueMouseMove(p);
                // Movement counts as a touch only while the left button is held, between Began and
                // Ended.
                if (mouseDown_) input.QueueTouch(0, TouchPhase::Moved, p, /*fromMouse=*/true);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                PointerControl button = PointerControl::LeftButton;
                if (e.button.button == SDL_BUTTON_RIGHT) button = PointerControl::RightButton;
                if (e.button.button == SDL_BUTTON_MIDDLE) button = PointerControl::MiddleButton;
                input.QueueMouseButton(button, down);
                // The left button is also the one finger of the touch controls.
                if (e.button.button == SDL_BUTTON_LEFT && down != mouseDown_) {
                    // Only a change of state gets here, so Began and Ended always alternate.
                    mouseDown_ = down;
                    input.QueueTouch(0, down ? TouchPhase::Began : TouchPhase::Ended,
                                     point(e.button.x, e.button.y), /*fromMouse=*/true);
                }
                break;
            }
            case SDL_MOUSEWHEEL:
                input.QueueMouseScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // For this event `which` is a device index; for the axis event below it is an
                // instance ID.
                SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (auto b = GamepadButtonFromSdl(e.cbutton.button))
                    input.QueueGamepadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                QueueGamepadAxis(input, SDL_GameControllerFromInstanceID(e.caxis.which));
                break;
            default:
                break;
        }
    }
    return open;
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace Engine
