#include "content/menus/MenuCardGlow.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "presentation/effects/SceneEffects.h"

namespace Pellucor::Quarnvane::Content::Menus {

// The card's glow clip: while the glow runs, a ripple of light runs in from the card's edge once
// every 1.5 s and the whole glow breathes; when it stops the values fall back to rest.
class CardGlowClip : public Engine::Behaviour {
public:
    static constexpr float kSweepSeconds = 1.5f;
    ::UpgradeCardGlowEffectControl* control = nullptr;

    void Update() override {
        if (!control) return;
        if (!control->runGlow) {
            time_ = 0.0f;
            return;
        }
        time_ += Engine::Time::unscaledDeltaTime();
        const float sweep = std::fmod(time_, kSweepSeconds) / kSweepSeconds;
        const float breath = 0.5f + 0.5f * std::sin(time_ * 2.0f * Engine::Mathf::PI / kSweepSeconds);
        control->edgeAnimation = sweep;
        control->edgeGlowAmount = 0.6f + 0.4f * breath;
        control->bgGlowAmount = 0.25f * breath;
        control->totalGlowAmount = Engine::Mathf::Clamp01(time_ / 0.2f);  // fades in over 0.2 s
        control->glowMaskAmount = 1.0f;
    }

private:
    float time_ = 0.0f;
};

::UpgradeCardGlowEffectControl* AddCardGlow(Engine::Image& card) {
    static const Engine::MaterialPtr glow = [] {
        auto m = std::make_shared<Engine::Material>("UI/CardGlow", "CardGlow");
        m->SetColor("_GlowColor", {1.0f, 0.78f, 0.25f, 1.0f});
        return m;
    }();
    card.material = glow;
    Engine::GameObject* object = card.gameObject();
    // The clip first: it updates before the control, which writes this frame's values.
    auto* clip = object->AddComponent<CardGlowClip>();
    auto* control = object->AddComponent<::UpgradeCardGlowEffectControl>();
    control->canvasList = {object};
    clip->control = control;
    return control;
}

}  // namespace Pellucor::Quarnvane::Content::Menus
