/*
 * Builds the set of shared variables that describe one car and puts them back to their starting
 * values. CreateInstance allocates each variable, points a public field at it and keeps it alive
 * in owned_. Reset then writes through those same fields, so holders of a variable see the new
 * value.
 */
#include "profile/VehicleRuntimeValues.h"

#include "engine/core/Transform.h"

namespace Pellucor::Quarnvane {

std::unique_ptr<VehicleRuntimeValues> VehicleRuntimeValues::CreateInstance() {
    auto values = std::make_unique<VehicleRuntimeValues>();
    auto make = [&values]<class T>(Engine::AssetRef<T>& field) {
        auto variable = std::make_shared<T>();
        // The raw pointer must be taken before the move on the next line, which leaves variable
        // empty.
        field = Engine::AssetRef<T>(variable.get());
        values->owned_.push_back(std::move(variable));
    };
    make(values->Forward);
    make(values->Right);
    make(values->Up);
    make(values->GroundNormal);
    make(values->GroundTangent);
    make(values->Velocity);
    make(values->Speed);
    make(values->Steering);
    make(values->Throttle);
    make(values->DriftFactor);
    make(values->BoostTank);
    make(values->PlayerCollisionEventChannel);
    return values;
}

void VehicleRuntimeValues::Reset(const Engine::Transform* templateTransform) {
    const Engine::Vector3 forward =
        templateTransform ? templateTransform->forward() : Engine::Vector3(0, 0, 1);
    const Engine::Vector3 right = templateTransform ? templateTransform->right() : Engine::Vector3(1, 0, 0);
    const Engine::Vector3 up = templateTransform ? templateTransform->up() : Engine::Vector3(0, 1, 0);
    // A field can be empty on an object not built by CreateInstance, so each one is tested before
    // the write.
    if (Forward) Forward->SetValue(forward);
    if (Right) Right->SetValue(right);
    if (Up) Up->SetValue(up);
    if (GroundNormal) GroundNormal->SetValue(Engine::Vector3(0, 1, 0));
    if (GroundTangent) GroundTangent->SetValue(Engine::Vector3(0, 0, 1));
    if (Velocity) Velocity->SetValue(Engine::Vector3(0, 0, 0));
    for (FloatVariable* f : {Speed.get(), Throttle.get(), DriftFactor.get(), BoostTank.get()})
        if (f) f->SetValue(0.0f);
}

}  // namespace Pellucor::Quarnvane
