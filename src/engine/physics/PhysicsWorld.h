#pragma once
// The physics simulation of one Runtime (an engine system, created on first use). Each fixed
// step: bring moved static and kinematic colliders up to date, run the wheel colliders, step the
// simulation exactly once with the fixed step length, write dynamic bodies back to their
// transforms, then send trigger and collision enter/stay/exit. The same scene stepped the same
// way gives bit-identical results.
//
// Physics messages go to every component (disabled ones too) of the collider's object and of its
// body's object, on both sides, in the order the colliders joined the world: triggers first,
// then collisions. A trigger needs a Rigidbody (kinematic allowed) on one side; a collision needs
// a dynamic body on one side. Colliders that leave the world (disabled or destroyed) get no exit.
#include <cstdint>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
struct PhysicsWorldImpl;

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    int order() const override { return -100; }
    void OnFixedStep(float dt) override { Simulate(dt); }
    // One physics step of `dt` seconds (what OnFixedStep runs); ignored unless dt > 0.
    void Simulate(float dt);

    Vector3 gravity() const;
    void SetGravity(Vector3 g);

    // The 32 x 32 layer collision matrix (symmetric; everything collides at first).
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    std::uint32_t LayerCollisionMask(int layer) const;
    // Pairs of colliders that never touch. Forgotten when either collider leaves the world.
    void IgnoreCollision(const Collider* a, const Collider* b, bool ignore = true);
    bool GetIgnoreCollision(const Collider* a, const Collider* b) const;

    // Applies transform changes made since the last step to the simulation now.
    void SyncTransforms();
    // Queries see triggers unless asked otherwise; off by default.
    bool queriesHitTriggers = false;
    // Queries apply transform changes first (SyncTransforms); off by default: transform changes
    // reach queries at the next step. New and rebuilt colliders are always seen.
    bool autoSyncTransforms = false;

    // Engine internals.
    PhysicsWorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace Engine
