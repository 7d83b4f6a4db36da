/*
 * Projects the car onto its section's spline once per physics step, turns its offset from the road
 * into a reset zone, and runs a countdown that a valid place refills. When the countdown drops
 * below zero, the last valid spline parameter, moved clear of the no-spawn volumes, becomes the
 * pose raised on the reposition channel. The shared state is lastTF, which has meaning on one
 * particular spline, together with previousAssistSpline and resetTimer. Event handlers switch
 * raceStarted, so the race-started event has to arrive before the countdown runs; placing the car,
 * finishing or disabling the component stops it again.
 */
#include "race/ai/CarAssist.h"

#include <algorithm>
#include <cmath>

#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "core/variables/BoolVariable.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "hub/assets/Events/Analytics.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "profile/TrackInfoVariable.h"
#include "race/car/CarController.h"
#include "race/car/CarSet.h"
#include "race/events/CarFinishedEventChannel.h"
#include "race/events/PositionCarEventChannel.h"
#include "race/events/RepositionCarEventChannel.h"
#include "race/flow/RaceProgress.h"
#include "race/graph/TrackSection.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"
#include "services/SendAnalyticsEventChannel.h"

namespace Pellucor::Quarnvane {

using Engine::Mathf;
using Engine::Quaternion;
using Engine::Vector3;
using ResetZone = SplineResetZone::Zone;

CarAssist::DebugSettingsData CarAssist::DebugSettings;

namespace {

// False both when the track variable does not exist and when it exists but holds no track.
bool TrackIsLoaded() {
    const TrackInfoVariable* current = DVAssets::CurrentTrack();
    return current && current->value;
}

// Milder zones first: a car allowed on any road it may be on is allowed.
int Severity(ResetZone zone) {
    // The numbers serve only for comparison. LIMITED_Y ranks above LIMITED because it uses up the
    // reset countdown twice as fast.
    switch (zone) {
        case ResetZone::ALLOWED:
            return 0;
        case ResetZone::LIMITED:
            return 1;
        case ResetZone::LIMITED_Y:
            return 2;
        case ResetZone::INSTANT:
            return 3;
    }
    // Reached only by a value outside the enumeration, which then counts as the severest zone and
    // so cannot ease another one.
    return 3;
}

// Judges a position against a road other than the one being followed. It works on locals, so
// currentTF, assistData and orientation keep describing the car's own section.
ResetZone ZoneOnSpline(const AiSpline& spline, Vector3 position) {
    const AiSplineOps::Place place = AiSplineOps::Locate(spline, AiSplineOps::NearestTF(spline, position));
    const TrackAssistData data = AiSplineOps::AssistData(spline, place);
    // The world offset is turned into the road's own frame, so that x runs across the road and y
    // along its up direction even where the road bends or banks. The zone's limits are measured in
    // that frame.
    const Vector3 offset = Quaternion::Inverse(AiSplineOps::Orientation(spline, place)) *
                           (position - AiSplineOps::Point(spline, place));
    return data.splineResetZone.Evaluate(offset.x, offset.y, data.TrackWidth);
}

// A no-spawn volume holds the point: inside its box, and inside its shape where the shape can tell.
bool Contains(const Engine::Collider& zone, Vector3 p) {
    // The box is the cheap test and rejects most points. For a point inside the shape,
    // ClosestPoint gives the point itself; the squared tolerance of 1e-6 allows a gap of one
    // millimetre for rounding.
    if (!zone.bounds().Contains(p)) return false;
    return (zone.ClosestPoint(p) - p).sqrMagnitude() < 1e-6f;
}

// Without a published setup no point counts as blocked, so the respawn search ends at once and
// keeps its place. Null entries in the list are skipped.
bool InsideAnyNoSpawnZone(const Game::TrackSetup* setup, Vector3 p) {
    if (!setup) return false;
    for (const Engine::Collider* zone : setup->NoSpawnZones)
        if (zone && Contains(*zone, p)) return true;
    return false;
}

}  // namespace

ResetZone CarAssist::ZoneBeyondSectionEnd(const AiSpline& spline, float tf, Vector3 position,
                                          ResetZone zone) const {
    // A section's road ends where its follow-ups begin, but the car moves on only at a follow-up's
    // entry trigger, which stands well past a fork. Until then a car past the end is judged against
    // the follow-up roads too: against the end alone, a car on a road that bends away from the other
    // branch left the allowed zone before it reached the trigger.
    if (zone == ResetZone::ALLOWED || AiSplineOps::IsClosed(spline)) return zone;
    // On an open road 200 m long, a car at 199.4 m keeps its zone unchanged, while one at 199.5 m
    // or later is compared with the follow-up roads.
    if (spline.spline.ConvertParameterToDistance(tf, false) < AiSplineOps::Length(spline) - kSectionEndMargin)
        return zone;
    const TrackSection* section = car && car->raceProgress ? car->raceProgress->currentSection : nullptr;
    if (!section) return zone;
    for (const TrackSection* next : section->FollowUps) {
        if (!next || !next->TrackSpline) continue;
        const ResetZone other = ZoneOnSpline(*next->TrackSpline, position);
        // The zone can only get milder here. INSTANT (3) on the own road and LIMITED (1) on a
        // follow-up gives LIMITED; a follow-up where the car is worse off changes nothing.
        if (Severity(other) < Severity(zone)) zone = other;
    }
    return zone;
}

AiSpline* CarAssist::currentAssistSpline() const {
    return car && car->raceProgress ? car->raceProgress->currentSectionSpline() : nullptr;
}

RuntimeCarPhysicsSettings* CarAssist::runtimeCarPhysicsSettings() const {
    return car ? car->runtimeCarPhysicsSettings : nullptr;
}

void CarAssist::Awake() {
    car = GetComponent<Game::CarController>();
}

// The flag keeps a second call from adding the handlers twice. OnDisable has to remove the same
// four, so a handler added here needs its counterpart there.
void CarAssist::OnEnable() {
    if (!subscribed_) {
        subscribed_ = true;
        if (PositionCarEventChannel* channel = DVAssets::PositionCarChannel())
            channel->OnEventRaised.Add(this, &CarAssist::OnPositionCar);
        if (VoidEventChannel* channel = DVAssets::RaceStartedChannel())
            channel->OnEventRaised.Add(this, &CarAssist::OnRaceStarted);
        if (CarFinishedEventChannel* channel = DVAssets::CarFinishedChannel())
            channel->OnEventRaised.Add(this, &CarAssist::OnCarFinished);
        if (BoolVariable* variable = DVAssets::DisableSections())
            variable->OnValueChanged.Add(this, &CarAssist::OnDisableSectionsChanged);
    }
    // The variable reports changes only, so its present value is read once by hand; otherwise a
    // value set before this component was enabled would go unnoticed.
    OnDisableSectionsChanged();
}

void CarAssist::OnDisable() {
    if (subscribed_) {
        subscribed_ = false;
        if (PositionCarEventChannel* channel = DVAssets::PositionCarChannel())
            channel->OnEventRaised.Remove(this, &CarAssist::OnPositionCar);
        if (VoidEventChannel* channel = DVAssets::RaceStartedChannel())
            channel->OnEventRaised.Remove(this, &CarAssist::OnRaceStarted);
        if (CarFinishedEventChannel* channel = DVAssets::CarFinishedChannel())
            channel->OnEventRaised.Remove(this, &CarAssist::OnCarFinished);
        if (BoolVariable* variable = DVAssets::DisableSections())
            variable->OnValueChanged.Remove(this, &CarAssist::OnDisableSectionsChanged);
    }
    // A component switched on again stays idle as to respawns until the next race-started event.
    raceStarted = false;
    // The warning is one variable shared by all cars. Without this condition, disabling a bot's
    // component would clear the warning the player's car has raised.
    if (useWrongWayWarning) SetWrongWayWarning(false);
}

// Seeds the state the countdown depends on: a full timer and the car's present place as the last
// valid one. With previousAssistSpline set too, the first step measures its jump along the same
// road. A car in no section keeps its old parameters.
void CarAssist::OnRaceStarted() {
    resetTimer = RESET_TIME;
    AiSpline* spline = currentAssistSpline();
    previousAssistSpline = spline;
    if (spline && car) currentTF = lastTF = AiSplineOps::NearestTF(*spline, car->transform()->position());
    raceStarted = true;
}

void CarAssist::FixedUpdate() {
    PhysicsStep(Engine::Time::fixedDeltaTime());
}

void CarAssist::PhysicsStep(float dt) {
    if (DebugSettings.earlyReturn || !car) return;

    // With no usable sections a respawn can only go back to the grid.
    if (sectionsDisabled && raceStarted && resetTimer < 0.0f) {
        // Refilled before the checks below, so a missing start position gives one warning per
        // request and not one per physics step.
        resetTimer = RESET_TIME;
        const Game::TrackSetup* setup = Game::TrackSetup::Published();
        const int count = setup ? static_cast<int>(setup->StartPositions.size()) : 0;
        if (count == 0) {
            Log::Warning("CarAssist: no start position to put " + car->gameObject()->name + " back on");
            return;
        }
        const CarSet* cars = DVAssets::CarSet();
        // A car that is not in the set is treated as index 0, and more cars than start positions
        // wrap round: index 9 with 8 positions uses position 1.
        const int index = std::max(0, cars ? cars->IndexOf(car) : 0) % count;
        const Engine::Transform* slot = setup->StartPositions[static_cast<size_t>(index)];
        if (!slot) return;
        if (RepositionCarEventChannel* channel = DVAssets::RepositionCarEventChannel())
            channel->RaiseEvent(car, slot->position(), slot->rotation(), 1.0f);
        SendResetCarPositionEvent();
        return;
    }

    // For a car with the warning this leaves the whole step, so neither its track parameter nor
    // the track assist is updated until the race has started and a track is loaded.
    if (useWrongWayWarning && (!raceStarted || !TrackIsLoaded())) {
        SetWrongWayWarning(false);
        return;
    }

    AiSpline* spline = currentAssistSpline();
    const Vector3 carPosition = car->transform()->position();
    // With the nearest-point search switched off, currentTF and currentTrackPosition keep their
    // last values and the rest of the step works with those.
    const bool nearest = spline && !DebugSettings.disableGetNearestPoint;
    if (nearest) currentTF = AiSplineOps::NearestTF(*spline, carPosition);
    // Located once for the position, road data and orientation read at the car's parameter.
    const AiSplineOps::Place place = spline ? AiSplineOps::Locate(*spline, currentTF) : AiSplineOps::Place{};
    if (nearest) currentTrackPosition = AiSplineOps::Point(*spline, place);
    if (spline && !DebugSettings.disableGetInterpolatedMetadata)
        assistData = AiSplineOps::AssistData(*spline, place);

    // Only while the race runs for the car: a finished car stands on its podium spot, not off the road.
    if (HasMode(AssistMode::AutoReset) && raceStarted && car->raceProgress &&
        car->raceProgress->raceTime > 0.0f && spline) {
        // The countdown runs in every step that gets here, and only a valid place further down
        // refills it. A car that is flipped or too slow skips that part, so it is respawned after
        // about three seconds without a test of its own.
        resetTimer -= dt;
        if (resetTimer < 0.0f) {
            Respawn(*spline);
        } else if (!car->isFlipped && car->isGoingFasterThanRespawnTimer) {
            const AiSpline* previous = previousAssistSpline.get();
            float jump = 0.0f;
            if (!DebugSettings.disableDistanceCheck) {
                // Parameters can be compared only on the same spline. After a change of section
                // lastTF still belongs to the previous one, so the jump is then the straight
                // distance between the two road points.
                if (previous == spline) {
                    jump = std::fabs(AiSplineOps::DistanceAtTF(*spline, lastTF) -
                                     AiSplineOps::DistanceAtTF(*spline, currentTF));
                    const float length = AiSplineOps::Length(*spline);
                    // On a closed road the shorter way round counts. Going from 990 m to 10 m on a
                    // 1000 m lap gives 980 at first, then 20, so crossing the seam is not taken
                    // for a cut.
                    if (AiSplineOps::IsClosed(*spline) && jump > length * 0.5f) jump = length - jump;
                } else {
                    const Vector3 before = previous ? AiSplineOps::Point(*previous, lastTF) : carPosition;
                    jump = (before - AiSplineOps::Point(*spline, currentTF)).magnitude();
                }
            }
            if (!DebugSettings.disableGetOrientation) orientation = AiSplineOps::Orientation(*spline, place);
            const Vector3 offset = Quaternion::Inverse(orientation) * (carPosition - currentTrackPosition);
            const ResetZone zone = ZoneBeyondSectionEnd(
                *spline, currentTF, carPosition,
                assistData.splineResetZone.Evaluate(offset.x, offset.y, assistData.TrackWidth));
            switch (zone) {
                case ResetZone::ALLOWED:
                    // A car back on the road after a long cut gets neither a new valid place nor
                    // more time. With the last place at 200 m and the car at 350 m the jump is
                    // 150, so the countdown goes on and returns it to the earlier place.
                    if (jump < kMaxValidJump) {
                        lastTF = currentTF;
                        resetTimer = RESET_TIME;
                    }
                    break;
                // Nothing is refilled, so the car has what is left of the countdown to get back.
                case ResetZone::LIMITED:
                    break;
                case ResetZone::INSTANT:
                    // Respawn reads lastTF on the current spline. A parameter left over from the
                    // previous one would point at an unrelated place there, so the car's present
                    // place is taken.
                    if (previous != spline) lastTF = currentTF;
                    // Zero does not respawn yet; the next step's subtraction takes it below zero.
                    resetTimer = 0.0f;
                    break;
                case ResetZone::LIMITED_Y:
                    resetTimer -= dt;  // below the road the wait runs twice as fast
                    break;
            }
            // Has to come after the jump is measured, which needs the old spline.
            previousAssistSpline = spline;
            // Runs after the switch because it may set the countdown to zero, which a refill for
            // an allowed zone would otherwise undo.
            if (!DebugSettings.disableTutorialResetCheck) TutorialResetCheck(currentTF);
        }
    }

    if (HasMode(AssistMode::TrackAssist) && car->isGrounded && spline && !DebugSettings.disableTrackAssist) {
        const RuntimeCarPhysicsSettings* settings = runtimeCarPhysicsSettings();
        if (settings && car->rigidbody) {
            // The pull starts at a share of the half width and reaches full strength at the edge.
            // On a 10 m road with a limit of 0.6 it starts 3 m from the centre line, and a car 4 m
            // out gets (4 - 3) / (5 - 3), half the force. A limit equal to the half width would
            // divide by zero and gives no force.
            const float half = assistData.TrackWidth * 0.5f;
            const float limit = half * settings->TrackAssistLimit;
            const Vector3 toRoad = currentTrackPosition - carPosition;
            const float m = toRoad.magnitude();
            const float strength = limit == half ? 0.0f : Mathf::Clamp01((m - limit) / (half - limit));
            // On the centre line itself the direction has no length to divide by.
            if (m > 0.00001f)
                car->rigidbody->AddForce(toRoad / m * (settings->TrackAssistForce * strength),
                                         Engine::ForceMode::Force);
        }
    }
}

// Works on lastTF in place and leaves it alone if it is already clear. The caller passes the
// starting parameter as validTF, the point from which the backward search begins and the fallback
// when nothing is found.
void CarAssist::LeaveNoSpawnZones(const AiSpline& spline, float validTF) {
    const Game::TrackSetup* setup = Game::TrackSetup::Published();
    // Forward in steps. An open spline (a section of the lap) is not wrapped round: past its end
    // the search goes back from the valid place instead. Wrapped, a car stuck where the joker lane
    // forks off was put back at the start of the section, most of a lap behind.
    const bool open = !AiSplineOps::IsClosed(spline);
    const float length = AiSplineOps::Length(spline);
    float step = kNoSpawnStep;
    for (int moves = 0; InsideAnyNoSpawnZone(setup, AiSplineOps::Point(spline, lastTF)); ++moves) {
        float distance = spline.spline.ConvertParameterToDistance(lastTF, false) + step;
        // The step turns negative once and stays so. On an open road of 95 m with the valid place
        // at 60 m, the tries are 70, 80 and 90, then 50, 40 and on down to 0.
        if (open && distance >= length && step > 0.0f) {
            step = -kNoSpawnStep;
            distance = spline.spline.ConvertParameterToDistance(validTF, false) + step;
        }
        // One counter bounds both directions together, so the loop ends even if volumes cover the
        // whole road. The fallback accepts a place that is still inside a volume.
        if (moves == kMaxNoSpawnSteps || (open && distance < 0.0f)) {
            Log::Warning("CarAssist: no place outside the no-spawn zones within " +
                         std::to_string(static_cast<int>(kMaxNoSpawnSteps * kNoSpawnStep)) + " m; putting " +
                         car->gameObject()->name + " back at its last valid place");
            lastTF = validTF;
            return;
        }
        lastTF = AiSplineOps::TFAtDistance(spline, distance);
    }
}

void CarAssist::Respawn(const AiSpline& spline) {
    const float oldLastTF = lastTF;
    // With the search switched off the previous pose is used again, but the first respawn has to
    // compute one, since there is none to reuse yet.
    if (!(DebugSettings.disableSearch && hasRespawnPlace_)) {
        LeaveNoSpawnZones(spline, oldLastTF);
        position = AiSplineOps::Point(spline, lastTF);
        rotation = Quaternion::LookRotation(AiSplineOps::Forward(spline, lastTF), Vector3::up());
        // One metre up, and spread over +-4 m across the road so cars respawned together do not meet.
        position += rotation * Vector3::up();
        position += rotation * Vector3::right() * (4.0f * static_cast<float>(std::sin(Engine::Time::time())));
        hasRespawnPlace_ = true;
    }
    if (!sectionsDisabled) {
        if (RepositionCarEventChannel* channel = DVAssets::RepositionCarEventChannel())
            channel->RaiseEvent(car, position, rotation, lastTF - oldLastTF);
        SendResetCarPositionEvent();
    }
    // The next step must not see the old place or a countdown still below zero, which would
    // respawn the car again straight away.
    currentTF = lastTF;
    resetTimer = RESET_TIME;
}

void CarAssist::TutorialResetCheck(float tf) {
    if (!useWrongWayWarning || !car) return;
    if (!TrackIsLoaded() || sectionsDisabled) {
        SetWrongWayWarning(false);
        return;
    }
    const AiSpline* spline = currentAssistSpline();
    if (!spline) return;
    // Both directions are unit vectors, so this is the cosine of the angle between them: 1 along
    // the road, 0 across it, -1 against it.
    const float d = Vector3::Dot(AiSplineOps::Forward(*spline, tf), car->transform()->forward());
    // Raised beyond about 41 degrees off the road; once it has held a quarter second it clears only
    // within about 73 degrees.
    wrongWay = wrongWay && wrongWayTimer > 0.25f ? d < 0.3f : d < 0.75f;
    // Time adds up by one physics step per call, so this is meant to be called once per step. A
    // single step without the warning sets it back to zero, which makes the limits on it count
    // unbroken time.
    if (wrongWay)
        wrongWayTimer += Engine::Time::fixedDeltaTime();
    else
        wrongWayTimer = 0.0f;
    SetWrongWayWarning(wrongWay);
    const Game::TrackSetup* setup = Game::TrackSetup::Published();
    // In the tutorial, ten unbroken seconds the wrong way end the countdown, and the next physics
    // step puts the car back on the road.
    if (setup && setup->gameMode == GameMode::Tutorial && wrongWayTimer >= 10.0f) resetTimer = 0.0f;
}

// Called from both respawn paths; bots, other players' cars and anything before the start are left
// out of the count.
void CarAssist::SendResetCarPositionEvent() {
    if (!car || !car->profile.isLocalPlayer || !raceStarted) return;
    if (SendAnalyticsEventChannel* channel = DVAssets::SendAnalyticsEventChannel())
        channel->RaiseEvent(Analytics::Analytics::Event::reset_car_position,
                            std::span<const Analytics::AnalyticsParameter>());
}

// The channel carries the placing of all cars, hence the comparison. A car just placed stays out
// of the countdown until the race-started event seeds its state afresh.
void CarAssist::OnPositionCar(Game::CarController* placed, Vector3, Quaternion) {
    if (placed != car) return;
    wrongWayTimer = 0.0f;
    raceStarted = false;
}

void CarAssist::OnCarFinished(Game::CarController* finished, RaceProgress*) {
    if (finished == car) raceStarted = false;
}

// Serves both as the change handler and as the first read in OnEnable. A missing variable means
// that sections are in use.
void CarAssist::OnDisableSectionsChanged() {
    const BoolVariable* variable = DVAssets::DisableSections();
    sectionsDisabled = variable && variable->value;
}

// Writes the shared variable without asking whose car it is, so callers check useWrongWayWarning
// first.
void CarAssist::SetWrongWayWarning(bool value) {
    if (BoolVariable* variable = DVAssets::WrongWayWarning()) variable->SetValue(value);
}

}  // namespace Pellucor::Quarnvane
