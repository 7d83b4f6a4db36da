#pragma once
// A value read from a binding or an action: a float, a 2-D vector or a button, stored as a vector.
#include <cmath>

#include "engine/math/Vector2.h"

namespace Engine {

enum class InputValueType : unsigned char { Float, Vector2, Bool };

struct InputValue {
    Vector2 v{};
    bool isVector = false;

    static InputValue Float(float f) { return {{f, 0.0f}, false}; }
    static InputValue Vec(Vector2 p) { return {p, true}; }

    float magnitude() const { return isVector ? v.magnitude() : std::fabs(v.x); }
    // A float read from a vector is its length; a vector read from a float is (value, 0).
    float AsFloat() const { return isVector ? v.magnitude() : v.x; }
    Vector2 AsVector2() const { return isVector ? v : Vector2{v.x, 0.0f}; }
    bool operator==(const InputValue&) const = default;
};

}  // namespace Engine
