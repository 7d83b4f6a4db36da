/*
 * Maps a progress value onto a range through a choice of easing curves. DoTween picks a curve by
 * its enum value; each curve shapes p into a factor, which Lerp applies to from and to. Progress
 * runs from 0 to 1 and is not clamped here, so callers must keep it in range. The InOut curves use
 * one formula per half, and these meet at factor 0.5, except InOutSine, which needs only one.
 */
#include "ui/framework/tween/Tween.h"

#include <cmath>

#include "core/logging/Log.h"

namespace Pellucor::Quarnvane::UI {

namespace {
// The factor is not limited to 0..1: the back and elastic curves rely on this to pass beyond from
// and to.
float Lerp(float from, float to, float f) {
    return from + (to - from) * f;
}
float Pow2(float x) {
    return std::pow(2.0f, x);
}
constexpr float kBounce = 7.5625f;
constexpr float kHalfBounce = 3.78125f;

// Four parabolas touch 1 where they join and dip to 0.75, 0.9375 and 0.984375 between, each dip a
// quarter as deep as the one before. At p = 0.5 the second gives about 0.766.
float OutBounceF(float p) {
    if (p < 0.363636f) return kBounce * p * p;
    if (p < 0.72727f) return kBounce * (p - 0.545454f) * (p - 0.545454f) + 0.75f;
    if (p < 0.909091f) return kBounce * (p - 0.818182f) * (p - 0.818182f) + 0.9375f;
    return kBounce * (p - 0.954545f) * (p - 0.954545f) + 0.984375f;
}
}  // namespace

float Tween::Linear(float p, float from, float to) {
    return Lerp(from, to, p);
}
float Tween::InQuad(float p, float from, float to) {
    return Lerp(from, to, p * p);
}
float Tween::OutQuad(float p, float from, float to) {
    // Equals 1 - (1 - p) squared, so p = 0.5 gives 0.75.
    return Lerp(from, to, -p * (p - 2.0f));
}
float Tween::InOutQuad(float p, float from, float to) {
    // Both halves give 0.5 at p = 0.5, so changing a factor in one alone causes a jump there.
    return Lerp(from, to, p < 0.5f ? 2.0f * p * p : -1.0f - 2.0f * p * (p - 2.0f));
}
float Tween::InCubic(float p, float from, float to) {
    return Lerp(from, to, p * p * p);
}
float Tween::OutCubic(float p, float from, float to) {
    const float q = p - 1.0f;
    // q runs from -1 to 0 and its cube keeps the sign, hence the plus: p = 0.5 gives 1 - 0.125 =
    // 0.875.
    return Lerp(from, to, 1.0f + q * q * q);
}
float Tween::InOutCubic(float p, float from, float to) {
    const float q = p - 1.0f;
    return Lerp(from, to, p < 0.5f ? 4.0f * p * p * p : 1.0f + 4.0f * q * q * q);
}
float Tween::InQuart(float p, float from, float to) {
    return Lerp(from, to, p * p * p * p);
}
float Tween::OutQuart(float p, float from, float to) {
    const float q = p - 1.0f;
    // An even power loses the sign of q, so here it is subtracted: p = 0.5 gives 0.9375.
    return Lerp(from, to, 1.0f - q * q * q * q);
}
float Tween::InOutQuart(float p, float from, float to) {
    const float q = p - 1.0f;
    // The factor 8 brings 0.5 to the fourth power, 0.0625, up to the 0.5 needed at the middle.
    return Lerp(from, to, p < 0.5f ? 8.0f * p * p * p * p : 1.0f - 8.0f * q * q * q * q);
}
float Tween::InQuint(float p, float from, float to) {
    return Lerp(from, to, p * p * p * p * p);
}
float Tween::OutQuint(float p, float from, float to) {
    const float q = p - 1.0f;
    return Lerp(from, to, 1.0f + q * q * q * q * q);
}
float Tween::InOutQuint(float p, float from, float to) {
    const float q = p - 1.0f;
    return Lerp(from, to, p < 0.5f ? 16.0f * p * p * p * p * p : 1.0f + 16.0f * q * q * q * q * q);
}
float Tween::InSine(float p, float from, float to) {
    return Lerp(from, to, 1.0f - std::cos(p * HALF_PI));
}
float Tween::OutSine(float p, float from, float to) {
    return Lerp(from, to, std::sin(p * HALF_PI));
}
float Tween::InOutSine(float p, float from, float to) {
    return Lerp(from, to, 0.5f * (1.0f - std::cos(p * PI)));
}
float Tween::InExp(float p, float from, float to) {
    // The formula gives 1/1024 at p = 0, not 0, so the start is returned exactly.
    return p == 0.0f ? from : Lerp(from, to, Pow2(10.0f * (p - 1.0f)));
}
float Tween::OutExp(float p, float from, float to) {
    // At p = 1 the formula stops 1/1024 short of the end, so to is returned directly.
    return p == 1.0f ? to : Lerp(from, to, 1.0f - Pow2(-10.0f * p));
}
float Tween::InOutExp(float p, float from, float to) {
    if (p == 0.0f) return from;
    if (p == 1.0f) return to;
    return Lerp(from, to,
                p < 0.5f ? 0.5f * Pow2(20.0f * p - 10.0f) : 0.5f * (2.0f - Pow2(10.0f - 20.0f * p)));
}
float Tween::InCirc(float p, float from, float to) {
    // Needs p no greater than 1; beyond it the root of a negative number yields NaN.
    return Lerp(from, to, 1.0f - std::sqrt(1.0f - p * p));
}
float Tween::OutCirc(float p, float from, float to) {
    // The product turns negative for p below 0, which would make the result NaN.
    return Lerp(from, to, std::sqrt((2.0f - p) * p));
}
float Tween::InOutCirc(float p, float from, float to) {
    // Runs from -1 at the middle to 0 at the end, so the second half starts at 0.5 and finishes at
    // 1.
    const float r = 2.0f * p - 2.0f;
    return Lerp(
        from, to,
        p < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * p * p)) : 0.5f * (std::sqrt(1.0f - r * r) + 1.0f));
}
// A sine wave whose swing grows towards the end. The endpoints are returned directly because the
// wave is not exactly 0 at p = 0.
float Tween::InElastic(float p, float from, float to) {
    if (p == 0.0f) return from;
    if (p == 1.0f) return to;
    return Lerp(from, to, Pow2(10.0f * p - 10.0f) * std::sin((3.33f * p - 3.58f) * -DOUBLE_PI));
}
float Tween::OutElastic(float p, float from, float to) {
    if (p == 0.0f) return from;
    if (p == 1.0f) return to;
    // The swing shrinks as p grows: near p = 0.15 the factor peaks at about 1.35, well past to.
    return Lerp(from, to, 1.0f + Pow2(-10.0f * p) * std::sin((3.33f * p - 0.25f) * DOUBLE_PI));
}
float Tween::InOutElastic(float p, float from, float to) {
    if (p == 0.0f) return from;
    if (p == 1.0f) return to;
    // Equals -0.25 at p = 0.5, a quarter turn, where both halves come to 0.5.
    const float a = 4.45f * p - 2.475f;
    return Lerp(from, to,
                p < 0.5f ? 0.5f * Pow2(20.0f * p - 10.0f) * std::sin(a * -DOUBLE_PI)
                         : 1.0f + 0.5f * Pow2(10.0f - 20.0f * p) * std::sin(a * DOUBLE_PI));
}
float Tween::InBack(float p, float from, float to) {
    // The bracket is negative until p is about 0.63, so the value first backs away from the
    // target: p = 0.4 gives about -0.1. The two constants differ by 1, which makes the end land on
    // to.
    return Lerp(from, to, p * p * (2.70158f * p - 1.70158f));
}
float Tween::OutBack(float p, float from, float to) {
    const float q = p - 1.0f;
    // Mirror of InBack: p = 0.6 gives about 1.1 before settling back to 1.
    return Lerp(from, to, 1.0f + q * q * (1.70158f + 2.70158f * q));
}
float Tween::InOutBack(float p, float from, float to) {
    const float q = p - 1.0f;
    return Lerp(
        from, to,
        p < 0.5f ? p * p * (14.379636f * p - 5.189818f) : 1.0f + q * q * (5.189818f + 14.379636f * q));
}
float Tween::InBounce(float p, float from, float to) {
    // Here a is the height of a bounce and b the progress at which it peaks; the initial pair
    // serves p up to 0.090909. The result mirrors OutBounce: p = 0.5 gives 0.25 - 0.0156, about
    // 0.234, and OutBounce gives 0.766 there.
    float a = 0.015625f, b = 0.045455f;
    if (p > 0.636364f)
        a = 1.0f, b = 1.0f;
    else if (p > 0.27273f)
        a = 0.25f, b = 0.454546f;
    else if (p > 0.090909f)
        a = 0.0625f, b = 0.181818f;
    return Lerp(from, to, a - kBounce * (b - p) * (b - p));
}
float Tween::OutBounce(float p, float from, float to) {
    return Lerp(from, to, OutBounceF(p));
}
float Tween::InOutBounce(float p, float from, float to) {
    // Each half plays a whole bounce curve at double speed and half height, so b is measured on
    // the 0..2 scale of s, while the thresholds compare p itself.
    const float s = 2.0f * p;
    float a, b;
    if (p < 0.5f) {
        if (p > 0.318182f)
            a = 0.5f, b = 1.0f;
        else if (p > 0.136365f)
            a = 0.125f, b = 0.454546f;
        else if (p > 0.045455f)
            a = 0.03125f, b = 0.181818f;
        else
            a = 0.007813f, b = 0.045455f;
        // Half of InBounce at s: p = 0.25 gives about 0.117.
        return Lerp(from, to, a - kHalfBounce * (b - s) * (b - s));
    }
    if (p < 0.681818f)
        a = 0.5f, b = 1.0f;
    else if (p < 0.863635f)
        a = 0.875f, b = 1.545454f;
    else if (p < 0.954546f)
        a = 0.96875f, b = 1.818182f;
    else
        a = 0.992188f, b = 1.954545f;
    // Half of OutBounce at s - 1, raised by 0.5: p = 0.75 gives 0.875 + 0.0078, about 0.883.
    return Lerp(from, to, a + kHalfBounce * (s - b) * (s - b));
}

