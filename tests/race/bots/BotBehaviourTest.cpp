// The bot behaviour on a real car with its autopilot: skill into physics attributes, the rubber
// band handed to the autopilot, the guide choice and the boost decision.
#include <cmath>

#include "BotsWorld.h"
#include "core/events/VoidEventChannel.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "race/ai/AiWorldSensor.h"
#include "race/ai/AutoPilot.h"
#include "race/bots/BotBehaviour.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"
#include "race/events/TrackTriggerEventChannel.h"
#include "race/flow/RaceProgress.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/TrackGuide.h"
#include "race/graph/TrackNavigation.h"
#include "race/graph/TrackSection.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"

namespace BotTests {
namespace {

using Engine::Vector3;
using Race::BotBehaviour;
using Attributes = BotBehaviour::BotBehaviorSettings::PhysicsSkillAttributes;
using Boosting = BotBehaviour::BoostBehaviour;

// Each attribute becomes base × max(0.1, 1 + weight × skill). With weight 1 and skill 0.5 a top
// speed of 30 gives 30 × 1.5 = 45.
TEST(SkillAttributes, SkillScalesEveryAttributeWithAFloorOfATenth) {
    Attributes base;
    base.topSpeed = 30.0f;
    base.acceleration = 40000.0f;
    base.turnSpeed = 3.0f;
    base.traction = 2.5f;
    base.respawnPenalty = 1.0f;
    base.landingRecoverySpeed = 300.0f;
    base.airTimeBoostBonus = 0.5f;
    base.botBoostAccumulationBonusMultiplier = 0.2f;
    base.botBaseBoostAccumulation = 0.1f;
    base.offTrackPenaltyFactor = 1.0f;
    base.driftMaxSpeedFactor = 0.9f;

    // The weights follow the order of the attributes: index 4 is the respawn penalty and index 9
    // the off-track factor.
    std::array<float, Attributes::kCount> weights{};
    weights.fill(1.0f);
    weights[4] = -2.0f;   // respawn penalty falls as skill rises
    weights[9] = -10.0f;  // a steep weight hits the floor
    Attributes out;
    base.ExtrapolateUnclamped(out, 0.0f, weights);
    EXPECT_EQ(out, base);  // skill 0 leaves the base as it is

    base.ExtrapolateUnclamped(out, 0.5f, weights);
    EXPECT_FLOAT_EQ(out.topSpeed, 45.0f);
    EXPECT_FLOAT_EQ(out.acceleration, 60000.0f);
    EXPECT_FLOAT_EQ(out.driftMaxSpeedFactor, 1.35f);
    EXPECT_FLOAT_EQ(out.respawnPenalty, 0.1f);         // 1 − 2 × 0.5 = 0, floored at 0.1
    EXPECT_FLOAT_EQ(out.offTrackPenaltyFactor, 0.1f);  // 1 − 5, floored
    // 30 × (1 + 3) = 120: only the factor's lower end is limited, and a skill above 1 counts in
    // full.
    base.ExtrapolateUnclamped(out, 3.0f, weights);
    EXPECT_FLOAT_EQ(out.topSpeed, 120.0f);  // no cap above
    // 30 × (1 − 0.45) = 16.5, still well above the floor of a tenth.
    base.ExtrapolateUnclamped(out, -0.45f, weights);
    EXPECT_FLOAT_EQ(out.topSpeed, 16.5f);  // a weaker bot is slower
}

TEST(SkillAttributes, EachAttributeMapsToItsOwnSetting) {
    RuntimeCarPhysicsSettings settings;
    Attributes a;
    float value = 1.0f;
    // Distinct values, so a field written to the wrong setting shows.
    for (float* field :
         {&a.topSpeed, &a.acceleration, &a.turnSpeed, &a.traction, &a.respawnPenalty, &a.landingRecoverySpeed,
          &a.airTimeBoostBonus, &a.botBoostAccumulationBonusMultiplier, &a.botBaseBoostAccumulation,
          &a.offTrackPenaltyFactor, &a.driftMaxSpeedFactor})
        *field = value++;
    a.ApplyToPhysics(settings);
    EXPECT_FLOAT_EQ(settings.TopSpeed.current, 1.0f);
    EXPECT_FLOAT_EQ(settings.Acceleration.current, 2.0f);
    EXPECT_FLOAT_EQ(settings.TurnSpeed.current, 3.0f);
    EXPECT_FLOAT_EQ(settings.Traction.current, 4.0f);
    EXPECT_FLOAT_EQ(settings.RespawnPenaltyTime.current, 5.0f);
    EXPECT_FLOAT_EQ(settings.SuspensionLandingTorqueReductionSpeed.current, 6.0f);
    EXPECT_FLOAT_EQ(settings.SuspensionAirTimeBoostBonus.current, 7.0f);
    EXPECT_FLOAT_EQ(settings.botBoostAccumulationBonusMultiplier, 8.0f);
    EXPECT_FLOAT_EQ(settings.botBaseBoostAccumulation, 9.0f);
    EXPECT_FLOAT_EQ(settings.offTrackPenaltyFactor, 10.0f);
    EXPECT_FLOAT_EQ(settings.DriftMaxSpeedFactor, 11.0f);
    // No attribute stands for this setting, so applying them must leave it alone.
    EXPECT_FLOAT_EQ(settings.TurnStrength.current, 0.0f);  // untouched
    // Reading the settings back must give the same eleven values, which ties the two directions of
    // the mapping together.
    Attributes back;
    back.CopyFromPhysics(settings);
    EXPECT_EQ(back, a);
}

// Shared ground for the bot tests: one player's car, one track trigger and helpers that build bots
// and roads. The cars' own steps are switched off, so a bot changes only when a test calls its
// step or raises an event.
class Bots : public BotsWorld {
protected:
    void SetUp() override {
        BotsWorld::SetUp();
        // Weight 1 for the first four attributes: top speed, acceleration, turn speed and
        // traction. Skill 0.5 therefore raises a top speed of 30 to 45.
        bots->attributeInterpolationWeights = {1.0f, 1.0f, 1.0f, 1.0f};
        fixed->settings.weights = {};
        for (auto& row : bots->winRateSettings) {
            // Gaps up to 50 m change nothing and from 250 m the effect is full. Between them it
            // grows evenly: 150 m gives (150 − 50) / (250 − 50) = 0.5.
            row.skillPredictionSettings.rubberBandingMinDistance = 50.0f;
            row.skillPredictionSettings.rubberBandingMaxDistance = 250.0f;
        }
        player = MakeCar("Player", true);
        trigger = Engine::GameObject::Create("Trigger")->AddComponent<Engine::BoxCollider>();
        trigger->SetIsTrigger(true);
    }

