#pragma once
// Scrolls an image's material texture: on its first frame the image gets a material of its own
// (so images sharing one do not scroll with it), then the main texture's offset moves by `speed`
// per second of game time.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace Engine {
class Image;
}

namespace Pellucor::Quarnvane::Utils {

class ScrollTexture : public Engine::Behaviour {
public:
    Engine::Image* _image = nullptr;
    Engine::Vector2 speed;

    void Start() override;
    void Update() override;
};

}  // namespace Pellucor::Quarnvane::Utils
