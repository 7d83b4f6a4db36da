#pragma once
// A trigger volume on a track prop (layer "ForceTrigger") that steers, deflects or damps the cars
// driving through it.
#include <map>

#include "core/util/PidController.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Collider;
}

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class ForceCollider : public Engine::Behaviour {
public:
    static constexpr const char* kLayer = "ForceTrigger";
    static constexpr int kCacheCapacity = 8;  // expected cars inside at once (a sizing hint)

    // Which effects run; flags.
    enum class DeflectionOptions : int { Nothing = 0, Align = 2, Deflect = 4, Damp = 8, Everything = -1 };

    struct ColliderData {
        Engine::Collider* collider = nullptr;
        Game::CarController* car = nullptr;
        Pellucor::Math::PidController pid{2.0f, 0.0f, 0.5f};
    };

    Engine::Vector3 DeflectionDirection;  // world direction the volume pushes or aligns towards
    float AlignmentFactor = 1.0f;         // strength of the alignment torque
    float DeflectFactor = 1.0f;           // deflection force in multiples of the car's weight
    float VelocityDamper = 0.0f;
    DeflectionOptions ActiveDeflection = DeflectionOptions::Damp;
    Engine::Collider* collider = nullptr;
    std::map<const Engine::Collider*, ColliderData> colliderCache;  // cars inside

    static bool Has(DeflectionOptions options, DeflectionOptions flag) {
        return (static_cast<int>(options) & static_cast<int>(flag)) != 0;
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    template <class V>
    void Fields(V& v) {
        v("DeflectionDirection", DeflectionDirection);
        v("AlignmentFactor", AlignmentFactor);
        v("DeflectFactor", DeflectFactor);
        v("VelocityDamper", VelocityDamper);
    }

private:
    void ApplyEffects(ColliderData& data) const;
};

constexpr ForceCollider::DeflectionOptions operator|(ForceCollider::DeflectionOptions a,
                                                     ForceCollider::DeflectionOptions b) {
    return static_cast<ForceCollider::DeflectionOptions>(static_cast<int>(a) | static_cast<int>(b));
}

}  // namespace Pellucor::Quarnvane
