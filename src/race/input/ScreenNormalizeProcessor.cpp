/*
 * Maps one pixel coordinate linearly to -1..1, reading the screen size on every call so that a
 * resize counts at once.
 */
#include "race/input/ScreenNormalizeProcessor.h"

#include "core/util/MathExt.h"
#include "engine/input/Screen.h"

namespace Pellucor::Quarnvane {

float ScreenNormalizeProcessor::Process(float value, const Engine::InputControl*) {
    const float extent = static_cast<float>(Direction == ScreenDirection::Height ? Engine::Screen::height()
                                                                                 : Engine::Screen::width());
    // With an extent of 1920, 480 gives -0.5 and 960 gives 0.
    return Extensions::MathExt::RemapClamped(value, 0.0f, extent, -1.0f, 1.0f);
}

bool ScreenNormalizeProcessor::SetParameter(const std::string& name, float value) {
    if (name != "Direction") return false;
    // Parameters arrive as floats, so 0.5 divides the choices: 0.4 still selects the width.
    Direction = value >= 0.5f ? ScreenDirection::Height : ScreenDirection::Width;
    return true;
}

}  // namespace Pellucor::Quarnvane
