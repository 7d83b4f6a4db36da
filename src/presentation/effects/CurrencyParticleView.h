#pragma once
// Shows the menu's flying currency icons over the menus. The icons live in screen pixels (the
// menu canvas's own space) on their own layer; a camera sees that layer and draws it into a
// screen-sized texture, which a raw image on top of the menu canvas shows. Camera and image are on
// only while icons fly, so the menus cost nothing more at rest.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace Engine

class CoinParticleController;

class CurrencyParticleView : public Engine::Behaviour {
public:
    Engine::Camera* particleCamera = nullptr;
    Engine::RawImage* screenImage = nullptr;
    std::vector<CoinParticleController*> emitters;

    // Any emitter is playing or still has particles.
    bool Flying() const;

    void Awake() override;
    // After the emitters have moved their particles, before the cameras draw.
    void LateUpdate() override;

private:
    void Show(bool on);
    std::shared_ptr<Engine::RenderTexture> texture_;
};
