#include "race/input/ScreenStickProcessor.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"

namespace Pellucor::Quarnvane {

namespace {
// Angle in degrees from straight up to the offset: positive counter-clockwise (to the left), and
// positive for offsets exactly above or below.
float SignedAngleFromUp(Engine::Vector2 o) {
    const double sqrLengths = static_cast<double>(o.x) * o.x + static_cast<double>(o.y) * o.y;  // up is unit
    const double denominator = std::sqrt(sqrLengths);
    if (denominator < 1e-15) return 0.0f;
    const double cosine = std::clamp(static_cast<double>(o.y) / denominator, -1.0, 1.0);
    const double angle = std::acos(cosine) * 180.0 / 3.14159265358979323846;
    // The sign of cross(up, o) = -o.x: left of up is counter-clockwise.
    return static_cast<float>(o.x > 0.0f ? -angle : angle);
}
}  // namespace

Engine::Vector2 ScreenStickProcessor::Process(Engine::Vector2 value, const Engine::InputControl*) {
    const Engine::Vector2 centre{NormalizedCenterX * static_cast<float>(Engine::Screen::width()),
                                 NormalizedCenterY * static_cast<float>(Engine::Screen::height())};
    const float a = SignedAngleFromUp(value - centre);
    const float c = Engine::Mathf::Clamp(-a, -MaxAngle, MaxAngle);
    const float e = DeadZoneAngle == MaxAngle
                        ? 0.0f
                        : Engine::Mathf::Clamp01((std::fabs(c) - DeadZoneAngle) / (MaxAngle - DeadZoneAngle));
    if (MaxAngle == -MaxAngle) return {-1.0f, 0.0f};
    const float u = Engine::Mathf::Clamp01((MaxAngle + c * e) / (2.0f * MaxAngle));
    return {2.0f * u - 1.0f, 0.0f};
}

bool ScreenStickProcessor::SetParameter(const std::string& name, float value) {
    if (name == "NormalizedCenterX") return NormalizedCenterX = value, true;
    if (name == "NormalizedCenterY") return NormalizedCenterY = value, true;
    if (name == "DeadZoneAngle") return DeadZoneAngle = value, true;
    if (name == "MaxAngle") return MaxAngle = value, true;
    return false;
}

}  // namespace Pellucor::Quarnvane
