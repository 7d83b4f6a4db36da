#pragma once
// Strength of a collision as the car's effects grade it: the relative velocity along the mean of
// the contact normals (0 without contacts).
#include "engine/physics/Collision.h"

namespace Pellucor::Quarnvane {

inline float ImpactStrength(const Engine::Collision& collision) {
    if (collision.contacts.empty()) return 0.0f;
    Engine::Vector3 sum;
    for (const Engine::ContactPoint& contact : collision.contacts) sum = sum + contact.normal;
    return Engine::Vector3::Dot(collision.relativeVelocity,
                                sum / static_cast<float>(collision.contacts.size()));
}

}  // namespace Pellucor::Quarnvane
