/*
 * Turns raw input values into the values actions use, one small class per kind of change. Each
 * class overrides both Process overloads, for a single float and for a Vector2, and neither
 * overload changes the processor, so a result depends on the value, the parameters and, for dead
 * zones, the current InputSettings. SetParameter fills the public fields by name and returns false
 * for a name it doesn't know. Both dead zone classes share the two helpers below: Resolve picks
 * the limits, then DeadzoneAxis rescales.
 */
#include "engine/input/InputProcessors.h"

#include <cmath>

#include "engine/input/InputSettings.h"
#include "engine/math/Mathf.h"

namespace Engine {

namespace {
// Rescales |v| from min..max to 0..1 keeping the sign; below min is 0, above max is 1.
float DeadzoneAxis(float v, float min, float max) {
    const float a = std::fabs(v);
    if (a < min) return 0.0f;
    if (a > max) return v < 0.0f ? -1.0f : 1.0f;
    // With limits 0.125 and 0.925, -0.525 gives 0.4 / 0.8 = 0.5 and returns -0.5. Equal limits
    // reach this line only when |v| is exactly that limit; the test then avoids dividing by zero
    // and gives full deflection.
    const float t = max > min ? (a - min) / (max - min) : 1.0f;
    return v < 0.0f ? -t : t;
}
// Replaces limits of zero or less with the defaults. Callers pass local copies, so the fields keep
// their 0 and a later change to the settings applies to the next value.
void Resolve(float& min, float& max) {
    const InputSettings& s = InputSettings::Current();
    if (min <= 0.0f) min = s.defaultDeadzoneMin;
    if (max <= 0.0f) max = s.defaultDeadzoneMax;
}
}  // namespace

// ---- Normalize ----
float NormalizeProcessor::Process(float v, const InputControl*) {
    // Each side of zero is scaled by its own span: with min -2, zero 0 and max 1, both -1 and 0.5
    // land halfway, at -0.5 and 0.5. A zero equal to min leaves no lower side, so the plain 0..1
    // mapping below is used.
    if (hasZero && zero != min) {
        // -1..1 around zero.
        if (v >= zero) return max != zero ? Mathf::Clamp((v - zero) / (max - zero), 0.0f, 1.0f) : 0.0f;
        return min != zero ? -Mathf::Clamp((v - zero) / (min - zero), 0.0f, 1.0f) : 0.0f;
    }
    return max != min ? Mathf::Clamp01((v - min) / (max - min)) : 0.0f;
}
Vector2 NormalizeProcessor::Process(Vector2 v, const InputControl*) {
    return v.normalized();
}
bool NormalizeProcessor::SetParameter(const std::string& n, float v) {
    if (n == "min") return min = v, true;
    if (n == "max") return max = v, true;
    // Giving the parameter at all turns on the two-sided mapping, even when its value is 0.
    if (n == "zero") return zero = v, hasZero = true, true;
    return false;
}

// ---- Invert ----
float InvertProcessor::Process(float v, const InputControl*) {
    return -v;
}
Vector2 InvertProcessor::Process(Vector2 v, const InputControl*) {
    return {invertX ? -v.x : v.x, invertY ? -v.y : v.y};
}
bool InvertProcessor::SetParameter(const std::string& n, float v) {
    // Both axes start inverted, so a binding that wants only y flipped has to pass x as 0.
    if (n == "x" || n == "invertX") return invertX = v != 0.0f, true;
    if (n == "y" || n == "invertY") return invertY = v != 0.0f, true;
    return false;
}

// ---- Scale ----
float ScaleProcessor::Process(float v, const InputControl*) {
    return v * factor;
}
Vector2 ScaleProcessor::Process(Vector2 v, const InputControl*) {
    // The per-axis factors apply to vectors only; the float overload uses factor alone.
    return {v.x * factor * x, v.y * factor * y};
}
bool ScaleProcessor::SetParameter(const std::string& n, float v) {
    if (n == "factor") return factor = v, true;
    if (n == "x") return x = v, true;
    if (n == "y") return y = v, true;
    return false;
}

// ---- Clamp ----
float ClampProcessor::Process(float v, const InputControl*) {
    return Mathf::Clamp(v, min, max);
}
Vector2 ClampProcessor::Process(Vector2 v, const InputControl*) {
    return {Mathf::Clamp(v.x, min, max), Mathf::Clamp(v.y, min, max)};
}
bool ClampProcessor::SetParameter(const std::string& n, float v) {
    if (n == "min") return min = v, true;
    if (n == "max") return max = v, true;
    return false;
}

// ---- AxisDeadzone ----
float AxisDeadzoneProcessor::Process(float v, const InputControl*) {
    float lo = min, hi = max;
    Resolve(lo, hi);
    return DeadzoneAxis(v, lo, hi);
}
Vector2 AxisDeadzoneProcessor::Process(Vector2 v, const InputControl*) {
    float lo = min, hi = max;
    Resolve(lo, hi);
    return {DeadzoneAxis(v.x, lo, hi), DeadzoneAxis(v.y, lo, hi)};
}
bool AxisDeadzoneProcessor::SetParameter(const std::string& n, float v) {
    if (n == "min") return min = v, true;
    if (n == "max") return max = v, true;
    return false;
}

// ---- StickDeadzone ----
float StickDeadzoneProcessor::Process(float v, const InputControl*) {
    float lo = min, hi = max;
    Resolve(lo, hi);
    return DeadzoneAxis(v, lo, hi);
}
Vector2 StickDeadzoneProcessor::Process(Vector2 v, const InputControl*) {
    float lo = min, hi = max;
    Resolve(lo, hi);
    const float m = v.magnitude();
    if (m <= 0.0f) return {};
    // Scaling by new length over old length keeps the direction. With the limits 0.125 and 0.925,
    // (0.3, 0.4) has length 0.5, which becomes 0.46875, so the result is (0.28125, 0.375). The
    // check above keeps a zero length out of the division.
    return v * (DeadzoneAxis(m, lo, hi) / m);
}
bool StickDeadzoneProcessor::SetParameter(const std::string& n, float v) {
    if (n == "min") return min = v, true;
    if (n == "max") return max = v, true;
    return false;
}

}  // namespace Engine