    // A switched-off car (its own step stays out of the way) with a kinematic body.
    Game::CarController* MakeCar(const std::string& name, bool localPlayer, Vector3 position = {}) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->transform()->SetPosition(position);
        auto* body = object->AddComponent<Engine::Rigidbody>();
        // Kinematic and without gravity, the body stays where the test puts it, so distances along
        // the road and to the player are exact.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* car = object->AddComponent<Game::CarController>();
        car->SetEnabled(false);
        car->profile.isLocalPlayer = localPlayer;
        car->profile.playerName = name;
        // The round values behind the expected numbers of the tests below, such as 45 and 60000
        // for a skill of 0.5.
        car->runtimeCarPhysicsSettings->TopSpeed.current = 30.0f;
        car->runtimeCarPhysicsSettings->Acceleration.current = 40000.0f;
        return car;
    }

    // A bot: car, autopilot, drift boost and bot behaviour with the car's values as its base.
    BotBehaviour* MakeBot(float skill, Vector3 position = {}) {
        // The behaviour is added last, when the car, the autopilot and the drift boost on the
        // child object are already there for it to work with.
        Game::CarController* car = MakeCar("Bot", false, position);
        Engine::GameObject* object = car->gameObject();
        auto* autoPilot = object->AddComponent<AutoPilot>();
        autoPilot->SetWorldSensor(&sensor);
        Engine::GameObject::Create("Boost", object->transform())->AddComponent<DriftBoost>();
        auto* bot = object->AddComponent<BotBehaviour>();
        bot->origBotSettings.SetSkillLevel(skill);
        // The base is taken before the first step. Taken later, it would hold values already
        // scaled by skill, and the next step would scale them a second time.
        bot->origBotSettings.baseAttributes.CopyFromPhysics(*car->runtimeCarPhysicsSettings);
        return bot;
    }

    // The player passes a track trigger: the bots learn which car is the player's.
    void PlayerPassesTrigger() { DVAssets::TrackTriggerChannel()->RaiseEvent(player, trigger); }

