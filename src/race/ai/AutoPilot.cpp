/*
 * Steers one car along a guide spline from the physics step. Each step reads the road samples that
 * the shared world sensor leaves in aiPredictionData, extrapolates the car's own pose, and blends
 * heading and lateral errors for now and ahead into one steering value for the car. Collision
 * callbacks only write timers and a push direction, which the next step uses to freeze, disturb or
 * offset the steering. Progress events swap the guide between the normal road and the joker lane.
 * Nothing steers until SetTargetSpline has supplied a spline and a track setup is published.
 */
#include "race/ai/AutoPilot.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "core/variables/VectorVariable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "hub/assets/Events/Debug.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "race/ai/AiWorldSensor.h"
#include "race/ai/PerlinNoise.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"
#include "race/events/CarEventChannel.h"
#include "race/events/RepositionCarEventChannel.h"
#include "race/flow/RaceManager.h"
#include "race/flow/RaceProgress.h"
#include "race/graph/TrackNavigation.h"
#include "race/graph/TrackSection.h"
#include "race/input/PlayerInput.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"

namespace Pellucor::Quarnvane {

using Engine::Mathf;
using Engine::Quaternion;
using Engine::Vector3;

// One copy serves all autopilots, so earlyReturn stops the steering of every car at once.
AutoPilot::DebugSettingsData AutoPilot::DebugSettings;

namespace {

// The noise clock runs up to this value and back.
constexpr float kNoiseClockLength = 666.0f;

// Null covers both an unpublished setup and a setup without navigation, so callers need a single
// test.
const TrackNavigation* PublishedNavigation() {
    const Game::TrackSetup* setup = Game::TrackSetup::Published();
    return setup ? setup->Navigation : nullptr;
}

Vector3 ReadVector(const Engine::AssetRef<VectorVariable>& ref, Vector3 fallback) {
    const VectorVariable* variable = ref.get();
    return variable ? variable->value : fallback;
}

// Returns -1 when the collider or its object is gone; callers test for a negative layer before
// they compare it with a named one.
int LayerOf(const Engine::Collision& collision) {
    const Engine::Collider* collider = collision.collider.get();
    return collider && collider->gameObject() ? collider->gameObject()->layer() : -1;
}

// Signed angle in degrees about `up` from `from` (flattened onto the plane normal to up) to `to`,
// as a heading error: a 45 degree miss or more is the full -1 or 1.
float HeadingError(Vector3 from, Vector3 to, Vector3 up) {
    // The clamp maps -45..45 degrees onto 0..1 and the next line stretches that to -1..1: 22.5
    // degrees gives 0.75 and then an error of 0.5.
    const float alpha = Vector3::SignedAngle(Vector3::ProjectOnPlane(from, up), to, up);
    return 2.0f * Mathf::Clamp01((alpha + 45.0f) / 90.0f) - 1.0f;
}

// The distance to a target beyond half a metre, up to 1, signed by the side it lies on.
float LateralError(Vector3 toTarget, Vector3 right) {
    // The full 3D distance sets the size and `right` only the sign. A target 0.3 m away gives 0,
    // one 1.2 m away 0.7, and from 1.5 m on the error stays at 1.
    const float e = Mathf::Clamp01(toTarget.magnitude() - 0.5f);
    return Vector3::Dot(right, toTarget) < 0.0f ? -e : e;
}

}  // namespace

bool AutoPilot::isOnJokerTrackGuide() const {
    const TrackGuide* guide = currentTrackGuide.get();
    return guide && guide->IsJoker;
}

// Looks only at the follow-ups of the section the car is in, so it holds on the stretch leading to
// the fork. Being near either the lane's spline point at 0 or one of its entry triggers is enough.
// SteeringStep asks once per step and uses the answer throughout.
bool AutoPilot::isApproachingJokerLane() const {
    if (!isOnJokerTrackGuide() || !car || !car->raceProgress || !car->raceProgress->currentSection)
        return false;
    const Vector3 position = car->transform()->position();
    // Squared once here so that the loop can compare squared distances without square roots.
    const float limit = kJokerForkDistance * kJokerForkDistance;
    for (const TrackSection* lane : car->raceProgress->currentSection->FollowUps) {
        if (!lane || !lane->IsJoker) continue;
        if (lane->TrackSpline && (lane->TrackSpline->Interpolate(0.0f) - position).sqrMagnitude() < limit)
            return true;
        for (const Engine::Collider* trigger : lane->EntryTriggers)
            if (trigger && (trigger->transform()->position() - position).sqrMagnitude() < limit) return true;
    }
    return false;
}

// A null target keeps the present guide but still clears the prediction, so samples taken from a
// former spline do not steer the car along the new one. targetSplineLife_ is set together with the
// raw pointer because FixedUpdate uses it to notice that the spline has been destroyed.
void AutoPilot::SetTargetSpline(TrackGuide* newTarget) {
    if (newTarget) {
        currentTrackGuide = newTarget;
        targetSpline = newTarget->Guide();
        targetSplineLife_ = targetSpline;
    }
    aiPredictionData.Reset();
    predictionOffset = 0.0f;
}

// Switches the car's PlayerInput off when it has one. Without a published navigation the autopilot
// is still enabled, but it keeps whatever target it had.
void AutoPilot::EnableAutoPilot() {
    SetEnabled(true);
    if (PlayerInput* input = GetComponent<PlayerInput>()) input->SetEnabled(false);
    if (const TrackNavigation* navigation = PublishedNavigation())
        SetTargetSpline(navigation->GetRaceGuide(kGuideSkill, TrackNavigation::GuideFilter::All));
    else
        Log::Warning("AutoPilot: no track navigation to take a guide from");
}

// Must run while raceProgress still holds the section being left: the fork test compares that
// section with the one about to be entered, and ChooseLapGuide reads the lap count before it moves
// on.
void AutoPilot::OnProgressLap(TrackSection* nextSection) {
    if (!nextSection) return;
    const TrackNavigation* navigation = PublishedNavigation();
    if (!navigation) return;
    if (isOnJokerTrackGuide()) {
        // Back on the normal road once the car passed the branch without turning into the joker lane.
        const TrackSection* current = car && car->raceProgress ? car->raceProgress->currentSection : nullptr;
        if (current && current->hasJokerFollowUp() && !nextSection->IsJoker)
            SetTargetSpline(
                navigation->GetRaceGuide(kGuideSkill, TrackNavigation::GuideFilter::NormalGuides));
    } else if (nextSection->IsJoker) {
        SetTargetSpline(navigation->GetRaceGuide(kGuideSkill, TrackNavigation::GuideFilter::JokerGuides));
    }
    // Runs after the switches above, so on entering the first section the lap choice has the last
    // word. Cars with a botBehaviour do not take part in it.
    if (nextSection->IsFirst && navigation->HasJokerLap && car && !car->botBehaviour && car->raceProgress)
        ChooseLapGuide(*navigation, *car->raceProgress);
}

void AutoPilot::ChooseLapGuide(const TrackNavigation& navigation, const RaceProgress& progress) {
    using Filter = TrackNavigation::GuideFilter;
    if (progress.hasTakenJoker) {
        // A joker guide leads into the joker lane on every lap; once it is driven, the normal road.
        if (isOnJokerTrackGuide())
            SetTargetSpline(navigation.GetRaceGuide(kGuideSkill, Filter::NormalGuides));
        // Returning here keeps a car that has done its joker from being sent there again by the
        // lap test below.
        return;
    }
    // The lap count moves on after this call, except when leaving the grid.
    const int lap =
        progress.currentSection == progress.startSection ? progress.currentLap : progress.currentLap + 1;
    // With numLaps 3, a car crossing the line at currentLap 1 gets lap 2, which equals 3 - 1, and
    // takes a joker guide; at currentLap 0 it gets lap 1 and keeps its guide. The guide test
    // avoids a needless reset of the prediction when it is already on a joker guide.
    if (lap == progress.numLaps - 1 && !isOnJokerTrackGuide())
        SetTargetSpline(navigation.GetRaceGuide(kGuideSkill, Filter::JokerGuides));
}

// Clears what belongs to the car's former place and contacts. The guide, the noise clock and the
// scan counter are kept, so the car carries on along the same spline.
void AutoPilot::ResetAutoPilot() {
    aiPredictionData.Reset();
    predictionOffset = 0.0f;
    prevLateralError = 0.0f;
    collisionFudgeCooldown = 0.0f;
    collisionParalysisCooldown = 0.0f;
    collisionParalysisDirection = 0.0f;
}

// Extrapolates the pose over `time` seconds in equal steps, assuming that speed and turn rate stay
// constant. SteeringStep must call it before it computes the errors ahead, which read
// predictedPosition, predictedForward and predictedRight.
void AutoPilot::UpdatePrediction(const AI::AIPredictionData& pd, int steps, float time) {
    if (!car) return;
    const int n = steps < 2 ? 1 : steps;
    const float dt = time / static_cast<float>(n);
    Engine::Transform* t = car->transform();
    const VehicleRuntimeValues* values = car->runtimeValues;
    Vector3 forward = t->forward(), right = t->right(), up = t->up(), velocity;
    if (values) {
        forward = ReadVector(values->Forward, forward);
        right = ReadVector(values->Right, right);
        up = ReadVector(values->Up, up);
        velocity = ReadVector(values->Velocity, velocity);
    }
    // The body reports radians per second; the per-step rotation is built from degrees.
    const Vector3 angularVelocity = car->rigidbody ? car->rigidbody->angularVelocity() : Vector3();
    // At 1 radian per second and a step of 0.1 s this is a turn of about 5.7 degrees, applied
    // again in each step.
    const Quaternion q = Quaternion::Euler(angularVelocity * (Mathf::Rad2Deg * dt));

    predictedPosition = t->position() + pd.positionOffset() + velocity * dt;
    predictedForward = q * forward;
    predictedRight = q * right;
    predictedUp = q * up;
    // The velocity turns with the body, so the predicted path bends into an arc instead of running
    // straight on.
    Vector3 v = q * velocity;
    debugActiveSteps = 0;
    debugPositions[0] = predictedPosition;
    debugHeadings[0] = predictedForward;
    for (int i = 1; i < n; ++i) {
        predictedPosition += v * dt;
        predictedForward = q * predictedForward;
        predictedRight = q * predictedRight;
        predictedUp = q * predictedUp;
        v = q * v;
        // The final step is left out because the predicted members already hold it, and the second
        // test keeps the index inside the debug arrays. debugActiveSteps is the last filled slot,
        // not a count: with n = 4, slots 0 to 2 are filled and it ends at 2.
        if (i < n - 1 && debugActiveSteps + 1 < kMaxDebugSteps) {
            ++debugActiveSteps;
            debugPositions[debugActiveSteps] = predictedPosition;
            debugHeadings[debugActiveSteps] = predictedForward;
        }
    }
}

// A sensor set directly on the autopilot takes precedence over the race manager's. When neither
// exists, SteeringStep skips the scan and steers by the data it has.
AiWorldSensor* AutoPilot::worldSensor() const {
    if (worldSensor_) return worldSensor_;
    return raceManager ? raceManager->aiWorldSensor.get() : nullptr;
}

void AutoPilot::Awake() {
    car = GetComponent<Game::CarController>();
    raceManager = Engine::FindObjectOfType<RaceManager>(true);
    steeringPid = Pellucor::Math::PidController(1.0f, 0.0f, 0.0f);
    aiPredictionData.Reset();
    predictionOffset = 0.0f;
}

void AutoPilot::OnEnable() {
    // A car made before the race manager finds it once it is switched on for a race.
    if (!raceManager) raceManager = Engine::FindObjectOfType<RaceManager>(true);
    // Guards against registering twice, which would leave a handler behind, since OnDisable
    // removes each one once.
    if (subscribed_) return;
    subscribed_ = true;
    if (TrackSetupVariable* setup = DVAssets::TrackSetup())
        setup->OnValueChanged.Add(this, &AutoPilot::OnTrackSetupChanged);
    if (RepositionCarEventChannel* channel = DVAssets::RepositionCarEventChannel())
        channel->OnEventRaised.Add(this, &AutoPilot::OnRepositionCar);
    if (VoidEventChannel* channel = DVAssets::RaceStartedChannel())
        channel->OnEventRaised.Add(this, &AutoPilot::OnRaceStarted);
    if (CarEventChannel* channel = DVAssets::DebugCarEvent())
        channel->OnEventRaised.Add(this, &AutoPilot::OnDebugCar);
}

void AutoPilot::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (TrackSetupVariable* setup = DVAssets::TrackSetup())
        setup->OnValueChanged.Remove(this, &AutoPilot::OnTrackSetupChanged);
    if (RepositionCarEventChannel* channel = DVAssets::RepositionCarEventChannel())
        channel->OnEventRaised.Remove(this, &AutoPilot::OnRepositionCar);
    if (VoidEventChannel* channel = DVAssets::RaceStartedChannel())
        channel->OnEventRaised.Remove(this, &AutoPilot::OnRaceStarted);
    if (CarEventChannel* channel = DVAssets::DebugCarEvent())
        channel->OnEventRaised.Remove(this, &AutoPilot::OnDebugCar);
}

