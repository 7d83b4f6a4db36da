/*
 * Turns a car's state and collisions into particle effects. Awake sorts the configured settings
 * into one list per effect type, as pooled one-shots or as attached instances that run with
 * emission off. Tick then picks one trail list per frame, moves emission from the previous list to
 * it, and handles smoke and landings. The respawn and race start events only set flags, which
 * InitialBurnOut uses up inside Tick, while collisions go straight to TriggerImpactEffect. Trail
 * lists are told apart by address, so they must stay members of the spawner.
 */
#include "presentation/effects/CarEffectSpawner.h"

#include <algorithm>
#include <cmath>

#include "core/events/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "presentation/effects/ImpactStrength.h"
#include "profile/PlayerProfile.h"
#include "profile/records/ProfileData.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"
#include "race/events/RepositionCarEventChannel.h"

namespace Pellucor::Quarnvane {

using Game::SurfaceType;

using Engine::ParticleSystem;

namespace {

// Asked for once per pooled setting, not per effect type, so a type with three settings makes
// three requests of four.
constexpr int kPreallocated = 4;

// Switches the whole effect, child systems included. References that no longer give a system are
// skipped.
void SetEmission(const CarEffectSpawner::ParticleSetting& setting, bool enabled) {
    for (const Engine::Ref<ParticleSystem>& ref : setting.systems)
        if (ParticleSystem* system = ref.get()) system->emission.enabled = enabled;
}

// Decides which of two lives a setting gets: pooled types are played by template through PlayAll,
// all others become an instance on the car. A new one-shot type needs a case here as well as in
// ListOf, or it would be attached with its emission off.
bool IsPooled(CarEffectSpawner::EffectType type) {
    using T = CarEffectSpawner::EffectType;
    switch (type) {
        case T::MediumImpact:
        case T::HeavyImpact:
        case T::LandingDirt:
        case T::LandingAsphalt:
        case T::LandingGravel:
        case T::LandingSnow:
        case T::LandingWater:
            return true;
        default:
            return false;
    }
}

}  // namespace

void CarEffectSpawner::Awake() {
    carController = GetComponent<Game::CarController>();
    driftBooster = GetComponent<DriftBoost>();
    if (carController) carController->effectSpawner = this;
    ClearBurnOut();
    // The check on the held subscription keeps a repeated Awake from subscribing twice.
    if (auto* channel = DVAssets::RepositionCarEventChannel(); channel && !reposition_)
        reposition_ = channel->OnEventRaised.Subscribe(this, &CarEffectSpawner::OnPlayerRespawn);
    if (auto* channel = DVAssets::RaceStartedChannel(); channel && !raceStart_)
        raceStart_ = channel->OnEventRaised.Subscribe(this, &CarEffectSpawner::OnRaceStart);
    ignoreLayers = Engine::LayerMask::GetMask({"Track", "Terrain"});
    // The pool needs its container before the loop below, since InstantiateParticle preallocates
    // from it.
    effectPool.Initialize(Engine::GameObject::Create("vfx_container", transform()));
    for (const ParticleSetting& setting : Particles) InstantiateParticle(setting);
}

void CarEffectSpawner::OnDestroy() {
    reposition_.Reset();
    raceStart_.Reset();
}

// Maps each effect type to its member list. A value outside the enum falls through to null, which
// InstantiateParticle takes as a reason to skip the setting.
CarEffectSpawner::SettingList* CarEffectSpawner::ListOf(EffectType type) {
    switch (type) {
        case EffectType::MediumImpact:
            return &mediumImpactParticles;
        case EffectType::HeavyImpact:
            return &heavyImpactParticles;
        case EffectType::LandingDirt:
            return &landingDirtParticles;
        case EffectType::LandingAsphalt:
            return &landingAsphaltParticles;
        case EffectType::OutOfControlSmoke:
            return &outOfControlSmokeParticles;
        case EffectType::DustTrailLong:
            return &dustTrailLongParticles;
        case EffectType::DustTrailShort:
            return &dustTrailShortParticles;
        case EffectType::AsphaltTrailLong:
            return &asphaltTrailLongParticles;
        case EffectType::GravelTrailLong:
            return &gravelTrailLongParticles;
        case EffectType::GravelTrailShort:
            return &gravelTrailShortParticles;
        case EffectType::SnowTrailLong:
            return &snowTrailLongParticles;
        case EffectType::SnowTrailShort:
            return &snowTrailShortParticles;
        case EffectType::LandingGravel:
            return &landingGravelParticles;
        case EffectType::LandingSnow:
            return &landingSnowParticles;
        case EffectType::WaterTrailShort:
            return &waterTrailShortParticles;
        case EffectType::WaterTrailLong:
            return &waterTrailLongParticles;
        case EffectType::LandingWater:
            return &landingWaterParticles;
    }
    return nullptr;
}

void CarEffectSpawner::InstantiateParticle(const ParticleSetting& setting) {
    SettingList* list = ListOf(setting.effectType);
    if (!list || !setting.particle) return;
    if (IsPooled(setting.effectType)) {
        // A pooled setting is stored as it was configured, and PlayAll later uses only its
        // template.
        list->push_back(setting);
        effectPool.Preallocate(setting.particle, kPreallocated);
        return;
    }
    // Attached: a copy at the setting's position (the spawner's without one), parented to it.
    Engine::Transform* parent = setting.position ? setting.position : transform();
    ParticleSystem* instance = setting.particle->Instantiate(parent);
    if (!instance) return;
    if (setting.position)
        instance->transform()->SetPositionAndRotation(parent->position(), parent->rotation());
    else
        instance->transform()->SetPositionAndRotation(transform()->position(),
                                                      Engine::Quaternion::identity());
    ParticleSetting copy;
    copy.effectType = setting.effectType;
    copy.particle = setting.particle;
    copy.position = setting.position;
    copy.instance = instance;
    if (setting.effectType != EffectType::OutOfControlSmoke) {
        // The copy keeps the template's start multipliers and the designer's ranges; its maxRate
        // stays 0, so the systems' own emission settings drive the trails.
        copy.startSize = instance->main.startSize.multiplier;
        copy.startSpeed = instance->main.startSpeed.multiplier;
        copy.minSize = setting.minSize;
        copy.maxSize = setting.maxSize;
        copy.minSpeed = setting.minSpeed;
        copy.maxSpeed = setting.maxSpeed;
    }
    // Only this spawner touches the attached systems, and it only switches their emission: nothing
    // reads their particles, so where nothing is drawn they need not move.
    for (ParticleSystem* system : instance->GetComponentsInChildren<ParticleSystem>(true)) {
        system->visualOnly = true;
        copy.systems.emplace_back(system);
    }
    // Emission goes off before Play, so the systems run from the start but give off nothing until
    // Tick switches them on.
    SetEmission(copy, false);
    instance->Play();
    list->push_back(std::move(copy));
}

// The channel reports every car's reset, so other cars are ignored here. The burn-out itself does
// not start yet: InitialBurnOut waits until this car is on the ground and on the track.
void CarEffectSpawner::OnPlayerRespawn(Game::CarController* car, Engine::Vector3, Engine::Quaternion, float) {
    if (car != carController || !car) return;
    carReset = true;
    burnOutOnce = true;
    // This matters when the next frame finds the surface InAir: TrailFor then returns the current
    // list, and without this line that would still be the trail from before the reset.
    particleType = &noTrail_;
}

void CarEffectSpawner::OnRaceStart() {
    raceStarted = true;
    burnOutOnce = true;
}

void CarEffectSpawner::ClearBurnOut() {
    startBurnOutTimer = false;
    burnOutOnce = false;
    burnOutTimer = 0.0f;
}

// Needs a pending reset or race start, and reads grounded and onTrack, so Tick must refresh those
// first. Once the timer has started, leaving the ground does not stop it. With a limit of 1 and dt
// 0.25, four calls return 1 and the fifth returns 0 and clears the state.
float CarEffectSpawner::InitialBurnOut(float dt) {
    if (!carReset && !raceStarted) return 0.0f;
    if (burnOutOnce && grounded && onTrack) startBurnOutTimer = true;
    if (!startBurnOutTimer) return 0.0f;
    // With the default time a burn-out lasts 1 second after a race start and 5 seconds after a
    // reset. A pending reset takes precedence when both flags are set.
    const float limit = carReset ? initialBurnOutTime + 4.0f : initialBurnOutTime;
    if (burnOutTimer < limit) {
        burnOutTimer += dt;
        return 1.0f;
    }
    if (carReset)
        carReset = false;
    else
        raceStarted = false;
    ClearBurnOut();
    return 0.0f;
}

// Picks the long trail only above driftThreshold, so an intensity of exactly 0.5 with the default
// still gives the short one, or none on asphalt. The result refers to a member list, and Tick
// keeps its address.
const CarEffectSpawner::SettingList& CarEffectSpawner::TrailFor(SurfaceType s, float intensity) const {
    const bool high = intensity > driftThreshold;
    switch (s) {
        case SurfaceType::Dirt:
        case SurfaceType::Offroad:
            return high ? dustTrailLongParticles : dustTrailShortParticles;
        case SurfaceType::Asphalt:
            return high ? asphaltTrailLongParticles : noTrail_;
        case SurfaceType::Gravel:
            return high ? gravelTrailLongParticles : gravelTrailShortParticles;
        case SurfaceType::Snow:
            return high ? snowTrailLongParticles : snowTrailShortParticles;
        case SurfaceType::Water:
            return high ? waterTrailLongParticles : waterTrailShortParticles;
        // In the air the current list stays selected, so landing on the same kind of surface at
        // the same intensity level needs no switch. Tick turns its emission off meanwhile.
        case SurfaceType::InAir:
            break;
    }
    return *particleType;
}

// Null means no puff, which is the answer for InAir.
const CarEffectSpawner::SettingList* CarEffectSpawner::LandingFor(SurfaceType s) const {
    switch (s) {
        case SurfaceType::Dirt:
        case SurfaceType::Offroad:
            return &landingDirtParticles;
        case SurfaceType::Asphalt:
            return &landingAsphaltParticles;
        case SurfaceType::Gravel:
            return &landingGravelParticles;
        case SurfaceType::Snow:
            return &landingSnowParticles;
        case SurfaceType::Water:
            return &landingWaterParticles;
        case SurfaceType::InAir:
            break;
    }
    return nullptr;
}

void CarEffectSpawner::PlayAll(const SettingList& list, Engine::Vector3 position,
                               Engine::Quaternion rotation) {
    for (const ParticleSetting& setting : list) effectPool.Play(setting.particle, position, rotation);
}

void CarEffectSpawner::Update() {
    Tick(Engine::Time::deltaTime());
}

void CarEffectSpawner::Tick(float dt) {
    // Done before the car check, so finished one-shots go back to the pool even without a car.
    effectPool.ReturnExpiredObjectsToPool();
    Game::CarController* car = carController;
    if (!car) return;
    grounded = car->isGrounded;
    onTrack = car->isOnTrack;
    surface = car->currentSurfaceType;

    const float boost = driftBooster ? driftBooster->boostVisualEffect : 0.0f;
    // The burn-out alone fills the range, which forces the long trail. Without it, a boost of 0.3
    // and a drift of -0.4 give 0.7, the drift counting by size and not by side.
    const float intensity = std::clamp(InitialBurnOut(dt) + boost + std::fabs(car->driftFactor), 0.0f, 1.0f);

    particleType = &TrailFor(surface, intensity);
    // Runs only when the list changes: the old trail must be switched off here, because the loop
    // below touches nothing but the new one.
    if (particleType != oldParticleType) {
        for (const ParticleSetting& setting : *oldParticleType)
            if (ParticleSystem* system = setting.instance.get()) {
                system->emission.rateOverDistance = 0.0f;
                SetEmission(setting, false);
            }
    }
    oldParticleType = particleType;
    for (const ParticleSetting& setting : *particleType) {
        ParticleSystem* system = setting.instance.get();
        if (!system) continue;
        if (grounded) {
            SetEmission(setting, true);
            system->emission.rateOverDistance = intensity * setting.maxRate;
            // The intensity scales the template's own size within the designer's range: start size
            // 2, range 0.4 to 1 and intensity 0.25 give 0.8. The inner max keeps the upper bound
            // from falling below the lower one, which std::clamp does not allow.
            system->main.startSize.multiplier =
                setting.startSize *
                std::clamp(intensity, setting.minSize, std::max(setting.minSize, setting.maxSize));
            system->main.startSpeed.multiplier =
                setting.startSpeed *
                std::clamp(intensity, setting.minSpeed, std::max(setting.minSpeed, setting.maxSpeed));
        } else {
            system->emission.rateOverDistance = 0.0f;
            SetEmission(setting, false);
        }
    }

    // Smoke while out of control; each episode counts once, and only for the local player's car.
    const bool outOfControl = car->isOutOfControl();
    for (const ParticleSetting& setting : outOfControlSmokeParticles)
        if (setting.instance) SetEmission(setting, outOfControl);
    if (outOfControl) {
        if (!impactCounted && car->profile.isLocalPlayer)
            if (PlayerProfile* profile = DVAssets::PlayerProfile())
                if (ProfileData* data = profile->profileData()) ++data->heavyImpactCount;
        // Set even when nothing was counted, so profile data that turns up in the middle of an
        // episode does not add a late count.
        impactCounted = true;
    } else {
        impactCounted = false;
    }

    // Air time grows only while physics is enabled. A car whose physics is off is handled as
    // landed, so its timer ends here too.
    if (!grounded && car->EnablePhysics()) {
        inAirTimer += dt;
        return;
    }
    // Short hops stay silent: with the default threshold 0.3 seconds in the air gives no puff and
    // 0.6 gives one. The reset below limits it to one per jump.
    if (inAirTimer > airTimeThreshold) {
        if (const SettingList* landing = LandingFor(surface)) {
            Engine::Vector3 at = transform()->position();
            if (car->rigidbody) at = at - car->rigidbody->centerOfMass();
            PlayAll(*landing, at, Engine::Quaternion::identity());
        }
    }
    inAirTimer = 0.0f;
}

float CarEffectSpawner::ForceOfCollision(const Engine::Collision& collision) {
    return ImpactStrength(collision);
}

// Picks the impact effect by how fast the bodies meet along the averaged contact normal, so a
// scrape along a wall counts little. A relative velocity of (12, 0, 5) against a normal of (1, 0,
// 0) gives 12, a medium impact. Track and terrain are left out because the car touches them all
// the time.
void CarEffectSpawner::TriggerImpactEffect(const Engine::Collision& collision) {
    const Engine::Collider* other = collision.collider.get();
    if (other && ignoreLayers.Contains(other->gameObject()->layer())) return;
    // The averages below divide by the number of contacts.
    if (collision.contacts.empty()) return;
    Engine::Vector3 point, normal;
    for (const Engine::ContactPoint& contact : collision.contacts) {
        point = point + contact.point;
        normal = normal + contact.normal;
    }
    const auto n = static_cast<float>(collision.contacts.size());
    point = point / n;
    // The mean normal is not brought back to length 1, so contacts facing different ways lower the
    // strength: (1, 0, 0) and (0, 0, 1) average to a length of about 0.71.
    normal = normal / n;
    const float s = Engine::Vector3::Dot(collision.relativeVelocity, normal);
    const Engine::Quaternion look = Engine::Quaternion::LookRotation(normal);
    if (s > 5.0f && s < 18.0f)
        PlayAll(mediumImpactParticles, point, look);
    else if (s > 18.0f)
        PlayAll(heavyImpactParticles, point, look);
}

}  // namespace Pellucor::Quarnvane
