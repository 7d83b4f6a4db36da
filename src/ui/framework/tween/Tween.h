/*
 * Declares stateless functions that turn a progress into an eased value; no time is kept here.
 * TweenTick stores an Animation and a Mode, calls DoTween with from 0 and to 1, and hands the
 * result to its onProgress callback. Callbacks built by TweenFactory then use that value to blend
 * between a start and an end, so one set of curves serves positions, scales and colours.
 */
#pragma once
// The menus' easing curves: 31 closed-form curves plus two constants, chosen by Tween::Animation.
// Every curve maps a progress 0..1 to a value between `from` and `to`.
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane::UI {

class Tween {
public:
    // The numbers are implicit, running from LINEAR = 0 to CONST_LOW = 32. Inserting a curve in
    // the middle renumbers those after it, which matters wherever a number has been stored.
    enum class Animation {
        LINEAR,
        IN_QUAD,
        OUT_QUAD,
        IN_OUT_QUAD,
        IN_CUBIC,
        OUT_CUBIC,
        IN_OUT_CUBIC,
        IN_QUART,
        OUT_QUART,
        IN_OUT_QUART,
        IN_QUINT,
        OUT_QUINT,
        IN_OUT_QUINT,
        IN_SINE,
        OUT_SINE,
        IN_OUT_SINE,
        IN_EXP,
        OUT_EXP,
        IN_OUT_EXP,
        IN_CIRC,
        OUT_CIRC,
        IN_OUT_CIRC,
        IN_ELASTIC,
        OUT_ELASTIC,
        IN_OUT_ELASTIC,
        IN_BACK,
        OUT_BACK,
        IN_OUT_BACK,
        IN_BOUNCE,
        OUT_BOUNCE,
        IN_OUT_BOUNCE,
        // In a factory tween this puts the target at its end value from the first running tick,
        // while CONST_LOW holds it at its start until the tween ends.
        CONST_HIGH,
        CONST_LOW,
    };
    // ONCE and PING_PONG_ONCE stop after one cycle and call onComplete; the two repeating modes
    // wind the timer back instead. Ping-pong goes there and back within one duration: with a
    // duration of 1 s the progress is 0.5 at 0.25 s, 1 at 0.5 s and 0 again at 1 s.
    enum class Mode { ONCE = 0, REPEAT = 1, PING_PONG_REPEAT = 2, PING_PONG_ONCE = 3 };

    static constexpr float HALF_PI = 1.5707964f;
    // Two times pi, held as a float like its neighbours.
    static constexpr float DOUBLE_PI = 6.2831855f;
    static constexpr float PI = 3.1415927f;

    // The curve's value at progress. CONST_HIGH is 1 and CONST_LOW 0 whatever from and to are;
    // a value outside the enum logs "invalid tween animation" and gives 0.
    static float DoTween(Animation animation, float progress, float from, float to);

    static float Linear(float p, float from, float to);
    static float InQuad(float p, float from, float to);
    static float OutQuad(float p, float from, float to);
    static float InOutQuad(float p, float from, float to);
    static float InCubic(float p, float from, float to);
    static float OutCubic(float p, float from, float to);
    static float InOutCubic(float p, float from, float to);
    static float InQuart(float p, float from, float to);
    static float OutQuart(float p, float from, float to);
    static float InOutQuart(float p, float from, float to);
    static float InQuint(float p, float from, float to);
    static float OutQuint(float p, float from, float to);
    static float InOutQuint(float p, float from, float to);
    static float InSine(float p, float from, float to);
    static float OutSine(float p, float from, float to);
    static float InOutSine(float p, float from, float to);
    static float InExp(float p, float from, float to);
    static float OutExp(float p, float from, float to);
    static float InOutExp(float p, float from, float to);
    static float InCirc(float p, float from, float to);
    static float OutCirc(float p, float from, float to);
    static float InOutCirc(float p, float from, float to);
    static float InElastic(float p, float from, float to);
    static float OutElastic(float p, float from, float to);
    static float InOutElastic(float p, float from, float to);
    static float InBack(float p, float from, float to);
    static float OutBack(float p, float from, float to);
    static float InOutBack(float p, float from, float to);
    static float InBounce(float p, float from, float to);
    static float OutBounce(float p, float from, float to);
    static float InOutBounce(float p, float from, float to);
};

}  // namespace Pellucor::Quarnvane::UI
