#pragma once
// The loading screen's fade: after a delay the background, images and labels fade out over a
// duration of unscaled time and are switched off at the end.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace Engine {
class Graphic;
}

namespace Pellucor::Quarnvane::UI {

class UIFadeIn : public Engine::Behaviour {
public:
    float startDelay = 0.0f;
    float duration = 0.5f;
    Engine::Graphic* background = nullptr;
    std::vector<Engine::Graphic*> images;
    std::vector<Engine::Graphic*> labels;

    void StartFade();
    bool isFading() const { return fading_; }
    bool isDone() const { return done_; }

    void Update() override;

private:
    void Apply(float t);
    std::vector<Engine::Graphic*> All() const;
    bool fading_ = false;
    bool done_ = false;
    float elapsed_ = 0.0f;
    std::vector<Engine::Color> startColors_;
};

}  // namespace Pellucor::Quarnvane::UI
