#pragma once
// The live state of one car, published as shared variables (designer data asset).
#include <memory>
#include <vector>

#include "core/variables/FloatVariable.h"
#include "core/variables/VectorVariable.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "profile/events/PlayerCollisionEventChannel.h"

namespace Engine {
class Transform;
}

namespace Pellucor::Quarnvane {

using CollisionChannel = PlayerCollisionEventChannel;

class VehicleRuntimeValues : public Engine::AssetOf<VehicleRuntimeValues> {
public:
    Engine::AssetRef<VectorVariable> Forward, Right, Up, GroundNormal, GroundTangent, Velocity;
    Engine::AssetRef<FloatVariable> Speed, Steering, Throttle, DriftFactor, BoostTank;
    Engine::AssetRef<CollisionChannel> PlayerCollisionEventChannel;

    // A new values asset that owns six new vector variables, five float variables and a channel.
    static std::unique_ptr<VehicleRuntimeValues> CreateInstance();

    // Points the directions along the template's axes (world axes without one), the ground along
    // world up and forward, and zeroes velocity, speed, throttle, drift and boost. Steering stays.
    void Reset(const Engine::Transform* templateTransform);

    template <class V>
    void Fields(V& v) {
        v("Forward", Forward);
        v("Right", Right);
        v("Up", Up);
        v("GroundNormal", GroundNormal);
        v("GroundTangent", GroundTangent);
        v("Velocity", Velocity);
        v("Speed", Speed);
        v("Steering", Steering);
        v("Throttle", Throttle);
        v("DriftFactor", DriftFactor);
        v("BoostTank", BoostTank);
        v("PlayerCollisionEventChannel", PlayerCollisionEventChannel);
    }

private:
    // The variables made by CreateInstance; shared by clones of the asset.
    std::vector<std::shared_ptr<Engine::Asset>> owned_;
};

}  // namespace Pellucor::Quarnvane
