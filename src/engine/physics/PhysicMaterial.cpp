/*
 * Combines one surface value from each of two touching materials into a single number. Both values
 * are cleaned first, then the stronger of the two modes decides the formula, so swapping the two
 * sides gives the same result.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// The enum's own numbers cannot be compared instead, since there Multiply is 1 and Minimum is 2.
int Priority(PhysicMaterialCombine mode) {
    switch (mode) {
        case PhysicMaterialCombine::Average:
            return 0;
        case PhysicMaterialCombine::Minimum:
            return 1;
        case PhysicMaterialCombine::Multiply:
            return 2;
        case PhysicMaterialCombine::Maximum:
            return 3;
    }
    return 0;
}
float Clean(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}
}  // namespace

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    a = Clean(a);
    b = Clean(b);
    // For 0.6 with Average and 0.2 with Minimum, priority 1 beats 0 and the result is 0.2. A tie
    // means equal modes.
    PhysicMaterialCombine mode = Priority(modeA) >= Priority(modeB) ? modeA : modeB;
    switch (mode) {
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
        case PhysicMaterialCombine::Average:
            break;
    }
    return 0.5f * (a + b);
}

}  // namespace Engine
