#pragma once
// Scrolls a raw image's pattern: the shown part of its texture moves by (_x, _y) texture units
// per second of game time, keeping its size.
#include "engine/core/Component.h"

namespace Engine {
class RawImage;
}

class Bg_pattern_scroll : public Engine::Behaviour {
public:
    Engine::RawImage* _img = nullptr;
    float _x = 0.0f;
    float _y = 0.0f;

    void Update() override;
};