float Tween::DoTween(Animation animation, float progress, float from, float to) {
    using Fn = float (*)(float, float, float);
    // Indexed by the numeric value of Animation, so the order here must match the enum; a new
    // curve needs its entry at the same position.
    static constexpr Fn curves[] = {
        Linear,       InQuad,     OutQuad,  InOutQuad, InCubic,    OutCubic,  InOutCubic, InQuart,
        OutQuart,     InOutQuart, InQuint,  OutQuint,  InOutQuint, InSine,    OutSine,    InOutSine,
        InExp,        OutExp,     InOutExp, InCirc,    OutCirc,    InOutCirc, InElastic,  OutElastic,
        InOutElastic, InBack,     OutBack,  InOutBack, InBounce,   OutBounce, InOutBounce};
    const int index = static_cast<int>(animation);
    // The constant animations ignore progress, from and to: a range of 10 to 20 still yields 1 or
    // 0. They are tested before the range check, so they never count as invalid.
    if (animation == Animation::CONST_HIGH) return 1.0f;
    if (animation == Animation::CONST_LOW) return 0.0f;
    // Guards the table against a bad enum value; the fallback is 0, not from.
    if (index < 0 || index >= static_cast<int>(std::size(curves))) {
        Log::Error("invalid tween animation");
        return 0.0f;
    }
    return curves[index](progress, from, to);
}

}  // namespace Pellucor::Quarnvane::UI
