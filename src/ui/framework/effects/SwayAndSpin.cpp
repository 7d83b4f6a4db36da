/*
 * Computes the rotation afresh from the scene's clock each frame instead of adding to the last
 * one, so no error builds up.
 */
#include "ui/framework/effects/SwayAndSpin.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Pellucor::Quarnvane::UI::Animations {

void SwayAndSpin::Update() {
    const double t = Engine::Time::timeSinceLevelLoad();
    auto sway = [t](float axisSpeed, float axisAmplitude) {
        // Speed is in radians per second: 0.6 gives a full sway in about 10.5 seconds, and an
        // amplitude of 6 swings between -6 and 6 degrees.
        return static_cast<float>(std::sin(t * static_cast<double>(axisSpeed))) * axisAmplitude;
    };
    const Engine::Vector3 r =
        animatedRotation +
        Engine::Vector3{sway(speed.x, amplitude.x), sway(speed.y, amplitude.y), sway(speed.z, amplitude.z)};
    transform()->SetEulerAngles(defaultRotationEuler + r);
}

}  // namespace Pellucor::Quarnvane::UI::Animations
