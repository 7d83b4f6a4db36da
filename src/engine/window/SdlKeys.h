#pragma once
// SDL's key positions and controller buttons as the input system's keys and controls.
#include <SDL2/SDL.h>

#include <optional>

#include "engine/input/InputControl.h"
#include "engine/input/Key.h"

namespace Engine {

class InputSystem;

// Key::None for keys the game has no name for.
Key KeyFromScancode(SDL_Scancode code);
std::optional<GamepadControl> GamepadButtonFromSdl(Uint8 button);
// Queues both sticks (up positive, dead zone applied) and both triggers of a controller.
void QueueGamepadAxis(InputSystem& input, SDL_GameController* controller);

}  // namespace Engine
