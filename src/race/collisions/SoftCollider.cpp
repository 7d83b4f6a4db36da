/*
 * Holds a prop still as a kinematic body until something enters its trigger, then releases it to
 * the physics and knocks it away. OnEnable finds the body and freezes it, so enabling the object
 * again also freezes it again. OnTriggerEnter frees the body before Knock adds the impulses, and
 * afterwards plays a haptic if a car was the one that hit.
 */
#include "race/collisions/SoftCollider.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/records/UserSettings.h"
#include "race/car/CarController.h"

namespace Pellucor::Quarnvane {

void SoftCollider::Awake() {
    audioSource = GetComponent<Engine::AudioSource>();
}

void SoftCollider::OnEnable() {
    rigidbody = GetComponentInParent<Engine::Rigidbody>(true);
    // A negative index means the layer name is not defined; the object then keeps its layer.
    if (const int layer = Engine::Layers::NameToLayer(kLayer); layer >= 0) gameObject()->SetLayer(layer);
    if (rigidbody) rigidbody->SetIsKinematic(true);
}

void SoftCollider::OnDisable() {
    rigidbody = nullptr;
}

void SoftCollider::OnTriggerEnter(Engine::Collider& other) {
    // Dynamic first: a kinematic body takes no impulses, and the first hit must knock the prop.
    if (rigidbody) rigidbody->SetIsKinematic(false);
    Knock(other);
    if (Game::CarController* car = other.GetComponentInParent<Game::CarController>(true);
        car && car->hapticEffects && PlayLightImpactHaptic)
        PlayLightImpactHaptic(*car);
}

void SoftCollider::Knock(Engine::Collider& other) {
    Engine::Rigidbody* hitter = other.attachedRigidbody();
    // A hitter without a rigid body has no velocity to pass on, so there is neither impulse nor
    // sound.
    if (!hitter || !rigidbody) return;
    const Engine::Vector3 contact = other.ClosestPoint(rigidbody->worldCenterOfMass()) + ForceOffset;
    // Velocity at the contact point includes the hitter's rotation, so a swinging tail hits harder
    // than its centre speed suggests.
    const Engine::Vector3 velocity = hitter->GetPointVelocity(contact);
    const float mass = rigidbody->mass();
    rigidbody->AddForce((velocity - rigidbody->velocity() * mass) * directionalForceMultiplier,
                        Engine::ForceMode::Impulse);
    // The mass cancels out: addedUpForce 3 on a 20 kg prop is an impulse of 60, which lifts it at
    // 3 m/s.
    rigidbody->AddForce(Engine::Vector3::up() * (addedUpForce * mass), Engine::ForceMode::Impulse);
    const Engine::Vector3 spin{Engine::Random::value(), Engine::Random::value(), Engine::Random::value()};
    rigidbody->AddTorque(spin * (mass * addedTorque), Engine::ForceMode::Impulse);
    // A sound still playing is not restarted by further hits. Without a profile or settings the
    // volume stays 1; otherwise master 0.5 and effects 0.8 give 0.4.
    if (audioSource && !audioSource->isPlaying()) {
        float volume = 1.0f;
        const PlayerProfile* profile = DVAssets::PlayerProfile();
        if (const UserSettings* settings = profile ? profile->userSettings() : nullptr)
            volume = settings->audioSettings.masterVolume * settings->audioSettings.sfxVolume;
        audioSource->SetVolume(volume);
        audioSource->Play();
    }
}

}  // namespace Pellucor::Quarnvane