void AutoPilot::FixedUpdate() {
    // The life handle reads null once the spline is gone; dropping the raw pointer here keeps the
    // scan from following a dangling one.
    if (targetSpline && !targetSplineLife_) targetSpline = nullptr;
    if (DebugSettings.earlyReturn || !car || !Game::TrackSetup::Published() || !targetSpline) return;
    SteeringStep(Engine::Time::fixedDeltaTime());
    SpendBoostLikeAPlayer();
}

// Serves cars without a botBehaviour that are still racing. The boost waits until at least one
// level is charged, the drift factor is practically zero and the car is on the ground. It relies
// on FixedUpdate having checked `car`.
void AutoPilot::SpendBoostLikeAPlayer() {
    if (car->botBehaviour || !car->raceProgress || car->raceProgress->hasFinished()) return;
    DriftBoost* boost = car->driftBoost;
    if (boost && boost->currentBoostLevel >= 1 && !boost->isBoostingManually &&
        std::fabs(car->driftFactor) < 0.01f && car->isGrounded)
        boost->StartBoost();
}

void AutoPilot::SteeringStep(float dt) {
    // Written as a negation so that NaN is rejected too; dt is a divisor further down.
    if (!(dt > 0.0f)) return;
    // Near the fork of the joker lane it must take, the car holds to its guide: it chases the guide
    // itself (the lane choice, the dodge and the push off cars beside it give way), its noise stays
    // as small as a dodging driver's, and a contact's freeze and shake wait until it has turned in.
    // A bot of low skill missed the lane steering on an aim thrown far off; one touched by the car
    // beside it lost the turn-in to three freezes of 0.3 s.
    const bool holdToGuide = isApproachingJokerLane();
    // 1. Paralysed after touching another car: only the push away from it.
    if (CollisionFudge && collisionParalysisCooldown > 0.0f && !holdToGuide) {
        // While the freeze lasts, the noise clock, the scan counter and the fudge cooldown stand
        // still. If the contact ends first, OnCollisionExit sets the direction to 0 and the rest
        // of the freeze passes zero steering.
        collisionParalysisCooldown -= dt;
        car->UpdateSteering(collisionParalysisDirection);
        return;
    }

    // 2-4. Skill sets how far the sampled road and the targets wander.
    float skill = Mathf::Clamp01((SkillLevel + 0.5f) / 1.5f);
    // The floor of 0.8 caps the uncertainty at 0.2. Otherwise SkillLevel 0.25 gives skill 0.5 and
    // as much uncertainty, and SkillLevel 1 or more gives none.
    if (aiPredictionData.isDodging || holdToGuide) skill = std::max(skill, 0.8f);
    const float uncertainty = 1.0f - skill;
    sensorFudgeTime = Mathf::PingPong(sensorFudgeTime + dt * SensorFudgeTimeScale, kNoiseClockLength);
    const float offsetNoise = AI::PerlinNoise(PredictionOffsetSpeed * sensorFudgeTime, 0.0f);
    // The noise is spread over -1..1 first, so the offset can fall on either side: uncertainty 0.5
    // and noise 0.75 give a quarter of PredictionOffsetLength. The scan adds it to both of its
    // times, which keeps them PredictionTime apart.
    predictionOffset = uncertainty * (2.0f * Mathf::Clamp01(offsetNoise) - 1.0f) * PredictionOffsetLength;

    // 5. The costly scan runs every few steps, staggered by car.
    const int interval = std::max(1, DebugSettings.numFramesBetweenWorldScans);
    // The second modulo keeps the slot in range for a negative index: with interval 4, carIndex 5
    // gives slot 1 and carIndex -1 gives slot 3.
    const int slot = ((carIndex % interval) + interval) % interval;
    const bool scan = physicsFrameCount % interval == slot;
    if (DebugSettings.enableLogging)
        Log::Verbose("#{0} - carIndex: {1}, numFramesBetweenWorldScans: {2}, offset: {3}, scan: {4}",
                     physicsFrameCount, carIndex, interval, slot, scan);
    // Steps without a scan reuse the last samples, while the car's own pose below is read afresh.
    if (scan) {
        if (AiWorldSensor* sensor = worldSensor())
            sensor->ScanWorld(aiPredictionData, car, targetSpline, predictionOffset,
                              predictionOffset + PredictionTime);
    }
    // Wrapping by hand avoids signed overflow; a negative count would also give remainders that
    // miss the slot.
    physicsFrameCount = physicsFrameCount == INT_MAX ? 0 : physicsFrameCount + 1;

    // 6-7. Road frames now and ahead; the heading hint turns the aim once the car is fast.
    const AI::AIPredictionData& pd = aiPredictionData;
    const Vector3 currentForward = pd.currentPoint.orientation * Vector3::forward();
    const Vector3 currentRight = pd.currentPoint.orientation * Vector3::right();
    const Vector3 currentUp = pd.currentPoint.orientation * Vector3::up();
    const Vector3 futureForward = pd.futurePoint.orientation * Vector3::forward();
    const Vector3 futureUp = pd.futurePoint.orientation * Vector3::up();
    // No hint up to a velocityFactor of 0.2, half of it at 0.4 and all of it from 0.6.
    const float hint = pd.futurePoint.heading * Mathf::Clamp01((car->velocityFactor - 0.2f) / 0.4f);
    const Vector3 aimForward = Quaternion::AngleAxis(hint, futureUp) * futureForward;

    // 8. Where the car will be.
    UpdatePrediction(pd, kPredictionSteps, PredictionTime);

    // 9-10. Fudged targets and aims.
    float fudge = uncertainty;
    float fudgeDistance = SensorFudgeDistance;
    if (CollisionFudge && collisionFudgeCooldown > 0.0f && !holdToGuide) {
        // Fades the disturbance from full down to the driver's own uncertainty: with a fudge time
        // of 2 s and 1 s left it is 0.5, unless the uncertainty is larger. The test above it
        // prevents a division by zero.
        if (CollisionSensorFudgeTime > 0.0f)
            fudge = std::max(Mathf::Clamp01(collisionFudgeCooldown / CollisionSensorFudgeTime), uncertainty);
        fudgeDistance = CollisionSensorFudgeDistance;
        collisionFudgeCooldown -= dt;
    }
    const float a = Mathf::Clamp01(AI::PerlinNoise(sensorFudgeTime, 0.0f));
    // Reading the noise one clock length further on gives the target ahead a value of its own, so
    // the two targets do not wander in step.
    const float b = Mathf::Clamp01(AI::PerlinNoise(sensorFudgeTime + kNoiseClockLength, 0.0f));
    // The noise picks the direction and the fudge the distance: a = 0.5 throws the target straight
    // ahead, a = 0.625 turns that by 90 degrees.
    const Vector3 currentTarget =
        pd.currentPoint.position +
        (Quaternion::AngleAxis(720.0f * a - 360.0f, currentUp) * currentForward) * (fudge * fudgeDistance);
    // The aim turns by at most 90 degrees times the fudge; a = 0.75 with fudge 0.2 gives 9
    // degrees.
    const Vector3 currentAim =
        Quaternion::AngleAxis(fudge * (180.0f * a - 90.0f), currentUp) * currentForward;
    const Vector3 futureTarget =
        (holdToGuide ? pd.futurePoint.position : pd.chasePosition) +
        (Quaternion::AngleAxis(720.0f * b - 360.0f, futureUp) * aimForward) * (fudge * fudgeDistance);
    const Vector3 futureAim = Quaternion::AngleAxis(fudge * (180.0f * b - 90.0f), futureUp) * aimForward;

    // 11-13. Errors now and ahead, blended.
    const Vector3 carPosition = car->transform()->position();
    const Vector3 carForward = car->transform()->forward();
    // The error now compares the real pose with the current road frame, the error ahead the
    // predicted pose with the future one. The two must not be mixed.
    const float headingNow = HeadingError(carForward, currentAim, currentUp);
    const float headingAhead = HeadingError(predictedForward, futureAim, futureUp);
    const Vector3 toTarget = currentTarget - carPosition;
    const float lateralNow = LateralError(toTarget, currentRight);
    const float lateralAhead = LateralError(futureTarget - predictedPosition, predictedRight);
    const float heading =
        (1.0f - HeadingPredictionWeight) * headingNow + HeadingPredictionWeight * headingAhead;
    const float lateral =
        (1.0f - LateralPredictionWeight) * lateralNow + LateralPredictionWeight * lateralAhead;
    const float headingTerm = HeadingMultiplier * heading;
    const float lateralTerm = LateralMultiplier * lateral;

    // 14. A target drifting away fast gives the lateral term more weight.
    const float distance = toTarget.magnitude();
    // How fast the distance to the target grows, in metres per second. From 2.00 m to 2.06 m in
    // 0.02 s is 3, which adds about 0.28 to the lateral weight below; anything up to 0.5 adds
    // nothing and 5 or more adds the full 0.5.
    lateralErrorDelta = (distance - std::fabs(prevLateralError)) / dt;
    prevLateralError = Vector3::Dot(currentRight, toTarget) < 0.0f ? -distance : distance;
    // In the air the fixed lateral share drops out, so heading leads and only a growing distance
    // brings the lateral term back.
    const float base = car->isGrounded ? HeadingLateralSteeringWeight : 0.0f;
    const float w = Mathf::Clamp01(base + 0.5f * Mathf::Clamp01((lateralErrorDelta - 0.5f) / 4.5f));

    // 15-16. Through the regulator to the car.
    const float output = steeringPid.Regulate(headingTerm * (1.0f - w) + lateralTerm * w, dt);
    // The push from a touching car is added after the regulator, so it acts at once; the clamp
    // keeps the sum in the range -1 to 1.
    car->UpdateSteering(
        Mathf::Clamp(output + (holdToGuide ? 0.0f : collisionParalysisDirection), -1.0f, 1.0f));
}

