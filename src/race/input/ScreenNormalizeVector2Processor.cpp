/*
 * Scales each axis by its own screen extent, so equal pixel distances differ on a screen that is
 * not square: at 1920x1080, 108 pixels move x by 0.1125 but y by 0.2.
 */
#include "race/input/ScreenNormalizeVector2Processor.h"

#include "core/util/MathExt.h"
#include "engine/input/Screen.h"

namespace Pellucor::Quarnvane {

Engine::Vector2 ScreenNormalizeVector2Processor::Process(Engine::Vector2 value, const Engine::InputControl*) {
    return {Extensions::MathExt::RemapClamped(value.x, 0.0f, static_cast<float>(Engine::Screen::width()),
                                              -1.0f, 1.0f),
            Extensions::MathExt::RemapClamped(value.y, 0.0f, static_cast<float>(Engine::Screen::height()),
                                              -1.0f, 1.0f)};
}

}  // namespace Pellucor::Quarnvane
