#pragma once
// "ScreenNormalize": a screen coordinate in pixels to -1..1 across the screen's width or height,
// clamped at the edges.
#include <string>

#include "engine/input/InputProcessor.h"

namespace Pellucor::Quarnvane {

class ScreenNormalizeProcessor : public Engine::InputProcessor {
public:
    enum class ScreenDirection { Width = 0, Height = 1 };
    ScreenDirection Direction = ScreenDirection::Width;

    float Process(float value, const Engine::InputControl* control) override;
    // Parameter "Direction": 0 width, 1 height.
    bool SetParameter(const std::string& name, float value) override;
};

}  // namespace Pellucor::Quarnvane
