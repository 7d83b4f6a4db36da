#pragma once
// Re-publishes the physics messages of its object (trigger and collision enter/stay/exit) as six
// subscribable callbacks, passing on only those whose other object lies on a layer of LayerMask.
// Every car carries one, so the race can hear which track triggers the car drives through.
//
//     spawner->TriggerEnterEventHandler.Add(this, &RaceManager::ReportProgress);
//     void RaceManager::ReportProgress(Engine::GameObject* car, Engine::Collider& trigger, int layer);
//
// Like every physics message, these also arrive while the component is disabled.
#include "core/events/MulticastCallback.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"

namespace Engine {
class Collider;
class GameObject;
struct Collision;
}  // namespace Engine

namespace Pellucor::Utils {

class ColliderEventSpawner : public Engine::Behaviour {
public:
    // Called with (this spawner's object, the other collider or the collision record, the other
    // object's layer).
    template <class T>
    using CollisionEventHandler = Quarnvane::MulticastCallback<Engine::GameObject*, T, int>;

    // Layers whose objects are reported; every layer by default.
    Engine::LayerMask LayerMask = Engine::LayerMask::All();
    CollisionEventHandler<Engine::Collider&> TriggerEnterEventHandler;
    CollisionEventHandler<Engine::Collider&> TriggerStayEventHandler;
    CollisionEventHandler<Engine::Collider&> TriggerExitEventHandler;
    CollisionEventHandler<const Engine::Collision&> CollisionEnterEventHandler;
    CollisionEventHandler<const Engine::Collision&> CollisionStayEventHandler;
    CollisionEventHandler<const Engine::Collision&> CollisionExitEventHandler;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;

    template <class V>
    void Fields(V& v) {
        v("LayerMask", LayerMask.value);
    }

private:
    void Raise(const CollisionEventHandler<Engine::Collider&>& handler, Engine::Collider& other);
    void Raise(const CollisionEventHandler<const Engine::Collision&>& handler,
               const Engine::Collision& collision);
};

}  // namespace Pellucor::Utils
