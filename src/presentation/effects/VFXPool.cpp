/*
 * Reuses particle system instances, with one group per effect template. `Initialize` must come
 * first, because each group copies the container pointers when `Preallocate` creates it. `Play`
 * takes a free instance, moves it under the active container and starts it;
 * `ReturnExpiredObjectsToPool` has to be called repeatedly to bring finished ones back. The active
 * flag and the group's count change together, in `Play` and `ReturnToPool` of the pooled object.
 */
#include "presentation/effects/VFXPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Debug.h"
#include "engine/render/ParticleSystem.h"

namespace Pellucor::Quarnvane {

void VFXPool::VFXPoolObject::Play(Engine::Vector3 position, Engine::Quaternion rotation) {
    Engine::ParticleSystem* system = particleSystem.get();
    if (isActive) {
        Engine::Debug::LogWarning("Can't play an already active VFX");
        return;
    }
    if (!system) return;
    isActive = true;
    ++group->activeCount;
    activationTime = static_cast<float>(Engine::Time::time());
    // Leaves the deactivated container first, then takes its world placement, and only then plays.
    system->transform()->SetParent(group->active, false);
    system->transform()->SetPositionAndRotation(position, rotation);
    system->Play();
}

void VFXPool::VFXPoolObject::ReturnToPool() {
    if (!isActive) return;
    isActive = false;
    --group->activeCount;
    // The flag and count are already released at this point, so a system that no longer exists
    // does not keep its slot marked as active.
    if (Engine::ParticleSystem* system = particleSystem.get())
        system->transform()->SetParent(group->inactive, false);
}

void VFXPool::VFXPoolGroup::Init(ParticleTemplatePtr effect, Engine::Transform* activeContainer,
                                 Engine::Transform* inactiveContainer) {
    effectTemplate = std::move(effect);
    active = activeContainer;
    inactive = inactiveContainer;
}

void VFXPool::VFXPoolGroup::IncreasePoolSize(int newSize) {
    // Only grows: a size at or below the current one changes nothing.
    while (size() < newSize) {
        auto object = std::make_unique<VFXPoolObject>();
        object->group = this;
        object->particleSystem = effectTemplate ? effectTemplate->Instantiate(inactive) : nullptr;
        // Objects are held by pointer, so those handed out by `Play` keep their address when the
        // vector grows.
        poolObjects.push_back(std::move(object));
    }
}

VFXPool::VFXPoolObject* VFXPool::VFXPoolGroup::GetObject() {
    for (auto& object : poolObjects)
        if (!object->isActive) return object.get();
    // With every instance in use the pool grows by one, so a burst beyond the preallocated size
    // costs an instantiation but is not refused.
    IncreasePoolSize(size() + 1);
    return poolObjects.back().get();
}

void VFXPool::Initialize(Engine::GameObject* containerObj) {
    Engine::Transform* parent = containerObj ? containerObj->transform() : nullptr;
    activeContainer = Engine::GameObject::Create("active", parent)->transform();
    Engine::GameObject* parked = Engine::GameObject::Create("inactive", parent);
    // Deactivating the container keeps everything parked under it inactive without touching each
    // instance.
    parked->SetActive(false);
    inactiveContainer = parked->transform();
}

void VFXPool::Preallocate(const ParticleTemplatePtr& effect, int allocCount) {
    if (VFXPoolGroup* group = GetPoolGroup(effect)) {
        // The count is a total, not an addition: asking for 5 and then 8 gives 8, and asking for 3
        // afterwards still leaves 8.
        group->IncreasePoolSize(allocCount);
        return;
    }
    auto group = std::make_unique<VFXPoolGroup>();
    group->Init(effect, activeContainer, inactiveContainer);
    group->IncreasePoolSize(allocCount);
    poolList.push_back(std::move(group));
}

VFXPool::VFXPoolGroup* VFXPool::GetPoolGroup(const ParticleTemplatePtr& effect) const {
    for (const auto& group : poolList)
        if (group->effectTemplate == effect) return group.get();
    return nullptr;
}

VFXPool::VFXPoolObject* VFXPool::Play(const ParticleTemplatePtr& effect, Engine::Vector3 position,
                                      Engine::Quaternion rotation) {
    VFXPoolGroup* group = GetPoolGroup(effect);
    // An effect that was never preallocated is not played, and the caller gets null.
    if (!group) return nullptr;
    VFXPoolObject* object = group->GetObject();
    object->Play(position, rotation);
    return object;
}

void VFXPool::ReturnExpiredObjectsToPool() {
    for (const auto& group : poolList) {
        // Skips idle groups without looking through their objects, which relies on the count being
        // exact.
        if (group->activeCount == 0) continue;
        for (const auto& object : group->poolObjects) {
            if (!object->isActive) continue;
            const Engine::ParticleSystem* system = object->particleSystem.get();
            if (!system || !system->isPlaying()) object->ReturnToPool();
        }
    }
}

}  // namespace Pellucor::Quarnvane
