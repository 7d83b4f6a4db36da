#include "ui/framework/effects/ShineMask.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"

namespace Pellucor::Quarnvane::UI {

void ShineMask::Awake() {
    if (!animator) animator = gameObject()->GetComponent<Engine::Animator>();
}

void ShineMask::OnEnable() {
    if (animator) animator->SetEnabled(false);
    if (image) image->SetEnabled(false);
    if (useStartDelay) delayTime = Engine::Random::Range(0.0f, randomStartDelayMaxTime);
}

// Counts the delay down while the shine is off; at its end the image and the shine come on.
void ShineMask::Update() {
    if (!animator || animator->enabled()) return;
    delayTime -= Engine::Time::deltaTime();
    if (delayTime > 0.0f) return;
    if (image) image->SetEnabled(true);
    animator->SetEnabled(true);
}

}  // namespace Pellucor::Quarnvane::UI
