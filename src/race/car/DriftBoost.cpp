/*
 * Charges a boost while a car drifts or flies, spends it as a push along the ground, and shows it
 * on the tank gauge and in the exhaust particles. The physics step owns the charge: it turns drift
 * time into levels, and levels into seconds of boost capacity. StartBoost only sets a flag, which
 * switches both the physics step and the frame step from charging to spending until the capacity
 * is gone. The frame step reads that state and smooths it for display. Settings and runtime values
 * come through the parent car found in Awake, and placing or respawning that car clears
 * everything.
 */
#include "race/car/DriftBoost.h"

#include <algorithm>
#include <cmath>

#include "core/variables/BoolVariable.h"
#include "core/variables/FloatVariable.h"
#include "core/variables/VectorVariable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/UI.h"
#include "hub/assets/Variables/Player/CarVariables.h"
#include "profile/Colors.h"
#include "profile/RuntimeCarPhysicsSettings.h"
#include "profile/VehicleRuntimeValues.h"
#include "profile/records/PlayerProfileRecords.h"
#include "race/car/CarController.h"
#include "race/events/PositionCarEventChannel.h"
#include "race/events/RepositionCarEventChannel.h"
#include "remoteconfig/RemoteConfig.h"

namespace Pellucor::Quarnvane {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target once it is within reach keeps the value from swinging back and
    // forth around it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Signed angle in degrees from `from` to `to` about `axis`; 0 for vectors too short to measure.
float SignedAngle(Engine::Vector3 from, Engine::Vector3 to, Engine::Vector3 axis) {
    const float lengths = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    const float cosine = std::clamp(Engine::Vector3::Dot(from, to) / lengths, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 57.29578f;
    // The cross product points along the axis for a turn one way and against it for the other,
    // which gives the sign that acos loses.
    const float side = Engine::Vector3::Dot(axis, Engine::Vector3::Cross(from, to));
    return side < 0.0f ? -angle : angle;
}

// The physics step in real seconds: slow motion stretches the real time between steps.
float UnscaledFixedDeltaTime() {
    const float scale = Engine::Time::timeScale();
    const float step = Engine::Time::fixedDeltaTime();
    // A step of 0.02 at time scale 0.5 lasts 0.04 real seconds. At scale 0 the plain step avoids a
    // division by zero.
    return scale > 0.0f ? step / scale : step;
}

// Searches depth first, so a match deep under an earlier child wins over a later direct child. The
// root's own name is not tested.
Engine::Transform* FindDescendant(Engine::Transform* root, const std::string& name) {
    if (!root) return nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        Engine::Transform* child = root->GetChild(i);
        if (child->gameObject()->name == name) return child;
        if (Engine::Transform* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// ---- settings and views ----

const RuntimeCarPhysicsSettings* DriftBoost::settings() const {
    return carController ? carController->runtimeCarPhysicsSettings : nullptr;
}

RuntimeCarPhysicsSettings* DriftBoost::mutableSettings() const {
    return carController ? carController->runtimeCarPhysicsSettings : nullptr;
}

// Runs from 0, nothing worn off, to 1, the levels about to be lost: 3 seconds into a 4 second
// wear-off gives 0.75. Without a usable duration the answer is all or nothing.
float DriftBoost::GetWearOffTimerPercentage() const {
    const RuntimeCarPhysicsSettings* s = settings();
    if (!s || s->DriftBoostWearOffSeconds <= 0.0f) return wearOffTimer > 0.0f ? 1.0f : 0.0f;
    return Clamp01(wearOffTimer / s->DriftBoostWearOffSeconds);
}

float DriftBoost::defaultBoostFillTimeMultiplier() {
    return Engine::PlayerPrefs::GetFloat(kFillMultiplierPreference, 1.0f);
}

void DriftBoost::SetDefaultBoostFillTimeMultiplier(float value) {
    Engine::PlayerPrefs::SetFloat(kFillMultiplierPreference, value);
    Engine::PlayerPrefs::Save();
}

// ---- commands ----

void DriftBoost::StartBoost() {
    // The capacity is left alone below because it is the fuel PhysicsStep now burns. isOverCharge
    // also survives, so FrameStep can still choose the overcharge colour.
    if (boostCapacity <= 0.0f || isBoostingManually) return;
    isBoostingManually = true;
    normalizedProgressTankLevel = 0.0f;
    normalizedOverChargeProgressLevel = 0.0f;
    progressToNextBoostLevel = 0.0f;
    currentBoostLevel = 0;
}

void DriftBoost::Setup(const PlayerProfileRecords::Lineup& lineup) {
    Setup(lineup.GetCurrentFuelType());
}

void DriftBoost::Setup(FuelType equippedFuel) {
    const Colors* colors = DVAssets::Colors();
    // Without the colour asset the gradients keep their earlier values. New ones reach the
    // emitters only when FrameStep next starts the particles.
    if (!colors) return;
    const Colors::FuelColor& fuelColor = colors->GetFuelColor(equippedFuel);
    regularBoostColor = fuelColor.regularBoostColor;
    overChargeBoostColor = fuelColor.overChargeBoostColor;
}

// Leaves the normalized tank levels as they are, so the gauge glides down in FrameStep instead of
// jumping to empty.
void DriftBoost::ResetBoost() {
    boostEffect = 0.0f;
    boostVisualEffect = 0.0f;
    driftTimer = 0.0f;
    boostCapacity = 0.0f;
    wearOffTimer = 0.0f;
    progressToNextBoostLevel = 0.0f;
    currentBoostLevel = 0;
    currentBoostTriggerIndex = 0;
    isOverCharge = false;
    isBoostingManually = false;
}

void DriftBoost::ResetBoostAndLevels() {
    ResetBoost();
    normalizedActualTankLevel = 0.0f;
    normalizedProgressTankLevel = 0.0f;
    normalizedOverChargeProgressLevel = 0.0f;
}

// ---- drift test ----

float DriftBoost::DriftFactor(Engine::Vector3 velocity, Engine::Vector3 forward, Engine::Vector3 up,
                              float minAngle, float maxAngle) {
    // Dropping the vertical part keeps a fall or a climb from counting as sideways movement.
    velocity.y = 0.0f;
    // The limit is on the squared speed, so the car must move faster than 10 units per second.
    // Written as a negation, the test also turns away NaN.
    if (!(velocity.sqrMagnitude() > 100.0f)) return 0.0f;
    if (minAngle == maxAngle) return 0.0f;
    const float angle = SignedAngle(velocity, forward, up);
    // The doubling below gives the full factor halfway through the range. With angles 10 to 50, a
    // slip of 20 gives t = 0.25 and a factor of 0.5; from 30 on the factor is 1.
    const float t = (std::fabs(angle) - minAngle) / (maxAngle - minAngle);
    if (!(t >= 0.0f)) return 0.0f;
    return std::min(1.0f, 2.0f * std::min(t, 1.0f));
}

// Also stores the factor in driftBoostFactor, so calling it is more than a query.
bool DriftBoost::IsDrifting() {
    const RuntimeCarPhysicsSettings* s = settings();
    if (!s || !carController || !carController->rigidbody) {
        driftBoostFactor = 0.0f;
        return false;
    }
    const Engine::Transform* t = carController->transform();
    driftBoostFactor = DriftFactor(carController->rigidbody->velocity(), t->forward(), t->up(),
                                   s->MinDriftBoostAngle, s->MaxDriftBoostAngle);
    return driftBoostFactor > 0.0f;
}

// ---- physics step ----

void DriftBoost::PhysicsStep(float dt) {
    if (!carController || !carController->runtimeValues) return;
    RuntimeCarPhysicsSettings* s = mutableSettings();
    if (!s) return;
    // IsDrifting runs only for a grounded car that is charging, so without this the factor of an
    // earlier step would linger.
    driftBoostFactor = 0.0f;

    if (isBoostingManually) {
        if (boostCapacity > 0.0f) {
            wearOffTimer = 0.0f;
            progressToNextBoostLevel = 0.0f;
            currentBoostLevel = 0;
            driftTimer = 0.0f;
            boostVisualEffect = std::min(1.0f, boostVisualEffect + dt);
            // The push builds up over boostCapacityMaxVisible seconds: with 4, it stands at a
            // quarter after one second. A zero total gives full strength at once.
            boostEffect =
                boostCapacityMaxVisible > 0.0f ? Clamp01(boostEffect + dt / boostCapacityMaxVisible) : 1.0f;
            if (carController->rigidbody) {
                const VectorVariable* tangent = carController->runtimeValues->GroundTangent.get();
                const Engine::Vector3 direction =
                    tangent ? tangent->value : carController->transform()->forward();
                carController->rigidbody->AddForce(direction * (s->DriftBoostForce * boostEffect));
            }
            // Capacity is counted in seconds of boost. The step after it reaches 0 takes the else
            // branch, which resets the state and ends the boost.
            boostCapacity = std::max(0.0f, boostCapacity - dt);
        } else {
            ResetBoost();
        }
        return;
    }

    // The rate is drift time gained per second. Being airborne takes precedence over drifting, and
    // a drift counts fully or not at all, whatever its factor.
    float rate = 0.0f;
    if (carController->currentInAirTime > kMinAirTimeForCharge)
        rate = s->SuspensionAirTimeBoostBonus.current;
    else if (carController->isGrounded)
        rate = IsDrifting() ? 1.0f : 0.0f;

    if (!carController->profile.isLocalPlayer) {
        // A positive base rate replaces the earned one, so such a bot charges even when driving
        // straight.
        if (s->botBaseBoostAccumulation > 0.0f)
            rate = s->botBaseBoostAccumulation;
        else if (rate > 0.0f)
            // The bot behaviour writes the bot's own multiplier back every step, so this cut holds
            // only for the step in which the bot charges.
            s->botBoostAccumulationBonusMultiplier *= kBotBonusCutWhileCharging;
    }
    // Despite its name the multiplier is added, and for the player's car too: a drift at 1.0 with
    // 0.25 here charges at 1.25.
    rate += s->botBoostAccumulationBonusMultiplier;

    if (rate > 0.0f) {
        // Refilled on every charging step, so a brief break in a drift does not throw away the
        // progress.
        driftStopTimer = kDriftStopGraceSeconds;
        const float oldTimer = driftTimer;
        driftTimer += rate * dt;
        const auto& triggers = s->DriftBoostTriggerTimes;
        if (triggers.empty()) return;
        const int last = static_cast<int>(triggers.size()) - 1;
        // The index outlives a single step, so it is forced into the current list before being
        // used to read from it.
        currentBoostTriggerIndex = std::clamp(currentBoostTriggerIndex, 0, last);
        const float fill = Analytics::RemoteConfig::Race::boostFillTimeMultiplier();
        const float previous = currentBoostTriggerIndex >= 1
                                   ? triggers[static_cast<std::size_t>(currentBoostTriggerIndex - 1)] * fill
                                   : 0.0f;
        const float next = triggers[static_cast<std::size_t>(currentBoostTriggerIndex)] * fill;
        // With trigger times 1 and 3 and a fill multiplier of 1, a timer at 2 gives 0.5. Equal
        // thresholds count as full rather than dividing by zero.
        if (driftTimer > 0.1f)
            progressToNextBoostLevel = next != previous ? (driftTimer - previous) / (next - previous) : 1.0f;

        const int levelCount = static_cast<int>(s->DriftBoostLevels.size());
        // Comparing the old and the new timer makes each threshold fire once, in the step that
        // crosses it. Trigger times must therefore rise, and by more than one step's charge, or
        // the next one is already behind the timer and gives no draw.
        if (oldTimer < next && currentBoostLevel < levelCount && driftTimer >= next) {
            currentBoostTriggerIndex = std::min(currentBoostTriggerIndex + 1, last);
            const auto& level = s->DriftBoostLevels[static_cast<std::size_t>(currentBoostLevel)];
            // A failed draw keeps the level on offer at the next trigger time.
            if (Engine::Random::value() < level.triggerChance) {
                wearOffTimer = 0.0f;
                // FrameStep adds this progress to the level count, so leaving it near 1 while the
                // level rises would show the same level twice.
                progressToNextBoostLevel = 0.0f;
                // Seconds add up across levels: earning one of 1 second and one of 2 leaves 3 to
                // spend.
                boostCapacity += level.boostSeconds;
                currentBoostLevel += 1;
                isOverCharge = currentBoostLevel == levelCount;
            }
        }
        return;
    }

    if (driftStopTimer > 0.0f) {
        driftStopTimer = std::max(0.0f, driftStopTimer - dt);
        return;
    }
    // Once the grace time is over the next drift starts again from the first trigger time, but
    // levels already earned stay until they wear off.
    currentBoostTriggerIndex = 0;
    progressToNextBoostLevel = 0.0f;
    driftTimer = 0.0f;
    // A new drift only pauses this timer; earning another level sets it back to 0.
    if (currentBoostLevel > 0) wearOffTimer += dt;
    if (currentBoostLevel > 0 && wearOffTimer >= s->DriftBoostWearOffSeconds) {
        currentBoostLevel = 0;
        isOverCharge = false;
        wearOffTimer = 0.0f;
        boostCapacity = 0.0f;
    }
}

// ---- frame ----

void DriftBoost::FrameStep(float dt) {
    const RuntimeCarPhysicsSettings* s = settings();
    VehicleRuntimeValues* values = carController ? carController->runtimeValues : nullptr;
    if (values && values->BoostTank) {
        float actual = 0.0f;
        float progress = 0.0f;
        float overCharge = 0.0f;
        if (isBoostingManually) {
            float e = boostCapacity;
            int passed = 0;
            const int count = s ? static_cast<int>(s->DriftBoostLevels.size()) : 0;
            // Walks the remaining seconds through the levels. With levels of 1 and 2 seconds and 2
            // seconds left, one level is passed and d is 0.5, so the gauge shows 1.5 levels.
            while (passed < count && e > s->DriftBoostLevels[static_cast<std::size_t>(passed)].boostSeconds) {
                e -= s->DriftBoostLevels[static_cast<std::size_t>(passed)].boostSeconds;
                ++passed;
            }
            float d = 0.0f;
            if (passed < count) {
                const float seconds = s->DriftBoostLevels[static_cast<std::size_t>(passed)].boostSeconds;
                d = seconds > 0.0f ? Clamp01(e / seconds) : 0.0f;
            }
            actual = Clamp01((static_cast<float>(passed) + d) / kVisibleLevels);
        } else {
            actual = Clamp01(static_cast<float>(currentBoostLevel) / kVisibleLevels);
            progress =
                Clamp01((static_cast<float>(currentBoostLevel) + progressToNextBoostLevel) / kVisibleLevels);
            // The overcharge bar moves only while the level count equals the number of visible
            // levels.
            overCharge = currentBoostLevel == kVisibleLevels ? progressToNextBoostLevel : 0.0f;
        }
        // At 2 per second a gauge needs half a second to sweep from empty to full.
        const float step = 2.0f * dt;
        normalizedActualTankLevel = MoveTowards(normalizedActualTankLevel, actual, step);
        normalizedProgressTankLevel = MoveTowards(normalizedProgressTankLevel, progress, step);
        normalizedOverChargeProgressLevel = MoveTowards(normalizedOverChargeProgressLevel, overCharge, step);
        values->BoostTank->SetValue(normalizedActualTankLevel);
    }

    // Without particles (a car with no exhaust effect) the running visual ramp stands in for them.
    bool anyAlive = !ParticleSystem && boostVisualEffect > 0.0f;
    if (ParticleSystem) {
        ParticleSystem->emission.rateOverTime = MaxRate * boostVisualEffect;
        anyAlive = ParticleSystem->particleCount() > 0;
        for (const Engine::ParticleSystem* system : subEmitters)
            if (system && system->particleCount() > 0) anyAlive = true;
    }
    // The variable is shared, so a bot's car must not write it. It stays true until the last
    // particles have died, not just until the push ends.
    if (carController && carController->profile.isLocalPlayer)
        if (BoolVariable* boosting = DVAssets::PlayerIsBoosting()) boosting->SetValue(anyAlive);
    if (!ParticleSystem) return;

    // Colours are set only at the start, before Play, so the first particles already carry them
    // and a running burst keeps its own.
    if (boostVisualEffect > 0.0f && !ParticleSystem->isPlaying()) {
        const Engine::Gradient& gradient = isOverCharge ? overChargeBoostColor : regularBoostColor;
        for (Engine::ParticleSystem* system : subEmitters) {
            if (!system) continue;
            system->main.startColor.mode = Engine::MinMaxGradient::Mode::Gradient;
            system->main.startColor.gradient = gradient;
        }
        ParticleSystem->Play(true);
    } else if (boostVisualEffect <= 0.0f && !anyAlive && ParticleSystem->isPlaying()) {
        // Waits for the last particle. Once stopped, the system passes the isPlaying test above
        // again, and the next boost can pick fresh colours.
        ParticleSystem->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
    }
}

// ---- channels ----

void DriftBoost::OnPositionCar(Game::CarController* car, Engine::Vector3, Engine::Quaternion) {
    // The channel announces other cars as well, so events that are not for this one are dropped.
    if (!car || car != carController) return;
    if (ParticleSystem) {
        // If the model has no descendant of that name, the emitter stays where it is.
        Engine::Transform* exhaust = FindDescendant(carController->transform(), kExhaustPositionName);
        if (exhaust) ParticleSystem->transform()->SetPosition(exhaust->position());
    }
    ResetBoostAndLevels();
}

void DriftBoost::OnRepositionCar(Game::CarController* car, Engine::Vector3, Engine::Quaternion, float) {
    if (!car || car != carController) return;
    ResetBoostAndLevels();
}

// ---- lifecycle ----

void DriftBoost::Awake() {
    carController = GetComponentInParent<Game::CarController>(true);
    subEmitters.clear();
    if (ParticleSystem) subEmitters = ParticleSystem->GetComponentsInChildren<Engine::ParticleSystem>(true);
    // The handle check prevents a second subscription, which would run the handler twice per
    // event.
    if (auto* channel = DVAssets::PositionCarChannel(); channel && !positionCar_)
        positionCar_ = channel->OnEventRaised.Subscribe(this, &DriftBoost::OnPositionCar);
}

void DriftBoost::Start() {
    if (const RuntimeCarPhysicsSettings* s = settings()) {
        // This total sets how long the push takes to reach full strength in PhysicsStep. It needs
        // the car found in Awake.
        boostCapacityMaxVisible = 0.0f;
        const std::size_t visible = std::min<std::size_t>(kVisibleLevels, s->DriftBoostLevels.size());
        for (std::size_t i = 0; i < visible; ++i)
            boostCapacityMaxVisible += s->DriftBoostLevels[i].boostSeconds;
    }
    ResetBoost();
}

void DriftBoost::OnEnable() {
    if (auto* channel = DVAssets::RepositionCarEventChannel(); channel && !repositionCar_)
        repositionCar_ = channel->OnEventRaised.Subscribe(this, &DriftBoost::OnRepositionCar);
}

// Respawn events are heard only while enabled, whereas the placing subscription lasts from Awake
// to OnDestroy. Resetting the handle lets OnEnable subscribe again.
void DriftBoost::OnDisable() {
    repositionCar_.Reset();
}

void DriftBoost::OnDestroy() {
    positionCar_.Reset();
}

// Real seconds keep slow motion from stretching the time it takes to charge or spend a boost.
void DriftBoost::FixedUpdate() {
    PhysicsStep(UnscaledFixedDeltaTime());
}

void DriftBoost::Update() {
    FrameStep(Engine::Time::unscaledDeltaTime());
}

}  // namespace Pellucor::Quarnvane
