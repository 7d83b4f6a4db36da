#pragma once
// An endlessly repeating strip that looks like a scrolling list: t, the scroll position in items,
// is set from outside; the strip moves by the fraction of t and clicks softly as each item passes,
// at most one click per tenth of a second.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace Pellucor::Quarnvane::UI {

class FakeScroller : public Engine::Behaviour {
public:
    static constexpr double minSoundInterval = 0.1;  // seconds of real time

    Engine::Vector2 itemSize;       // the offset of one item
    Engine::Vector2 startPosition;  // the anchored position at item boundaries
    float t = 0.0f;
    bool isMuted = false;

    void Update() override;

private:
    int prevIndex_ = 0;
    double lastSoundTime_ = -1.0;
};

}  // namespace Pellucor::Quarnvane::UI
