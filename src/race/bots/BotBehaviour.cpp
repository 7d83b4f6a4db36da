/*
 * Runs a bot car along two paths: race events choose the spline its autopilot follows, and the
 * fixed step scales its physics, works out the next rubber-band modifier and considers a boost.
 * Awake has to find the components and OnEnable join the channels first, and scaling waits until a
 * track trigger has revealed the local player's car. The modifier in origBotSettings carries over
 * between steps: one step computes it, the next applies it to the car. UpdateRubberBand gathers
 * input for the static band formulas and keeps the previous modifier when something it needs is
 * absent.
 */
#include "race/bots/BotBehaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Race.h"
#include "hub/assets/Variables.h"
#include "online/RemoteBotSettings.h"
#include "profile/RaceScoreboard.h"
#include "profile/TrackInfoVariable.h"
#include "profile/definitions/CarPhysicsSettings.h"
#include "profile/definitions/TrackInfo.h"
#include "race/ai/AiWorldSensor.h"
#include "race/ai/AutoPilot.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"
#include "race/events/TrackTriggerEventChannel.h"
#include "race/flow/RaceManager.h"
#include "race/flow/RaceProgress.h"
#include "race/graph/TrackGuide.h"
#include "race/graph/TrackNavigation.h"
#include "race/graph/TrackSection.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"
#include "remoteconfig/RemoteConfig.h"