void AutoPilot::OnCollisionEnter(const Engine::Collision& collision) {
    const int layer = LayerOf(collision);
    const bool chassis = layer >= 0 && layer == Engine::Layers::NameToLayer("Chassis");
    // Set for any chassis contact, though SteeringStep acts on it only with CollisionFudge on. On
    // a first touch the contact timer is still 0, so the push starts at zero and builds up in
    // OnCollisionStay.
    if (chassis) collisionParalysisCooldown = CollisionParalysis;
    ContactUpdate(collision);
    if (CollisionFudge && layer >= 0 &&
        (chassis || layer == Engine::Layers::NameToLayer("Barriers") ||
         layer == Engine::Layers::NameToLayer("StaticProps")))
        collisionFudgeCooldown = CollisionSensorFudgeTime;
}

void AutoPilot::OnCollisionStay(const Engine::Collision& collision) {
    collisionParalysisTimer += Engine::Time::fixedDeltaTime();
    ContactUpdate(collision);
}

// The end of any contact clears the push and its timer, so a later touch has to build up again.
void AutoPilot::OnCollisionExit(const Engine::Collision&) {
    collisionParalysisDirection = 0.0f;
    collisionParalysisTimer = 0.0f;
}

void AutoPilot::ContactUpdate(const Engine::Collision& collision) {
    const int layer = LayerOf(collision);
    // The empty test has to come before front() is used below.
    if (layer < 0 || layer != Engine::Layers::NameToLayer("Chassis") || collision.contacts.empty() || !car)
        return;
    // Weak drivers shy away from a car that keeps touching them.
    const Engine::Transform* t = car->transform();
    const float side = Vector3::Dot(collision.contacts.front().point - t->position(), t->right());
    // Skill 0.3 or less gives the full push, 1.15 half and 2 none; contact time scales it up over
    // the first half second. Skill 1.15 after 0.25 s therefore gives 0.25.
    const float k =
        Mathf::Clamp01((2.0f - SkillLevel) / 1.7f) * Mathf::Clamp01(2.0f * collisionParalysisTimer);
    // A contact on the right gives a negative value and one on the left a positive value, which
    // steers away from the other car.
    collisionParalysisDirection = side > 0.0f ? -k : k;
}

void AutoPilot::OnTrackSetupChanged() {
    ResetTargetOffset();
}

void AutoPilot::OnRepositionCar(Game::CarController* repositioned, Engine::Vector3, Engine::Quaternion,
                                float) {
    // The channel reports every repositioned car, so only the autopilot of the one that moved
    // resets.
    if (repositioned == car) ResetAutoPilot();
}

void AutoPilot::OnRaceStarted() {
    ResetAutoPilot();
}

void AutoPilot::OnDebugCar(Game::CarController* target) {
    // Where 5 s exceeds CollisionSensorFudgeTime, the clamp in SteeringStep holds the disturbance
    // at full until the remaining time falls below that value.
    if (target == car) collisionFudgeCooldown = 5.0f;
}

}  // namespace Pellucor::Quarnvane
