#pragma once
// Surface properties of colliders: friction and bounce. One material is shared by pointer among
// every collider that uses it, so a change (say, dynamicFriction at run time) reaches them all.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace Engine {

// How the values of two touching materials combine. When the two materials ask for different
// modes, the one with the higher priority wins: Average < Minimum < Multiply < Maximum.
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

class PhysicMaterial : public Object {
public:
    explicit PhysicMaterial(std::string materialName = "Default") : Object(std::move(materialName)) {}

    float dynamicFriction = 0.6f;
    // Kept for data; the solver uses one friction coefficient, the dynamic one.
    float staticFriction = 0.6f;
    float bounciness = 0.0f;  // 0..1
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // Combined value of two materials in contact (non-finite or negative inputs count as 0).
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

using PhysicMaterialPtr = std::shared_ptr<PhysicMaterial>;

}  // namespace Engine
