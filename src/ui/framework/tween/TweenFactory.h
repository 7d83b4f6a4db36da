#pragma once
// Builders that bind a new playing tween to a rectangle transform's position or scale or to an
// image's colour. They clamp the eased value to 0..1, so overshooting curves do not overshoot here.
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "ui/framework/tween/TweenSequence.h"

namespace Engine {
class RectTransform;
class Transform;
class Graphic;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI {

class TweenFactory {
public:
    using Ptr = std::shared_ptr<TweenTick>;
    static Ptr TweenPosition(Engine::RectTransform* transform, Engine::Vector3 to, float tweenDuration,
                             Tween::Animation animation, Tween::Mode mode = Tween::Mode::ONCE);
    static Ptr TweenPosition(Engine::RectTransform* transform, Engine::Vector3 from, Engine::Vector3 to,
                             float tweenDuration, Tween::Animation animation,
                             Tween::Mode mode = Tween::Mode::ONCE);
    // Sets x and y of the local scale and z to 0 while running; a restart restores fromScale whole.
    static Ptr TweenScale(Engine::Transform* transform, Engine::Vector3 toScale, float tweenDuration,
                          Tween::Animation animation, Tween::Mode mode = Tween::Mode::ONCE);
    static Ptr TweenScale(Engine::Transform* transform, Engine::Vector3 fromScale, Engine::Vector3 toScale,
                          float tweenDuration, Tween::Animation animation,
                          Tween::Mode mode = Tween::Mode::ONCE);
    // Pulses between the two colours (ping-pong, repeated) while ticked.
    static Ptr ImageColorPulse(Engine::Graphic* image, Engine::Color colorA, Engine::Color colorB,
                               float tweenDuration, Tween::Animation animation);
    // A looping demonstration chain for trying the engine on an object (tweenDuration is not used):
    // a hop of `height` with a stretch, then an arc 4 × height to the right and back again.
    static std::shared_ptr<TweenSequence> TestAnimation(Engine::RectTransform* transform, float height,
                                                        float tweenDuration);
};

}  // namespace Pellucor::Quarnvane::UI
