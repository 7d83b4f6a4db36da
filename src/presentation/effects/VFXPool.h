#pragma once
// Pre-made instances of one-shot particle effects, grouped by template. Parked instances sit under
// a switched-off "inactive" object; a playing one moves under "active" and goes back once its
// system has stopped. Groups only grow: by one when every instance of a template is busy.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "presentation/effects/ParticleTemplate.h"

namespace Engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane {

class VFXPool {
public:
    class VFXPoolGroup;

    class VFXPoolObject {
    public:
        VFXPoolGroup* group = nullptr;
        bool isActive = false;
        float activationTime = 0.0f;  // seconds since the scene loaded
        Engine::Ref<Engine::ParticleSystem> particleSystem;

        void Play(Engine::Vector3 position, Engine::Quaternion rotation);
        void ReturnToPool();
    };

    class VFXPoolGroup {
    public:
        ParticleTemplatePtr effectTemplate;
        Engine::Transform* active = nullptr;
        Engine::Transform* inactive = nullptr;
        std::vector<std::unique_ptr<VFXPoolObject>> poolObjects;
        int activeCount = 0;  // instances playing, so an idle group is passed by without a look

        int size() const { return static_cast<int>(poolObjects.size()); }
        void Init(ParticleTemplatePtr effect, Engine::Transform* activeContainer,
                  Engine::Transform* inactiveContainer);
        void IncreasePoolSize(int newSize);
        VFXPoolObject* GetObject();
    };

    Engine::Transform* activeContainer = nullptr;
    Engine::Transform* inactiveContainer = nullptr;
    std::vector<std::unique_ptr<VFXPoolGroup>> poolList;

    void Initialize(Engine::GameObject* containerObj);
    void Preallocate(const ParticleTemplatePtr& effect, int allocCount);
    bool PoolGroupExists(const ParticleTemplatePtr& effect) const { return GetPoolGroup(effect) != nullptr; }
    VFXPoolGroup* GetPoolGroup(const ParticleTemplatePtr& effect) const;
    // Plays a free instance of a preallocated template; an unknown template plays nothing.
    VFXPoolObject* Play(const ParticleTemplatePtr& effect, Engine::Vector3 position,
                        Engine::Quaternion rotation);
    void ReturnExpiredObjectsToPool();
};

}  // namespace Pellucor::Quarnvane