namespace Pellucor::Quarnvane::Race {

namespace {

using Attributes = BotBehaviour::BotBehaviorSettings::PhysicsSkillAttributes;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Clamp that tolerates a lower bound above the upper one (the lower bound wins).
float ClampLoose(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

// Copies just the values the band formula reads, so TargetPlacementModifier works on plain numbers
// and needs no live cars.
BotBehaviour::ProgressSample Sample(const RaceProgress& progress) {
    BotBehaviour::ProgressSample s;
    s.distanceRaced = progress.distanceRaced;
    s.totalRaceLength = progress.totalRaceLength;
    s.remainingDistance = progress.remainingDistance;
    s.averageDistanceRaced = progress.averageDistanceRaced;
    s.raceTime = progress.raceTime;
    s.penaltyTime = progress.penaltyTime;
    s.racePosition = progress.racePosition;
    return s;
}

// Null while no track setup is published; both event handlers check for that and then leave the
// current guide alone.
TrackNavigation* CurrentNavigation() {
    Game::TrackSetup* setup = Game::TrackSetup::Published();
    return setup ? setup->Navigation : nullptr;
}

// The guide spline the autopilot follows, as the world sensor measures along it.
const AiSpline* TargetSpline(const AutoPilot* autoPilot) {
    return autoPilot ? autoPilot->targetSpline : nullptr;
}

}  // namespace

// ---- physics attributes ----

void Attributes::CopyFromPhysics(const CarPhysicsSettings& settings) {
    // The base has to be taken from unscaled settings. Copying from a car whose settings
    // ApplyToPhysics has already written would turn that skill scaling into part of the base, and
    // later steps would scale it again.
    topSpeed = settings.TopSpeed.current;
    acceleration = settings.Acceleration.current;
    turnSpeed = settings.TurnSpeed.current;
    traction = settings.Traction.current;
    respawnPenalty = settings.RespawnPenaltyTime.current;
    landingRecoverySpeed = settings.SuspensionLandingTorqueReductionSpeed.current;
    airTimeBoostBonus = settings.SuspensionAirTimeBoostBonus.current;
    botBoostAccumulationBonusMultiplier = settings.botBoostAccumulationBonusMultiplier;
    botBaseBoostAccumulation = settings.botBaseBoostAccumulation;
    offTrackPenaltyFactor = settings.offTrackPenaltyFactor;
    driftMaxSpeedFactor = settings.DriftMaxSpeedFactor;
}

// Mirrors CopyFromPhysics field for field. A value added to one and not the other would either
// never reach the car or overwrite its setting with an unfilled 0.
void Attributes::ApplyToPhysics(CarPhysicsSettings& settings) const {
    settings.TopSpeed.current = topSpeed;
    settings.Acceleration.current = acceleration;
    settings.TurnSpeed.current = turnSpeed;
    settings.Traction.current = traction;
    settings.RespawnPenaltyTime.current = respawnPenalty;
    settings.SuspensionLandingTorqueReductionSpeed.current = landingRecoverySpeed;
    settings.SuspensionAirTimeBoostBonus.current = airTimeBoostBonus;
    settings.botBoostAccumulationBonusMultiplier = botBoostAccumulationBonusMultiplier;
    settings.botBaseBoostAccumulation = botBaseBoostAccumulation;
    settings.offTrackPenaltyFactor = offTrackPenaltyFactor;
    settings.DriftMaxSpeedFactor = driftMaxSpeedFactor;
}

// The positions must match the indices used in ExtrapolateUnclamped. Weights start at 0, which
// means a factor of 1, so a table that is not available leaves its attributes at their base values
// whatever the skill.
std::array<float, Attributes::kCount> Attributes::CurrentWeights() {
    std::array<float, kCount> w{};
    if (const RemoteBotSettings* bots = DVAssets::RemoteBotSettings()) {
        const auto& a = bots->attributeInterpolationWeights;
        w[0] = a.topSpeedWeight;
        w[1] = a.accelerationWeight;
        w[2] = a.turnSpeedWeight;
        w[3] = a.tractionWeight;
    }
    // Fetched independently of the first table, so either group of weights can be in force without
    // the other.
    if (const RemoteFixedRaces* fixed = DVAssets::RemoteFixedRaces()) {
        const auto& f = fixed->settings.weights;
        w[4] = f.respawnPenaltyWeight;
        w[5] = f.landingRecoverySpeedWeight;
        w[6] = f.airTimeBoostBonusWeight;
        w[7] = f.botBoostAccumulationBonusMultiplierWeight;
        w[8] = f.botBaseBoostAccumulationWeight;
        w[9] = f.offTrackPenaltyFactor;
        w[10] = f.driftMaxSpeedFactor;
    }
    return w;
}

// Looks the weights up on each call, so a table that becomes available during a race counts from
// the next step.
void Attributes::ExtrapolateUnclamped(PhysicsSkillAttributes& target, float t) const {
    ExtrapolateUnclamped(target, t, CurrentWeights());
}

void Attributes::ExtrapolateUnclamped(PhysicsSkillAttributes& target, float t,
                                      const std::array<float, kCount>& weights) const {
    // With weight 0.5 and t 0.5 a base of 60 becomes 60 × 1.25 = 75. A negative weight lowers the
    // value as skill rises; at weight -2 and t 0.6 the factor would be -0.2, and the floor of 0.1
    // stops the value from vanishing or changing sign.
    auto scale = [t](float base, float weight) { return base * std::max(0.1f, 1.0f + weight * t); };
    target.topSpeed = scale(topSpeed, weights[0]);
    target.acceleration = scale(acceleration, weights[1]);
    target.turnSpeed = scale(turnSpeed, weights[2]);
    target.traction = scale(traction, weights[3]);
    target.respawnPenalty = scale(respawnPenalty, weights[4]);
    target.landingRecoverySpeed = scale(landingRecoverySpeed, weights[5]);
    target.airTimeBoostBonus = scale(airTimeBoostBonus, weights[6]);
    target.botBoostAccumulationBonusMultiplier = scale(botBoostAccumulationBonusMultiplier, weights[7]);
    target.botBaseBoostAccumulation = scale(botBaseBoostAccumulation, weights[8]);
    target.offTrackPenaltyFactor = scale(offTrackPenaltyFactor, weights[9]);
    target.driftMaxSpeedFactor = scale(driftMaxSpeedFactor, weights[10]);
}

// ---- rubber band ----

int BotBehaviour::ReferenceIndex(TargetPlacement target, int botPosition) {
    const int p = static_cast<int>(target);
    if (botPosition == p) return p == 4 ? p - 2 : p;
    return p - 1;
}

float BotBehaviour::TargetPlacementModifier(TargetPlacement target, const ProgressSample& bot,
                                            const ProgressSample& player, const ProgressSample* reference,
                                            const RemoteFixedRaces::Settings::RubberBanding& rb,
                                            float previous, float ownSkill) {
    // Returning the old modifier instead of 0 avoids a sudden change of pace when the reference
    // car drops out for a step.
    if (!reference || target == TargetPlacement::None) return previous;
    const int p = static_cast<int>(target);
    const int q = bot.racePosition;

    // How far into the race the player is, 0..1 at maxDistanceRacedT of the race.
    const float span = player.totalRaceLength * rb.maxDistanceRacedT;
    // Reaches 1 before the finish when maxDistanceRacedT is below 1. A span of zero would divide
    // by zero, so there the band is at full strength as soon as the player has covered some
    // distance.
    const float t =
        span > 0.0f ? Clamp01(player.distanceRaced / span) : (player.distanceRaced > 0.0f ? 1.0f : 0.0f);
    // The shift asks for a margin: a bot at or behind its target place aims beyond the reference
    // car, and one ahead of that place aims short of it. With t 0.5 and an offset of 20 it is 10
    // either way. Squaring t then delays the switch of target: with the player at 1000 and the
    // reference at 1100, the target is 1000 + 0.25 × 110 = 1027.5.
    const float lead = t * rb.distanceOffset * (q < p ? -1.0f : 1.0f);

    // Early on the bot aims at the player's distance, later at the reference car's shifted by lead.
    const float targetDistance = player.distanceRaced + std::min(t * t, 1.0f) * (reference->distanceRaced +
                                                                                 lead - player.distanceRaced);
    const float gap = targetDistance - bot.distanceRaced;

    // Penalty time counts as time driven, which lowers the estimated speed. Without elapsed time
    // or speed the finish counts as infinitely far off, so the end-of-race limit does not apply.
    const float elapsed = player.raceTime + player.penaltyTime;
    const float speed = elapsed > 0.0f ? player.averageDistanceRaced / elapsed : 0.0f;
    const float timeToFinish = elapsed > 0.0f && speed > 0.0f ? player.remainingDistance / speed
                                                              : std::numeric_limits<float>::infinity();

    float low = -rb.maxSkill;
    // A bot holding a target place ahead of the player is not slowed down, and close to the end
    // not below minEndSkill.
    const bool holdsLead = q == p && p < player.racePosition;
    if (holdsLead) low = timeToFinish < rb.raceEndTimeLimit ? rb.minEndSkill : 0.0f;

    // Beyond minDistance the size of the gap becomes a fraction of the range: with distances 10
    // and 50, a gap of 30 gives 20 / 40 = 0.5. The sign is restored afterwards, positive meaning
    // the bot must speed up. The fraction may exceed 1 here, as the clamp further down limits it.
    const float absGap = std::fabs(gap);
    const float range = rb.maxDistance - rb.minDistance;
    float x;
    // Within minDistance of its target the bot is left alone: the distance formula alone would turn
    // negative there and push the bot away from its target, so a bot meant to follow the player
    // settled ahead of it.
    if (absGap < rb.minDistance)
        x = 0.0f;
    else if (range != 0.0f)
        x = (absGap - rb.minDistance) / range;
    else
        x = absGap > rb.minDistance
                ? std::numeric_limits<float>::infinity()
                : (absGap < rb.minDistance ? -std::numeric_limits<float>::infinity() : 0.0f);
    if (gap < 0.0f) x = -x;
    // A bot ahead of its target place drops back even within minDistance of its target: left
    // alone there, a bot as fast as the car it should let by keeps the place to the line.
    if (q < p && range > 0.0f) x = std::min(x, -rb.minDistance / range);
    // Clamping comes before the multiplication because x can be infinite when the range is zero,
    // and 0 × infinity would be NaN. ClampLoose is needed since a configured minEndSkill may lie
    // above maxSkill, which std::clamp does not allow.
    float m = t * ClampLoose(x, low, rb.maxSkill);
    // The bot's own skill sets its pace early on; towards the end the band alone decides, so a
    // skill that makes the bot's car faster than the player's cannot hold a place the band gives
    // away. A bot holding a lead it is meant to have keeps its skill.
    if (!holdsLead) m -= t * std::max(ownSkill, 0.0f);
    return m;
}

float BotBehaviour::CatchUpModifier(float remainingDistanceDifference, float minDistance, float maxDistance,
                                    float previous) {
    const float d = std::fabs(remainingDistanceDifference);
    // Written as a negated comparison so that a NaN difference also keeps the previous value.
    if (!(d > minDistance)) return previous;
    // With distances 20 and 120, a difference of 70 gives 50 / 100 = 0.5. Equal distances give 0
    // instead of a division by zero.
    const float c =
        minDistance == maxDistance ? 0.0f : Clamp01((d - minDistance) / (maxDistance - minDistance));
    return remainingDistanceDifference >= 0.0f ? c : -c;
}

bool BotBehaviour::IsStraight(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2) {
    const float dx = p2.x - p0.x;
    const float dz = p2.z - p0.z;
    const float chord = std::sqrt(dx * dx + dz * dz);
    // Guards the two divisions below against samples that coincide in the horizontal plane.
    if (chord <= 0.0f) return false;
    // This cross product is the chord length times the middle point's distance from the chord, so
    // the first division yields that distance and the second its share of the chord. Ends 50 apart
    // with the middle 5 to the side give 250 / 50 / 50 = 0.1, which passes. Height is left out, so
    // a crest or dip alone does not count as a bend.
    const float offChord = std::fabs((p0.z - p1.z) * dx - (p0.x - p1.x) * dz);
    return offChord / chord / chord <= 0.2f;
}

float BotBehaviour::UpdateRubberBand(float previous) {
    const RaceProgress* own = car ? car->raceProgress : nullptr;
    const RaceProgress* player = localPlayerCar ? localPlayerCar->raceProgress : nullptr;
    if (!own || !player) return previous;

    const TargetPlacement target = origBotSettings.targetPlacement;
    // A target place takes precedence over catch-up: once one is set, each path in this block
    // returns, even when the scoreboard or tables are absent.
    if (target != TargetPlacement::None) {
        const RaceScoreboard* scoreboard = DVAssets::RaceScoreboard();
        const RemoteFixedRaces* fixed = DVAssets::RemoteFixedRaces();
        if (!scoreboard || !fixed) return previous;
        const int index = ReferenceIndex(target, own->racePosition);
        // The index can fall outside the list, for instance when a bot holds the last place of a
        // short field and no car is behind it.
        if (index < 0 || index >= static_cast<int>(scoreboard->raceProgresses.size())) return previous;
        const RaceProgress* referenceProgress = scoreboard->raceProgresses[static_cast<std::size_t>(index)];
        if (!referenceProgress) return previous;
        const ProgressSample reference = Sample(*referenceProgress);
        return TargetPlacementModifier(target, Sample(*own), Sample(*player), &reference,
                                       fixed->settings.rubberBanding, previous, origBotSettings.skillLevel);
    }

    // With no target place and catch-up switched off, the modifier simply keeps its value.
    if (Analytics::RemoteConfig::Difficulty::enableBotCatchup()) {
        const RemoteBotSettings* bots = DVAssets::RemoteBotSettings();
        if (!bots) return previous;
        const TrackInfoVariable* currentTrack = DVAssets::CurrentTrack();
        const TrackInfo* track = currentTrack ? currentTrack->value : nullptr;
        // Without a current track the New Zealand row is used. The zone's numeric value is the row
        // index, so the order of winRateSettings has to follow the enum.
        const Zone zone = track ? track->zone : Zone::NewZealand;
        const int row = static_cast<int>(zone);
        if (row < 0 || row >= static_cast<int>(bots->winRateSettings.size())) {
            // Logged once per bot rather than every physics step; the modifier stays.
            if (!loggedMissingZoneRow_)
                Log::Error("No bot settings for zone " + std::string(Engine::EnumName(zone)) +
                           "; the bot's catch-up stays off.");
            loggedMissingZoneRow_ = true;
            return previous;
        }
        const auto& prediction = bots->winRateSettings[static_cast<std::size_t>(row)].skillPredictionSettings;
        // The difference is the bot's remaining distance minus the player's: a bot with 500 left
        // against 400 gives +100, and a positive result raises its skill.
        return CatchUpModifier(own->remainingDistance - player->remainingDistance,
                               prediction.rubberBandingMinDistance, prediction.rubberBandingMaxDistance,
                               previous);
    }
    return previous;
}

// ---- boosting ----

bool BotBehaviour::IsStraightRoadAhead() {
    // The race manager's sensor is preferred, with the autopilot's own as the fallback. With
    // neither, the road counts as not straight, so no boost is fired.
    const AiWorldSensor* sensor = raceManager && raceManager->aiWorldSensor
                                      ? raceManager->aiWorldSensor.get()
                                      : (autoPilot ? autoPilot->worldSensor() : nullptr);
    if (!sensor || !car) return false;
    sensor->SamplePositionsAheadOfCar(straightCheckPoints, car, TargetSpline(autoPilot),
                                      kStraightCheckDistance);
    return IsStraight(straightCheckPoints[0], straightCheckPoints[1], straightCheckPoints[2]);
}

// A positive distance means the bot leads; exactly 0 counts as not leading. The style decides
// first and the road has the last word, so even Desperate holds its charge in a bend.
bool BotBehaviour::WantsToActivateBoost(BoostBehaviour boostBehaviour, float distanceToPlayer) {
    const int levels = driftBoost ? driftBoost->currentBoostLevel : 0;
    const bool ahead = distanceToPlayer > 0.0f;
    bool fires = true;
    // The two golden styles ignore their usual condition from level 4 on: a GoldenLeader in front
    // with 2 levels waits, but with 4 it may fire. GoldenFollower is the reverse and waits while
    // behind with fewer than 4.
    switch (boostBehaviour) {
        case BoostBehaviour::Desperate:
            fires = true;
            break;
        case BoostBehaviour::PlainAsMilk:
            fires = levels >= 2;
            break;
        case BoostBehaviour::SaveForLater:
            fires = !ahead;
            break;
        case BoostBehaviour::GoldenLeader:
            fires = !ahead || levels >= 4;
            break;
        case BoostBehaviour::GoldenFollower:
            fires = ahead || levels >= 4;
            break;
    }
    if (fires) return IsStraightRoadAhead();
    // Levels about to wear off are better spent.
    if (driftBoost && driftBoost->GetWearOffTimerPercentage() > kWearOffBoostThreshold)
        return IsStraightRoadAhead();
    return false;
}

void BotBehaviour::UpdateBoostDecision(float dt) {
    if (!driftBoost || !car) return;
    // These early returns come before the timer is advanced, so it pauses while there is no
    // charge, a manual boost is running or the drift factor is not near zero. It resumes from
    // where it stopped.
    if (driftBoost->currentBoostLevel < 1 || driftBoost->isBoostingManually) return;
    if (std::fabs(car->driftFactor) >= 0.01f) return;
    checkForBoostTimer += dt;
    if (checkForBoostTimer < kBoostDecisionInterval) return;
    // Reset even if the decision turns out negative, so a refused boost is reconsidered after
    // another full interval and not on the next step.
    checkForBoostTimer = 0.0f;

    const RaceProgress* own = car->raceProgress;
    // localPlayerCar is used without a check here; PhysicsStep returns before this call while it
    // is unknown.
    const RaceProgress* player = localPlayerCar->raceProgress;
    isAheadOfPlayer = own && player && own->racePosition < player->racePosition;

    const AiWorldSensor* sensor = raceManager && raceManager->aiWorldSensor
                                      ? raceManager->aiWorldSensor.get()
                                      : (autoPilot ? autoPilot->worldSensor() : nullptr);
    const float along =
        sensor ? sensor->GetSplineDistanceBetweenPoints(localPlayerCar->transform()->position(),
                                                        car->transform()->position(), TargetSpline(autoPilot))
               : 0.0f;
    // The sign comes from the race positions: a measured 30 stays 30 for a bot ahead in the order
    // and becomes -30 otherwise. Equal positions or absent progress count as not ahead.
    const float distanceToPlayer = isAheadOfPlayer ? along : -along;
    if (WantsToActivateBoost(origBotSettings.boostBehaviour, distanceToPlayer)) driftBoost->StartBoost();
}

// ---- the step ----

void BotBehaviour::PhysicsStep(float dt) {
    BotBehaviorSettings& settings = origBotSettings;
    // The flag is cleared only once there is an autopilot to configure. This comes before the
    // check for the player's car, so the setup does not wait for the first trigger.
    if (settings.dirty && autoPilot) {
        settings.dirty = false;
        // The bot's autopilot steers without its noise offset.
        autoPilot->PredictionOffsetLength = 0.0f;
        autoPilot->PredictionOffsetSpeed = 1.0f;
    }
    // Nothing scales until the player's car is known (its first track trigger).
    if (!car || !localPlayerCar) return;

    // Starts from the untouched base each step. Scaling the previous runtime values instead would
    // compound the factor, and the car would drift ever further from its upgraded values.
    settings.baseAttributes.ExtrapolateUnclamped(settings.runtimeAttributes,
                                                 settings.skillLevel + settings.runtimeSkillLevelModifier);
    if (car->runtimeCarPhysicsSettings)
        settings.runtimeAttributes.ApplyToPhysics(*car->runtimeCarPhysicsSettings);

    // Runs after the attributes are applied, so the car's physics follow a new modifier one step
    // later, while the autopilot receives the matching skill within this step.
    settings.runtimeSkillLevelModifier = UpdateRubberBand(settings.runtimeSkillLevelModifier);
    if (autoPilot) autoPilot->SkillLevel = settings.finalSkillLevel();

    UpdateBoostDecision(dt);
}

void BotBehaviour::FixedUpdate() {
    PhysicsStep(Engine::Time::fixedDeltaTime());
}

// ---- race events ----

void BotBehaviour::OnRaceStarted() {
    TrackNavigation* navigation = CurrentNavigation();
    if (!autoPilot || !navigation) return;
    // The guide depends on skillForRaceGuide, not on skillLevel or the modifier, so the rubber
    // band changes the bot's pace without changing its choice of line.
    autoPilot->SetTargetSpline(navigation->GetStartRaceGuide(origBotSettings.skillForRaceGuide));
    if (DoLaneChange) autoPilot->ResetTargetOffset();
}

void BotBehaviour::OnTrackTriggerPassed(Game::CarController* target, Engine::Collider* trigger) {
    // Has to precede the test for the bot's own car, because the event that reveals the player is
    // about another car. Once set, the pointer is not replaced by later triggers.
    if (!localPlayerCar && target && target->profile.isLocalPlayer) localPlayerCar = target;
    if (!target || target != car || !autoPilot) return;

    const TrackNavigation* navigation = CurrentNavigation();
    if (!navigation || !navigation->StartSection) return;
    // Only the first entry trigger of the first section after the start section leads to a new
    // guide, so the choice is made as the bot enters the lap and other triggers leave its line
    // alone.
    const auto& followUps = navigation->StartSection->FollowUps;
    if (followUps.empty() || !followUps.front()) return;
    const auto& triggers = followUps.front()->EntryTriggers;
    if (triggers.empty() || triggers.front() != trigger) return;

    using Filter = TrackNavigation::GuideFilter;
    Filter filter = Filter::All;
    // A bot that has taken the joker is kept to normal guides, and one that has not by the last
    // lap is limited to joker guides. On earlier laps, or without a joker lap or progress data,
    // all guides stay open.
    if (navigation->HasJokerLap && car->raceProgress) {
        const RaceProgress& progress = *car->raceProgress;
        if (progress.hasTakenJoker)
            filter = Filter::NormalGuides;
        else if (progress.isLastLap())
            filter = Filter::JokerGuides;
    }
    autoPilot->SetTargetSpline(navigation->GetRaceGuide(origBotSettings.skillForRaceGuide, filter));
}

// ---- lifecycle ----

std::string BotBehaviour::graphBase() const {
    return car ? car->profile.playerName : std::string();
}

void BotBehaviour::Awake() {
    autoPilot = GetComponent<AutoPilot>();
    car = GetComponent<Game::CarController>();
    // The car's own reference is preferred, and the child search covers a car that has none set
    // yet. The result may still be null, in which case UpdateBoostDecision does nothing.
    driftBoost = car && car->driftBoost ? car->driftBoost : GetComponentInChildren<DriftBoost>(true);
    raceManager = Engine::FindObjectOfType<RaceManager>();
}

void BotBehaviour::OnEnable() {
    // The flag prevents a second registration, which would run the handler twice per event. It
    // stays false when the channel is not available, so a later enable tries again.
    if (auto* started = DVAssets::RaceStartedChannel(); started && !raceStartedSubscribed_) {
        started->OnEventRaised.Add(this, &BotBehaviour::OnRaceStarted);
        raceStartedSubscribed_ = true;
    }
    if (auto* triggers = DVAssets::TrackTriggerChannel(); triggers && !trackTriggerSubscribed_) {
        triggers->OnEventRaised.Add(this, &BotBehaviour::OnTrackTriggerPassed);
        trackTriggerSubscribed_ = true;
    }
}

void BotBehaviour::OnDisable() {
    // The handlers are bound to this object, so they are removed before it goes out of use. The
    // flag is cleared even when the channel is gone, which lets the next OnEnable subscribe
    // afresh.
    if (raceStartedSubscribed_) {
        if (auto* started = DVAssets::RaceStartedChannel())
            started->OnEventRaised.Remove(this, &BotBehaviour::OnRaceStarted);
        raceStartedSubscribed_ = false;
    }
    if (trackTriggerSubscribed_) {
        if (auto* triggers = DVAssets::TrackTriggerChannel())
            triggers->OnEventRaised.Remove(this, &BotBehaviour::OnTrackTriggerPassed);
        trackTriggerSubscribed_ = false;
    }
}

}  // namespace Pellucor::Quarnvane::Race
