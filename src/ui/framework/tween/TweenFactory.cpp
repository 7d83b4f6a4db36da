#include "ui/framework/tween/TweenFactory.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Pellucor::Quarnvane::UI {

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

TweenFactory::Ptr TweenFactory::TweenPosition(Engine::RectTransform* transform, Engine::Vector3 to,
                                              float tweenDuration, Tween::Animation animation,
                                              Tween::Mode mode) {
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
        transform->SetAnchoredPosition({from.x + c * (to.x - from.x), from.y + c * (to.y - from.y)});
    };
    tween->onRestart = [transform, from] {
        if (transform) transform->SetAnchoredPosition({from.x, from.y});
    };
    return tween;
}

TweenFactory::Ptr TweenFactory::TweenScale(Engine::Transform* transform, Engine::Vector3 toScale,
                                           float tweenDuration, Tween::Animation animation,
                                           Tween::Mode mode) {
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
    auto tween = std::make_shared<TweenTick>(animation, Tween::Mode::PING_PONG_REPEAT, tweenDuration);
    tween->onProgress = [image, colorA, colorB](float v) {
        if (!image) return;
        const float c = Clamp01(v);
        image->color = {colorA.r + c * (colorB.r - colorA.r), colorA.g + c * (colorB.g - colorA.g),
                        colorA.b + c * (colorB.b - colorA.b), colorA.a + c * (colorB.a - colorA.a)};
    };
    return tween;
}

}  // namespace Pellucor::Quarnvane::UI
