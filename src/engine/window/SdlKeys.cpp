/*
 * Translates SDL input into the engine's own terms: keyboard scancodes to Key, controller buttons
 * to GamepadControl, and stick and trigger positions to values queued on the InputSystem. The two
 * lookups are stateless and report unmapped input as Key::None or an empty optional.
 * QueueGamepadAxis reads the controller's current axes and normalizes them before queuing.
 */
#include "engine/window/SdlKeys.h"

#include <cmath>

#include "engine/input/InputSystem.h"

namespace Engine {

// Scancodes name physical positions, not printed letters: on an AZERTY keyboard the key labelled A
// arrives as SDL_SCANCODE_Q and so maps to Key::Q.
Key KeyFromScancode(SDL_Scancode c) {
    // Runs are mapped by offset, so Key must keep A to Z consecutive and in order: SDL_SCANCODE_C
    // is 2 past A and gives Key::A + 2. The digit, function and numpad ranges below rely on the
    // same rule.
    if (c >= SDL_SCANCODE_A && c <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (c - SDL_SCANCODE_A));
    // SDL places 0 after 9, so the run covers 1 to 9 and zero has its own case in the switch. The
    // numpad digits are handled likewise.
    if (c >= SDL_SCANCODE_1 && c <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (c - SDL_SCANCODE_1));
    // SDL numbers F13 and up in a separate block, so they are not part of this run and end as
    // Key::None.
    if (c >= SDL_SCANCODE_F1 && c <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (c - SDL_SCANCODE_F1));
    if (c >= SDL_SCANCODE_KP_1 && c <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Numpad1) + (c - SDL_SCANCODE_KP_1));
    switch (c) {
        case SDL_SCANCODE_0:
            return Key::Digit0;
        case SDL_SCANCODE_KP_0:
            return Key::Numpad0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_INSERT:
            return Key::Insert;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        // Left and right modifiers stay distinct keys, so code that accepts either must test both.
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        // GUI is SDL's name for the Windows or Command key.
        case SDL_SCANCODE_LGUI:
            return Key::LeftMeta;
        case SDL_SCANCODE_RGUI:
            return Key::RightMeta;
        case SDL_SCANCODE_CAPSLOCK:
            return Key::CapsLock;
        // Punctuation is named after the US layout; other layouts may print a different character
        // on the same key.
        case SDL_SCANCODE_GRAVE:
            return Key::Backquote;
        case SDL_SCANCODE_MINUS:
            return Key::Minus;
        case SDL_SCANCODE_EQUALS:
            return Key::Equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return Key::RightBracket;
        case SDL_SCANCODE_BACKSLASH:
            return Key::Backslash;
        case SDL_SCANCODE_SEMICOLON:
            return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return Key::Quote;
        case SDL_SCANCODE_COMMA:
            return Key::Comma;
        case SDL_SCANCODE_PERIOD:
            return Key::Period;
        case SDL_SCANCODE_SLASH:
            return Key::Slash;
        // Kept apart from the main Enter key, so a binding to Key::Enter does not cover this one.
        case SDL_SCANCODE_KP_ENTER:
            return Key::NumpadEnter;
        case SDL_SCANCODE_KP_PLUS:
            return Key::NumpadPlus;
        case SDL_SCANCODE_KP_MINUS:
            return Key::NumpadMinus;
        case SDL_SCANCODE_KP_MULTIPLY:
            return Key::NumpadMultiply;
        case SDL_SCANCODE_KP_DIVIDE:
            return Key::NumpadDivide;
        case SDL_SCANCODE_KP_PERIOD:
            return Key::NumpadPeriod;
        default:
            return Key::None;
    }
}

// Face buttons are mapped by position, with A at the bottom as South. The result is empty for
// buttons without a counterpart here, so callers must check it before use.
std::optional<GamepadControl> GamepadButtonFromSdl(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadControl::ButtonSouth;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadControl::ButtonEast;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadControl::ButtonWest;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadControl::ButtonNorth;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadControl::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadControl::RightShoulder;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadControl::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadControl::Select;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadControl::LeftStickPress;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadControl::RightStickPress;
        // SDL reports the D-pad as four buttons, so its directions are handled here and not among
        // the axes.
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadControl::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadControl::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadControl::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadControl::DpadRight;
        default:
            return std::nullopt;
    }
}

// Queues both sticks and both triggers on every call, zeros included, which is how a release or a
// return to centre reaches the input system. A null controller queues nothing.
void QueueGamepadAxis(InputSystem& input, SDL_GameController* c) {
    if (!c) return;
    constexpr float kDeadZone = 0.15f;
    auto axis = [&](SDL_GameControllerAxis a) {
        // SDL axes run from -32768 to 32767, so full negative deflection divides to slightly below
        // -1 and needs the clamp that follows.
        const float v = static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
        // The dead zone applies to each axis alone and the rest is not rescaled: a raw 4000 (about
        // 0.12) becomes 0, while 6000 (about 0.18) passes unchanged. Output therefore jumps from 0
        // to about 0.15 at the edge.
        return std::fabs(v) < kDeadZone ? 0.0f : (v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v));
    };
    // SDL counts stick y downwards.
    input.QueueGamepadStick(GamepadControl::LeftStick,
                            {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
    input.QueueGamepadStick(GamepadControl::RightStick,
                            {axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)});
    // SDL triggers rest at 0 and do not go negative, so these values run from 0 to 1, with light
    // pulls under the dead zone reading as 0.
    input.QueueGamepadAxis(GamepadControl::LeftTrigger, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    input.QueueGamepadAxis(GamepadControl::RightTrigger, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
}

}  // namespace Engine
