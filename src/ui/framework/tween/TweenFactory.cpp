/*
 * Builds tweens by making a TweenTick and filling in its callbacks: onProgress writes start + c ×
 * (end − start) to the target, and onRestart, where set, puts the start back. The callbacks hold
 * the target as a plain pointer, so it must stay valid while the tween is used, and they hold
 * copies of the start and end values. Overloads without a start value read it when the tween is
 * built, not when it first runs. Nothing moves until an owner ticks the result.
 */
#include "ui/framework/tween/TweenFactory.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Pellucor::Quarnvane::UI {

namespace {
// An eased value of 1.1 becomes 1, so the target rests at its end until the curve drops below 1
// again.
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

TweenFactory::Ptr TweenFactory::TweenPosition(Engine::RectTransform* transform, Engine::Vector3 to,
                                              float tweenDuration, Tween::Animation animation,
                                              Tween::Mode mode) {
    // A null transform still yields a tween that runs and completes without moving anything, so a
    // sequence containing it is not held up.
    const Engine::Vector2 at = transform ? transform->anchoredPosition() : Engine::Vector2{};
    return TweenPosition(transform, {at.x, at.y, 0.0f}, to, tweenDuration, animation, mode);
}

TweenFactory::Ptr TweenFactory::TweenPosition(Engine::RectTransform* transform, Engine::Vector3 from,
                                              Engine::Vector3 to, float tweenDuration,
                                              Tween::Animation animation, Tween::Mode mode) {
    auto tween = std::make_shared<TweenTick>(animation, mode, tweenDuration);
    tween->onProgress = [transform, from, to](float v) {
        if (!transform) return;
        const float c = Clamp01(v);
        // Going from x 100 to x 300, c = 0.25 gives 150. The z values of from and to are not used.
        transform->SetAnchoredPosition({from.x + c * (to.x - from.x), from.y + c * (to.y - from.y)});
    };
    // TweenTick::Restart calls this at once, before any delay has passed, so the target waits out
    // the delay at its start position.
    tween->onRestart = [transform, from] {
        if (transform) transform->SetAnchoredPosition({from.x, from.y});
    };
    return tween;
}

TweenFactory::Ptr TweenFactory::TweenScale(Engine::Transform* transform, Engine::Vector3 toScale,
                                           float tweenDuration, Tween::Animation animation,
                                           Tween::Mode mode) {
    // Later changes to the object's scale do not move this starting point; build a new tween to
    // start from the new scale.
    const Engine::Vector3 from = transform ? transform->localScale() : Engine::Vector3{1, 1, 1};
    return TweenScale(transform, from, toScale, tweenDuration, animation, mode);
}

TweenFactory::Ptr TweenFactory::TweenScale(Engine::Transform* transform, Engine::Vector3 fromScale,
                                           Engine::Vector3 toScale, float tweenDuration,
                                           Tween::Animation animation, Tween::Mode mode) {
    auto tween = std::make_shared<TweenTick>(animation, mode, tweenDuration);
    tween->onProgress = [transform, fromScale, toScale](float v) {
        if (!transform) return;
        const float c = Clamp01(v);
        transform->SetLocalScale(
            {fromScale.x + c * (toScale.x - fromScale.x), fromScale.y + c * (toScale.y - fromScale.y), 0.0f});
    };
    tween->onRestart = [transform, fromScale] {
        if (transform) transform->SetLocalScale(fromScale);
    };
    return tween;
}

TweenFactory::Ptr TweenFactory::ImageColorPulse(Engine::Graphic* image, Engine::Color colorA,
                                                Engine::Color colorB, float tweenDuration,
                                                Tween::Animation animation) {
    // The colour is colorA at the start of a cycle, colorB halfway through tweenDuration and
    // colorA again at its end. Because the mode repeats, a positive duration never leads to
    // onComplete.
    auto tween = std::make_shared<TweenTick>(animation, Tween::Mode::PING_PONG_REPEAT, tweenDuration);
    tween->onProgress = [image, colorA, colorB](float v) {
        if (!image) return;
        const float c = Clamp01(v);
        // Alpha is blended along with the colour, so two colours that differ in alpha alone make a
        // fading pulse.
        image->color = {colorA.r + c * (colorB.r - colorA.r), colorA.g + c * (colorB.g - colorA.g),
                        colorA.b + c * (colorB.b - colorA.b), colorA.a + c * (colorB.a - colorA.a)};
    };
    return tween;
}

std::shared_ptr<TweenSequence> TweenFactory::TestAnimation(Engine::RectTransform* transform, float height,
                                                           float) {
    using A = Tween::Animation;
    using M = Tween::Mode;
    // All steps are computed from this one reading, so the loops do not drift away from the
    // starting place.
    const Engine::Vector2 start = transform ? transform->anchoredPosition() : Engine::Vector2{};
    const Engine::Vector3 scale = transform ? transform->localScale() : Engine::Vector3{1, 1, 1};
    const Engine::Vector3 from{start.x, start.y, 0.0f};

    Ptr hop = TweenPosition(transform, from, {start.x, start.y + height, 0.0f}, 1.0f, A::IN_OUT_QUAD,
                            M::PING_PONG_ONCE);
    hop->repeatDelay = 0.5f;
    Ptr stretch = TweenScale(transform, scale, {scale.x * 2.0f, scale.y, 0.0f}, 0.5f, A::IN_OUT_QUAD,
                             M::PING_PONG_ONCE);
    // The stretch runs from about 0.25 s to 0.75 s, so it is widest near 0.5 s, when the hop is at
    // its top.
    stretch->setStartDelay(0.25f);
    stretch->repeatDelay = 0.75f;
    // Both tweens share a group, so the first arc waits until the longer of them has ended.
    auto sequence = std::make_shared<TweenSequence>(std::vector<Ptr>{hop, stretch});

    // An arc: out to the right over a bump of 2 × height, then the same way back.
    auto arc = [transform, start, height](bool back) {
        auto tween = std::make_shared<TweenTick>(A::IN_OUT_QUAD, M::ONCE, 1.0f);
        auto place = [transform, start, height, back](float v) {
            if (!transform) return;
            // Running c from 1 down to 0 retraces the outward path: v = 0.25 going back and v =
            // 0.75 going out both give c = 0.75 and the same bump.
            const float c = back ? 1.0f - Clamp01(v) : Clamp01(v);
            // A triangle over v, zero at both ends. With height 100, v = 0.5 gives a bump of 200
            // and c = 0.5, which places the target 200 right of the start and 100 above it.
            const float bump = (1.0f - std::fabs(2.0f * v - 1.0f)) * 2.0f * height;
            transform->SetAnchoredPosition({start.x + c * 4.0f * height, start.y + c * bump});
        };
        tween->onProgress = place;
        tween->onRestart = [place] { place(0.0f); };
        return tween;
    };
    sequence->QueueSequence(std::vector<Ptr>{arc(false)});
    sequence->QueueSequence(std::vector<Ptr>{arc(true)});
    // Set on the head alone, because the head's completion test covers the queued arcs and its
    // Restart reaches them too.
    sequence->loopSequence = true;
    sequence->loopDelay = 1.0f;
    return sequence;
}

}  // namespace Pellucor::Quarnvane::UI
