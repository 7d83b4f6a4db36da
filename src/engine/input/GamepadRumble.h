#pragma once
// The rumble motors of a connected game controller. The window back end installs the driver when
// it opens one; without a window (or a controller) Play reports false and nothing shakes.
#include <functional>

namespace Engine {

struct GamepadRumble {
    // strength 0..1 for both motors, for `milliseconds`; true when a controller took it.
    using Driver = std::function<bool(float strength, int milliseconds)>;
    static inline Driver driver;

    static bool Play(float strength, int milliseconds) { return driver && driver(strength, milliseconds); }
};

}  // namespace Engine
