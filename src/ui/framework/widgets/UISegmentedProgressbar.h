#pragma once
// A bar of one segment per unit in three layers: the empty segments, the filled ones, and a glow
// layer shown when the bar is full. Filled segments land one after another from 1.5 times their
// size; in the first 3 seconds after creation everything shows at once without animation. The
// owner calls UpdateAnimation every frame.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "ui/framework/tween/TweenTick.h"

namespace Engine {
class Image;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI {

class UISegmentedProgressbar : public Engine::Behaviour {
public:
    using SegmentTemplate = std::function<Engine::Image*(Engine::Transform* parent)>;
    static constexpr float settleTime = 3.0f;      // seconds without animation after creation
    static constexpr float glowSpeed = 2.5f;       // alpha per second of the full layer
    static constexpr float revealDuration = 0.2f;  // seconds per segment at most

    // The layout groups' rectangles that line up each layer, and the makers of one segment.
    Engine::Transform* emptylayoutGroup = nullptr;
    Engine::Transform* filledlayoutGroup = nullptr;
    Engine::Transform* fulllayoutGroup = nullptr;
    SegmentTemplate emptyTemplate, filledTemplate, fullTemplate;

    std::vector<Engine::Image*> lsBackgroundObjects, lsFilledObjects, lsFullObjects;
    int currentValue = 0, currentMax = 0, targetValue = 0;
    TweenTick revealAnim{Tween::Animation::LINEAR, Tween::Mode::ONCE, revealDuration};
    float awakeTime = 0.0f;

    // Rebuilds the segments when the value or maximum changed, then plays.
    void Set(int value, int max);
    void PlayAnimation();
    void UpdateAnimation();
    bool IsPlayingAnimation() const { return revealAnim.isPlaying(); }
    void OnAnimReveal(float progress);
    void OnAnimHide(float progress);
    void ContinueAnimation();
    static Engine::Color WhiteWithAlpha(float alpha) { return {1, 1, 1, alpha}; }

    void Awake() override;
    void Update() override;

private:
    void Clear();
    bool Settling() const { return awakeTime < settleTime; }
};

}  // namespace Pellucor::Quarnvane::UI
