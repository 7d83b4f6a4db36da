#pragma once
// "ScreenNormalizeVector2": a screen position in pixels to -1..1 per axis (x across the width,
// y across the height), clamped at the edges.
#include "engine/input/InputProcessor.h"

namespace Pellucor::Quarnvane {

class ScreenNormalizeVector2Processor : public Engine::InputProcessor {
public:
    Engine::Vector2 Process(Engine::Vector2 value, const Engine::InputControl* control) override;
};

}  // namespace Pellucor::Quarnvane
