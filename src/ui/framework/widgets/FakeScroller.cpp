/*
 * Places the strip from t each frame and clicks when the whole part of t changes.
 */
#include "ui/framework/widgets/FakeScroller.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "hub/assets/Events/UI.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

namespace Pellucor::Quarnvane::UI {

void FakeScroller::Update() {
    // fmod keeps the sign of t, so a strip scrolled backwards moves the other way.
    const float fraction = std::fmod(t, 1.0f);
    // With an item height of 80, t = 2.25 shifts the strip by 20; at t = 3 it is back at
    // startPosition.
    if (auto* rect = gameObject()->GetComponent<Engine::RectTransform>())
        rect->SetAnchoredPosition(startPosition + itemSize * fraction);
    if (isMuted) return;
    // Rounding down puts −0.5 in item −1, so crossing zero also counts as a change.
    const int index = static_cast<int>(std::floor(t));
    if (index == prevIndex_) return;
    // Stored before the interval test, so a click that comes too soon is dropped, not delayed.
    prevIndex_ = index;
    const double now = Engine::Time::realtimeSinceStartup();
    if (lastSoundTime_ >= 0.0 && now - lastSoundTime_ <= minSoundInterval) return;
    if (auto* channel = DVAssets::MenuSoundEventChannel()) channel->RaiseEvent(MenuSoundID::SOFT_CLICK, 0.0f);
    lastSoundTime_ = now;
}

}  // namespace Pellucor::Quarnvane::UI