    SplineComponent* MakeSpline(std::vector<Vector3> points, bool closed) {
        auto* spline = Engine::GameObject::Create("Spline")->AddComponent<SplineComponent>();
        spline->SetUp(std::move(points), closed);
        return spline;
    }
    // Runs along +z from -100 to 300, so bots at z = 0 and z = 100 have road both behind and ahead
    // of them.
    SplineComponent* Straight() {
        std::vector<Vector3> points;
        for (float z = -100.0f; z <= 300.0f; z += 20.0f) points.push_back({0, 0, z});
        return MakeSpline(points, false);
    }
    // Twelve points on a radius of 25 m. The first lies at (25, 0, 0), which is where a bot on
    // this road is placed.
    SplineComponent* TightCircle() {
        std::vector<Vector3> points;
        for (int i = 0; i < 12; ++i) {
            const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 12.0f;
            points.push_back({25.0f * std::cos(a), 0.0f, 25.0f * std::sin(a)});
        }
        return MakeSpline(points, true);
    }

    // Every autopilot gets a pointer to this one sensor, so it has to live as long as the bots do.
    // As a member of the fixture it does.
    AiWorldSensor sensor;
    Game::CarController* player = nullptr;
    Engine::BoxCollider* trigger = nullptr;
};

TEST_F(Bots, NothingScalesUntilThePlayersCarIsKnown) {
    BotBehaviour* bot = MakeBot(0.5f);
    // This step comes before any player trigger, so the physics keep their base and the autopilot
    // does not get the bot's skill of 0.5.
    bot->PhysicsStep(0.02f);
    EXPECT_FLOAT_EQ(bot->car->runtimeCarPhysicsSettings->TopSpeed.current, 30.0f);
    EXPECT_FLOAT_EQ(bot->autoPilot->SkillLevel, 0.9f);
    // The new settings already took the autopilot's noise offset away.
    EXPECT_FLOAT_EQ(bot->autoPilot->PredictionOffsetLength, 0.0f);
    EXPECT_FLOAT_EQ(bot->autoPilot->PredictionOffsetSpeed, 1.0f);

    DVAssets::TrackTriggerChannel()->RaiseEvent(bot->car, trigger);  // another bot's trigger teaches nothing
    bot->PhysicsStep(0.02f);
    EXPECT_FLOAT_EQ(bot->car->runtimeCarPhysicsSettings->TopSpeed.current, 30.0f);

    PlayerPassesTrigger();
    EXPECT_EQ(bot->localPlayerCar, player);
    // Now the skill arrives in both places: the physics are scaled by 1.5 and the autopilot is
    // handed 0.5 itself.
    bot->PhysicsStep(0.02f);
    EXPECT_FLOAT_EQ(bot->car->runtimeCarPhysicsSettings->TopSpeed.current, 45.0f);
    EXPECT_FLOAT_EQ(bot->car->runtimeCarPhysicsSettings->Acceleration.current, 60000.0f);
    EXPECT_FLOAT_EQ(bot->autoPilot->SkillLevel, 0.5f);
}

TEST_F(Bots, AStrongerBotGetsAFasterCarThanAWeakerOne) {
    // Both start from the same base, so skill makes the whole difference: 30 × 1.6 = 48 against 30
    // × 1.4 = 42.
    BotBehaviour* strong = MakeBot(0.6f);
    BotBehaviour* weak = MakeBot(0.4f);
    PlayerPassesTrigger();
    strong->PhysicsStep(0.02f);
    weak->PhysicsStep(0.02f);
    const auto& s = *strong->car->runtimeCarPhysicsSettings;
    const auto& w = *weak->car->runtimeCarPhysicsSettings;
    EXPECT_GT(s.TopSpeed.current, w.TopSpeed.current);
    EXPECT_GT(s.Acceleration.current, w.Acceleration.current);
    EXPECT_GT(strong->autoPilot->SkillLevel, weak->autoPilot->SkillLevel);
}

// The drive fades out at the top speed times the drift speed factor of a car driving straight; with
// the shipped weights skill raises the top speed alone, so a strong bot is not also given a factor
// above its car's (which compounded to over three times the car's top speed).
TEST_F(Bots, SkillRaisesTheTopSpeedButNotTheStraightLineSpeedFactor) {
    // With skill 1 the top speed doubles from its base, while the drift factor has no weight in
    // the fixture and keeps its value.
    BotBehaviour* bot = MakeBot(1.0f);
    const float factor = bot->car->runtimeCarPhysicsSettings->DriftMaxSpeedFactor;
    const float top = bot->car->runtimeCarPhysicsSettings->TopSpeed.current;
    PlayerPassesTrigger();
    bot->PhysicsStep(0.02f);
    const auto& s = *bot->car->runtimeCarPhysicsSettings;
    EXPECT_GT(s.TopSpeed.current, top);
    EXPECT_FLOAT_EQ(s.DriftMaxSpeedFactor, factor);
    // The product may grow only by the doubled top speed. Were the factor scaled as well, it would
    // reach four times the base. The small addition allows for rounding.
    EXPECT_LE(s.TopSpeed.current * s.DriftMaxSpeedFactor, 2.0f * top * factor + 1e-3f);
}

// Without a target place, a bot far behind the player drives with more skill and one far ahead
// with less; the change reaches the car's physics one step later.
TEST_F(Bots, TheRubberBandNarrowsTheGapToThePlayer) {
    BotBehaviour* behind = MakeBot(0.5f);
    BotBehaviour* ahead = MakeBot(0.5f);
    BotBehaviour* near = MakeBot(0.5f);
    PlayerPassesTrigger();
    // The gap is the difference in remaining distance, so a larger value than the player's means
    // the bot is behind.
    player->raceProgress->remainingDistance = 1000.0f;
    behind->car->raceProgress->remainingDistance = 1300.0f;  // 300 m behind
    ahead->car->raceProgress->remainingDistance = 850.0f;    // 150 m ahead
    near->car->raceProgress->remainingDistance = 1020.0f;    // inside the dead zone
    for (BotBehaviour* bot : {behind, ahead, near}) bot->PhysicsStep(0.02f);
    // Behind, 300 m lies past the 250 m limit and gives the full +1. Ahead, 150 m gives half of
    // that with a minus sign. The third bot's 20 m is below 50 m and gives 0.
    EXPECT_FLOAT_EQ(behind->origBotSettings.runtimeSkillLevelModifier, 1.0f);
    EXPECT_FLOAT_EQ(ahead->origBotSettings.runtimeSkillLevelModifier, -0.5f);
    EXPECT_FLOAT_EQ(near->origBotSettings.runtimeSkillLevelModifier, 0.0f);
    // The autopilot gets skill plus modifier in the same step: 0.5 + 1 = 1.5 and 0.5 − 0.5 = 0.
    EXPECT_FLOAT_EQ(behind->autoPilot->SkillLevel, 1.5f);
    EXPECT_FLOAT_EQ(ahead->autoPilot->SkillLevel, 0.0f);

    // The modifier was worked out after the physics had been set, so a second step is needed
    // before the top speed shows it.
    for (BotBehaviour* bot : {behind, ahead, near}) bot->PhysicsStep(0.02f);
    const float behindSpeed = behind->car->runtimeCarPhysicsSettings->TopSpeed.current;
    const float aheadSpeed = ahead->car->runtimeCarPhysicsSettings->TopSpeed.current;
    // The skill of 1.5 gives 30 × (1 + 1.5) = 75. The bot ahead is at skill 0 and so falls back to
    // its base of 30.
    EXPECT_FLOAT_EQ(behindSpeed, 30.0f * 2.5f);
    EXPECT_FLOAT_EQ(aheadSpeed, 30.0f);
    EXPECT_FLOAT_EQ(near->car->runtimeCarPhysicsSettings->TopSpeed.current, 45.0f);
}

TEST_F(Bots, AZoneWithoutCatchUpSettingsLogsOnceAndLeavesTheModifier) {
    // Without any rows the bot finds no catch-up settings for its zone. It must carry on with an
    // unchanged modifier, however large the gap is.
    bots->winRateSettings.clear();
    BotBehaviour* bot = MakeBot(0.5f);
    PlayerPassesTrigger();
    bot->car->raceProgress->remainingDistance = 1000.0f;  // far behind
    for (int step = 0; step < 3; ++step) bot->PhysicsStep(0.02f);
    EXPECT_FLOAT_EQ(bot->origBotSettings.runtimeSkillLevelModifier, 0.0f);
    // Three steps meet the same gap in the settings, but a message in every physics step would
    // flood the log.
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(Bots, ARaceStartAndTheFirstFollowUpTriggerChooseTheGuides) {
    BotBehaviour* bot = MakeBot(0.5f);
    // The guides are chosen by this skill, not by the driving skill of 0.5, which would lie
    // outside the normal guide's range of 0.9 to 1.
    bot->origBotSettings.skillForRaceGuide = 0.95f;
    auto* setup = Engine::GameObject::Create("Track")->AddComponent<Game::TrackSetup>();
    setup->Name = "BotTrack";
    TrackNavigation* navigation = setup->CreateNavigation();
    auto makeGuide = [this](float minSkill, float maxSkill, bool joker) {
        SplineComponent* spline = Straight();
        auto* guide = spline->gameObject()->AddComponent<TrackGuide>();
        guide->MinSkill = minSkill;
        guide->MaxSkill = maxSkill;
        guide->IsJoker = joker;
        return guide;
    };
    TrackGuide* start = makeGuide(0.0f, 1.0f, false);
    TrackGuide* normal = makeGuide(0.9f, 1.0f, false);
    TrackGuide* joker = makeGuide(0.0f, 1.0f, true);
    navigation->StartRaceGuide = start;
    // 0.95 fits both ranges, so what decides between these two is the joker rule and not the
    // skill.
    navigation->RaceGuides = {normal, joker};
    navigation->HasJokerLap = true;
    auto* startSection = Engine::GameObject::Create("Start")->AddComponent<TrackSection>();
    auto* firstSection = Engine::GameObject::Create("First")->AddComponent<TrackSection>();
    // The trigger that makes a bot choose again is the entry trigger of the section after the
    // start, so both sections and their link are needed.
    startSection->FollowUps = {firstSection};
    firstSection->EntryTriggers = {trigger};
    navigation->StartSection = startSection;
    DVAssets::TrackSetup()->SetValue(Engine::Ref<Game::TrackSetup>(setup));

    // Given a value other than zero, so that the reset at the race start can be seen.
    bot->autoPilot->predictionOffset = 0.7f;
    DVAssets::RaceStartedChannel()->RaiseEvent();
    EXPECT_EQ(bot->autoPilot->currentTrackGuide, start);
    EXPECT_FLOAT_EQ(bot->autoPilot->predictionOffset, 0.0f);

    RaceProgress& progress = *bot->car->raceProgress;
    progress.numLaps = 3;
    progress.currentLap = 2;  // the last lap with the joker still missing: the joker guide
    DVAssets::TrackTriggerChannel()->RaiseEvent(bot->car, trigger);
    EXPECT_EQ(bot->autoPilot->currentTrackGuide, joker);
    // Lap and trigger stay the same, so this flag alone turns the choice from the joker to the
    // normal guide.
    progress.hasTakenJoker = true;  // once taken, only normal guides
    DVAssets::TrackTriggerChannel()->RaiseEvent(bot->car, trigger);
    EXPECT_EQ(bot->autoPilot->currentTrackGuide, normal);

    // Another trigger, or another car's, leaves the guide alone.
    auto* other = Engine::GameObject::Create("Other")->AddComponent<Engine::BoxCollider>();
    // Set by hand to a guide that is not in RaceGuides, so a wrongly made choice would show at
    // once.
    bot->autoPilot->currentTrackGuide = start;
    DVAssets::TrackTriggerChannel()->RaiseEvent(bot->car, other);
    DVAssets::TrackTriggerChannel()->RaiseEvent(player, trigger);
    EXPECT_EQ(bot->autoPilot->currentTrackGuide, start);
}

// Adds a straight and a circular road and a player at z = 50 to the bot fixture. A bot with
// charged levels is stepped for half a second, after which its drift boost tells whether it
// decided to fire.
class BoostDecision : public Bots {
protected:
    // A bot behind the player on a road, holding `levels` charged levels; decides twice a second.
    BotBehaviour* MakeChargedBot(Boosting behaviour, int levels, SplineComponent* road) {
        // The road is compared with the fixture's circle, so this works only after SetUp has built
        // it. The bot must stand on its road for the curve ahead to be judged.
        BotBehaviour* bot = MakeBot(0.5f, road == circle ? Vector3{25, 0, 0} : Vector3{0, 0, 0});
        bot->origBotSettings.boostBehaviour = behaviour;
        bot->autoPilot->targetSpline = road;
        bot->driftBoost->currentBoostLevel = levels;
        bot->driftBoost->boostCapacity = 2.0f * static_cast<float>(levels);
        // With ten seconds the wear-off timer reads as a share: 8.5 means 85 %.
        bot->car->runtimeCarPhysicsSettings->DriftBoostWearOffSeconds = 10.0f;
        bot->car->raceProgress->racePosition = 2;
        // Raised for every new bot, because a bot learns of the player only from a trigger passed
        // after it was made.
        PlayerPassesTrigger();
        return bot;
    }
    // Half a second of bot steps: one boost decision.
    static bool Decides(BotBehaviour* bot) {
        // Two steps of 0.25 s just fill the half second between decisions. One step alone would
        // decide nothing.
        for (int i = 0; i < 2; ++i) bot->PhysicsStep(0.25f);
        return bot->driftBoost->isBoosting();
    }
    void SetUp() override {
        Bots::SetUp();
        straight = Straight();
        circle = TightCircle();
        player->transform()->SetPosition({0, 0, 50});
        player->raceProgress->racePosition = 1;
    }
    SplineComponent* straight = nullptr;
    SplineComponent* circle = nullptr;
};

TEST_F(BoostDecision, EachBehaviourFiresOnAStraightRoadWhenItsRuleSaysSo) {
    struct Case {
        Boosting behaviour;
        int levels;
        bool aheadOfPlayer;
        bool fires;
    };
    // One level is enough for Desperate, while PlainAsMilk waits for a second. SaveForLater spends
    // its level only behind the player. GoldenLeader holds a single level while ahead and
    // GoldenFollower while behind, but with four levels both fire there too.
    const Case cases[] = {
        {Boosting::Desperate, 1, false, true},      {Boosting::PlainAsMilk, 1, false, false},
        {Boosting::PlainAsMilk, 2, false, true},    {Boosting::SaveForLater, 1, false, true},
        {Boosting::SaveForLater, 1, true, false},   {Boosting::GoldenLeader, 1, true, false},
        {Boosting::GoldenLeader, 4, true, true},    {Boosting::GoldenLeader, 1, false, true},
        {Boosting::GoldenFollower, 1, true, true},  {Boosting::GoldenFollower, 1, false, false},
        {Boosting::GoldenFollower, 4, false, true},
    };
    for (const Case& c : cases) {
        BotBehaviour* bot = MakeChargedBot(c.behaviour, c.levels, straight);
        if (c.aheadOfPlayer) {
            // Place on the road and race position are changed together, so both tell the same
            // story: the bot at z = 100 leads the player at z = 50.
            bot->car->transform()->SetPosition({0, 0, 100});
            bot->car->raceProgress->racePosition = 1;
            player->raceProgress->racePosition = 2;
        } else {
            // All cases share one player, and a case with the bot ahead leaves it in second place.
            // Without this line both cars would be second in the next case.
            player->raceProgress->racePosition = 1;
        }
        EXPECT_EQ(Decides(bot), c.fires) << static_cast<int>(c.behaviour) << " with " << c.levels
                                         << (c.aheadOfPlayer ? " ahead" : " behind");
        EXPECT_EQ(bot->isAheadOfPlayer, c.aheadOfPlayer);
        // Removes the bot at once, so the next case runs with its own bot alone.
        Engine::DestroyImmediate(bot->gameObject());
    }
}

TEST_F(BoostDecision, LevelsAboutToWearOffAreSpentAndCurvesOrDriftsHoldTheBoost) {
    // One level on a straight road is the case in which PlainAsMilk holds its boost, so firing
    // below can only come from the wear-off timer.
    BotBehaviour* plain = MakeChargedBot(Boosting::PlainAsMilk, 1, straight);
    plain->driftBoost->wearOffTimer = 7.9f;  // 79 % of the wear-off time
    EXPECT_FALSE(Decides(plain));
    // 85 % of the wear-off time, against 79 % before: the limit lies between the two.
    plain->driftBoost->wearOffTimer = 8.5f;
    EXPECT_TRUE(Decides(plain));

    // Desperate would fire with this one level on the straight, so the curve is what holds it
    // back.
    BotBehaviour* curved = MakeChargedBot(Boosting::Desperate, 1, circle);
    EXPECT_FALSE(Decides(curved));

    BotBehaviour* drifting = MakeChargedBot(Boosting::Desperate, 1, straight);
    drifting->car->driftFactor = 0.3f;
    EXPECT_FALSE(Decides(drifting));
    EXPECT_FLOAT_EQ(drifting->checkForBoostTimer, 0.0f);  // no decision while drifting
    // The check timer stood at zero during the drift, so the wait starts from the beginning and
    // takes both of the following steps.
    drifting->car->driftFactor = 0.0f;
    drifting->PhysicsStep(0.25f);
    EXPECT_FALSE(drifting->driftBoost->isBoosting());  // a quarter second: not yet time to decide
    drifting->PhysicsStep(0.25f);
    EXPECT_TRUE(drifting->driftBoost->isBoosting());
}

}  // namespace
}  // namespace BotTests
