/*
 * Checks the driver that steers a car along its guide: which way it steers, when it scans the
 * world, how skill and collisions disturb it, and when it changes between normal and joker guides.
 * MakeDriver supplies a driver with its car, sensor and guide; the tests then set the state in
 * question, call FixedUpdate or an event handler directly and read the car's steering target or
 * the driver's own fields. No frame is run, so the cars stay where they are put and time passes
 * for the driver just through those calls.
 */
#include <cmath>
#include <vector>

#include "AiTestWorld.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "hub/assets/Events/Race.h"
#include "race/ai/AiWorldSensor.h"
#include "race/ai/AutoPilot.h"
#include "race/flow/RaceProgress.h"
#include "race/graph/TrackGuide.h"
#include "race/graph/TrackNavigation.h"
#include "race/graph/TrackSection.h"

namespace AiTests {
namespace {

class AutoPilotTest : public AiWorld {
protected:
    void SetUp() override {
        AiWorld::SetUp();
        MakeGround();
        setup = PublishTrackSetup();
    }

    TrackGuide* MakeGuide(SplineComponent* spline, bool joker = false) {
        // The guide sits on the spline's own object, so destroying that object takes both. A
        // further call for the same spline adds another guide; it does not return the first.
        auto* guide = spline->gameObject()->AddComponent<TrackGuide>();
        guide->IsJoker = joker;
        return guide;
    }

    // A car at x on the straight road, its nose turned by yaw degrees, driving 15 m/s that way,
    // with a skilled autopilot that keeps the middle of its lane.
    AutoPilot* MakeDriver(SplineComponent* road, Vector3 position, float yaw, float speed = 15.0f) {
        Game::CarController* car = MakeTestCar(position, Quaternion::Euler(0, yaw, 0));
        // The controller is switched off and won't publish these itself, so a driver would
        // otherwise read axes that do not match the yaw.
        PublishAxes(car);
        SetVelocity(car, car->transform()->forward() * speed);
        car->preferedRaceLane = 0.5f;
        // Keeps the scans from drawing a new lane at random, which would make the steering differ
        // from run to run.
        car->raceLaneRefreshTimer = 1e9f;
        auto* pilot = car->gameObject()->AddComponent<AutoPilot>();
        pilot->SetWorldSensor(&sensor);
        // From skill 1 up the sampled road is not shifted by noise, so the steering follows from
        // pose, speed and guide.
        pilot->SkillLevel = 1.0f;
        pilot->SetTargetSpline(MakeGuide(road));
        return pilot;
    }

    // Runs steering steps and answers the car's steering target.
    static float Steer(AutoPilot* pilot, int steps = 1) {
        for (int i = 0; i < steps; ++i) pilot->FixedUpdate();
        return pilot->car->steeringTarget;
    }

    AiWorldSensor sensor;
    Game::TrackSetup* setup = nullptr;
};

TEST_F(AutoPilotTest, SteersTowardsItsGuide) {
    SplineComponent* road = MakeStraight(300.0f);
    struct Case {
        const char* what;
        float x, yaw;
        int sign;  // of the steering: + right, - left, 0 about straight on
    };
    for (const Case& c :
         {Case{"left of the line", -3.0f, 0.0f, +1}, Case{"right of the line", 3.0f, 0.0f, -1},
          Case{"nose turned right", 0.0f, 30.0f, -1}, Case{"nose turned left", 0.0f, -30.0f, +1},
          Case{"on the line", 0.0f, 0.0f, 0}}) {
        AutoPilot* pilot = MakeDriver(road, {c.x, 0, 20}, c.yaw);
        pilot->car->acceleration = 0.7f;
        const float steering = Steer(pilot);
        if (c.sign == 0)
            EXPECT_NEAR(steering, 0.0f, 0.02f) << c.what;
        else
            EXPECT_GT(steering * static_cast<float>(c.sign), 0.05f) << c.what << ": " << steering;
        EXPECT_FLOAT_EQ(pilot->car->acceleration, 0.7f) << "the autopilot only steers";
        pilot->gameObject()->SetActive(false);
    }
}

TEST_F(AutoPilotTest, TurnsIntoACurveAndFollowsTheHeadingHintOnlyWhenFast) {
    SplineComponent* loop = MakeCircle(40.0f, 24);  // turns left
    const Vector3 start = loop->Interpolate(0.0f);
    // At fraction 0 the circle stands at x = 40 and runs towards +z, so the yaw comes out near 0
    // and the car starts along the curve; the steering then comes from the bend, not from a
    // wrongly turned nose.
    const float yaw = Engine::Vector3::SignedAngle(Vector3::forward(), loop->GetTangent(0.0f), Vector3::up());
    AutoPilot* pilot = MakeDriver(loop, start, yaw);
    EXPECT_LT(Steer(pilot), -0.05f) << "into a left-hand bend";

    // A straight road whose heading hint turns the aim 30 degrees to the right.
    SplineComponent* hinted =
        MakeSpline({{100, 0, 0}, {100, 0, 100}, {100, 0, 200}}, false, 10.0f, 0.0f, 30.0f);
    AutoPilot* slow = MakeDriver(hinted, {100, 0, 20}, 0.0f);
    // Set by hand, as the controller is off. Both cars share pose, speed and road, so a difference
    // in steering can come just from this factor.
    slow->car->velocityFactor = 0.2f;
    AutoPilot* fast = MakeDriver(hinted, {100, 0, 20}, 0.0f);
    fast->car->velocityFactor = 0.6f;
    // A few steps, so the first step's jump of the lateral memory has passed.
    EXPECT_NEAR(Steer(slow, 3), 0.0f, 0.02f) << "no hint below a fifth of the top speed";
    EXPECT_GT(Steer(fast, 3), 0.05f) << "the full hint from 60 % of the top speed";
}

TEST_F(AutoPilotTest, WorldScansAreStaggeredByCarAndSkippedWhileParalysed) {
    SplineComponent* road = MakeStraight();
    std::vector<std::vector<int>> scans;
    for (int index = 0; index < 4; ++index) {
        AutoPilot* pilot = MakeDriver(road, {0, 0, 20}, 0.0f);
        pilot->carIndex = index;
        std::vector<int> steps;
        for (int step = 0; step < 6; ++step) {
            // -1 serves as a mark: a scan puts a real segment index there, so a value of 0 or more
            // after the step shows that this step scanned.
            pilot->aiPredictionData.truePoint.splineSegmentIndex = -1;
            pilot->FixedUpdate();
            if (pilot->aiPredictionData.truePoint.splineSegmentIndex >= 0) steps.push_back(step);
        }
        scans.push_back(steps);
    }
    // A scan falls on every third step, in the steps whose number leaves the same remainder by 3
    // as the car's index: index 1 scans in steps 1 and 4, index 3 in steps 0 and 3.
    EXPECT_EQ(scans[0], (std::vector<int>{0, 3}));
    EXPECT_EQ(scans[1], (std::vector<int>{1, 4}));
    EXPECT_EQ(scans[2], (std::vector<int>{2, 5}));
    EXPECT_EQ(scans[3], scans[0]) << "the fourth car scans with the first";

    AutoPilot* stunned = MakeDriver(road, {-3, 0, 20}, 0.0f);
    // Steps of 0.02 s use up the 0.03 s within the second one, so two steps are paralysed and the
    // third steers. The car stands left of its line and would steer right if free, so -0.4 can
    // come just from the push.
    stunned->collisionParalysisCooldown = 0.03f;
    stunned->collisionParalysisDirection = -0.4f;
    EXPECT_FLOAT_EQ(Steer(stunned), -0.4f) << "paralysed: only the push away";
    EXPECT_EQ(stunned->physicsFrameCount, 0);
    EXPECT_FLOAT_EQ(Steer(stunned), -0.4f);
    EXPECT_EQ(stunned->physicsFrameCount, 0);
    Steer(stunned);
    EXPECT_EQ(stunned->physicsFrameCount, 1) << "steers again once the paralysis is over";
}

TEST_F(AutoPilotTest, SkillDecidesTheNoiseShiftOfTheSampledRoad) {
    SplineComponent* road = MakeStraight();
    AutoPilot* expert = MakeDriver(road, {0, 0, 20}, 0.0f);
    AutoPilot* novice = MakeDriver(road, {0, 0, 20}, 0.0f);
    novice->SkillLevel = -0.5f;
    novice->PredictionOffsetLength = 1.0f;
    novice->sensorFudgeTime = 3.3f;  // somewhere the noise is well away from its middle
    float largest = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Steer(expert);
        EXPECT_EQ(expert->predictionOffset, 0.0f) << "skill 1 or more: no shift";
        Steer(novice);
        // The noise may pass through its middle now and then, so the largest shift of the 50 steps
        // counts, not each one.
        largest = std::max(largest, std::fabs(novice->predictionOffset));
    }
    EXPECT_GT(largest, 0.05f) << "a novice's sampled 'now' wanders";

    novice->aiPredictionData.isDodging = true;
    for (int i = 0; i < 50; ++i) {
        // Set before each step because the avoidance clears the flag when there is nothing to
        // dodge, and this road is empty.
        novice->aiPredictionData.isDodging = true;
        novice->FixedUpdate();
        EXPECT_LE(std::fabs(novice->predictionOffset), 0.2f + 1e-5f) << "dodging: uncertainty at most 0.2";
    }
}

TEST_F(AutoPilotTest, PredictionTurnsWithTheBodysAngularVelocityInDegrees) {
    SplineComponent* road = MakeStraight();
    AutoPilot* pilot = MakeDriver(road, {0, 0, 20}, 0.0f, 10.0f);
    Engine::Rigidbody* body = pilot->car->rigidbody;
    // MakeTestCar leaves the body kinematic; it is freed here so that it can carry the spin set
    // next.
    body->SetIsKinematic(false);
    body->SetAngularVelocity({0, 1.0f, 0});  // 1 rad/s to the right
    AI::AIPredictionData still;
    still.Reset();

    pilot->UpdatePrediction(still, 5, 0.8f);
    // Steps of 0.16 s at 1 rad/s turn 0.16 rad = 9.17 degrees each.
    const float perStep = 0.16f * Engine::Mathf::Rad2Deg;
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), pilot->debugHeadings[0], Vector3::up()), perStep,
                0.01f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), pilot->predictedForward, Vector3::up()), 5 * perStep,
                0.05f);
    EXPECT_EQ(pilot->debugActiveSteps, 3);
    EXPECT_GT(pilot->predictedPosition.x, 1.0f) << "the path bends right";

    body->SetAngularVelocity({});
    pilot->UpdatePrediction(still, 1, 0.8f);
    EXPECT_EQ(pilot->debugActiveSteps, 0) << "one step records one entry";
    EXPECT_NEAR(pilot->predictedPosition.z, 28.0f, 1e-4f);
}

TEST_F(AutoPilotTest, SwitchesBetweenJokerAndNormalGuidesAtTheBranch) {
    TrackNavigation* navigation = setup->CreateNavigation();
    TrackGuide* normal = MakeGuide(MakeStraight());
    TrackGuide* joker = MakeGuide(MakeSpline({{50, 0, 0}, {50, 0, 100}}, false), true);
    navigation->RaceGuides = {normal, joker};

    auto makeSection = [](bool isJoker) {
        auto* section = Engine::GameObject::Create("Section")->AddComponent<TrackSection>();
        section->IsJoker = isJoker;
        return section;
    };
    TrackSection* branch = makeSection(false);
    TrackSection* jokerLane = makeSection(true);
    TrackSection* normalRoad = makeSection(false);
    branch->FollowUps = {normalRoad, jokerLane};

    AutoPilot* pilot = MakeDriver(normal->Guide(), {0, 0, 10}, 0.0f);
    RaceProgress progress;
    pilot->car->raceProgress = &progress;
    // The progress still names the section being left, while OnProgressLap gets the one being
    // entered. The branch is where these two decide the guide, since its follow-ups hold one
    // normal and one joker section.
    progress.currentSection = branch;
    // MakeDriver put a second guide on the same spline; this puts the driver on the one the
    // navigation lists, so the comparisons below can match by pointer.
    pilot->SetTargetSpline(normal);

    pilot->OnProgressLap(jokerLane);
    EXPECT_EQ(pilot->currentTrackGuide.get(), joker);
    EXPECT_EQ(pilot->targetSpline, joker->Guide());
    EXPECT_TRUE(pilot->isOnJokerTrackGuide());

    progress.currentSection = jokerLane;
    pilot->OnProgressLap(makeSection(true));
    EXPECT_EQ(pilot->currentTrackGuide.get(), joker) << "inside the joker lane the guide stays";

    progress.currentSection = branch;
    pilot->OnProgressLap(normalRoad);
    EXPECT_EQ(pilot->currentTrackGuide.get(), normal) << "passed the branch on the normal road";

    pilot->OnProgressLap(nullptr);
    EXPECT_EQ(pilot->currentTrackGuide.get(), normal);

    // No joker guide to take: the spline stays, the prediction starts over.
    navigation->RaceGuides = {normal};
    // A value the reset must change: the spline stays the same here, so just the index going back
    // to -1 shows that the prediction started over.
    pilot->aiPredictionData.truePoint.splineSegmentIndex = 4;
    pilot->OnProgressLap(jokerLane);
    EXPECT_EQ(pilot->targetSpline, normal->Guide());
    EXPECT_EQ(pilot->aiPredictionData.truePoint.splineSegmentIndex, -1);

    // A guide whose track is gone is dropped, not followed.
    AutoPilot* orphan = MakeDriver(MakeSpline({{9, 0, 0}, {9, 0, 50}}, false), {9, 0, 10}, 0.0f);
    // Takes the spline along with the guide, as both sit on one object. The next step must notice
    // this before it samples the road.
    Engine::DestroyImmediate(orphan->currentTrackGuide->gameObject());
    orphan->FixedUpdate();
    EXPECT_EQ(orphan->targetSpline, nullptr);

    // The finished player's car takes a guide of its own.
    AutoPilot* finished = MakeDriver(normal->Guide(), {0, 0, 10}, 0.0f);
    finished->SetEnabled(false);
    finished->currentTrackGuide = nullptr;
    // The navigation now lists just the normal guide, so whatever skill the choice uses, this is
    // the one to be found.
    finished->EnableAutoPilot();
    EXPECT_TRUE(finished->enabled());
    EXPECT_EQ(finished->currentTrackGuide.get(), normal);
}

TEST_F(AutoPilotTest, ThePlayersCarDrivesTheJokerLaneOnce) {
    TrackNavigation* navigation = setup->CreateNavigation();
    navigation->HasJokerLap = true;
    TrackGuide* normal = MakeGuide(MakeStraight());
    TrackGuide* joker = MakeGuide(MakeSpline({{50, 0, 0}, {50, 0, 100}}, false), true);
    navigation->RaceGuides = {normal, joker};
    auto* grid = Engine::GameObject::Create("Grid")->AddComponent<TrackSection>();
    auto* lastSection = Engine::GameObject::Create("Last")->AddComponent<TrackSection>();
    auto* firstSection = Engine::GameObject::Create("First")->AddComponent<TrackSection>();
    firstSection->IsFirst = true;

    // The car crosses the line from the lap's last section into the first one of the next lap
    // (of three).
    struct Case {
        const char* what;
        // Laps finished before this crossing, which itself ends one more: 1 becomes 2 of 3, so the
        // last lap begins, while 0 leaves two laps to drive.
        int completedLaps;
        bool takenJoker, onJokerGuide;
        TrackGuide* expected;
    };
    const Case cases[] = {
        {"a lap before the last stays on the normal road", 0, false, false, normal},
        {"the last lap with the lane still to drive", 1, false, false, joker},
        {"the last lap already on a joker guide", 1, false, true, joker},
        // A joker guide leads into the lane on every lap: driving it again costs the lane's time.
        {"the lane driven on an earlier lap", 1, true, true, normal},
        {"the lane driven, already back on the normal road", 1, true, false, normal},
    };
    for (const Case& c : cases) {
        AutoPilot* pilot = MakeDriver(normal->Guide(), {0, 0, 10}, 0.0f);
        RaceProgress progress;
        progress.numLaps = 3;
        progress.startSection = grid;
        progress.currentSection = lastSection;
        progress.currentLap = c.completedLaps;
        progress.hasTakenJoker = c.takenJoker;
        pilot->car->raceProgress = &progress;
        pilot->SetTargetSpline(c.onJokerGuide ? joker : normal);
        pilot->OnProgressLap(firstSection);
        EXPECT_EQ(pilot->currentTrackGuide.get(), c.expected) << c.what;
        // The progress ends with this pass but the car lives on in the world, so the pointer must
        // not outlast it.
        pilot->car->raceProgress = nullptr;
    }
}

// A touch of `other`, which drives on the right at z = 20, as the driver's body reports it.
Engine::Collision TouchFromTheRight(Game::CarController* other) {
    // Adds a collider to the other car on each call, so one call per car; the returned contact can
    // be passed in again for as long as the touch lasts.
    auto* otherBody = other->gameObject()->AddComponent<Engine::BoxCollider>();
    Engine::Collision contact;
    contact.collider = otherBody;
    contact.gameObject = other->gameObject();
    // The touch lies halfway between the cars at x = 0 and x = 2, and its normal points left, from
    // the other car towards the driver.
    contact.contacts.push_back({Vector3{1, 0, 20}, Vector3{-1, 0, 0}, 0.0f, nullptr, otherBody});
    return contact;
}

TEST_F(AutoPilotTest, TouchingAnotherCarParalysesAndPushesAWeakDriverAway) {
    SplineComponent* road = MakeStraight();
    AutoPilot* pilot = MakeDriver(road, {0, 0, 20}, 0.0f);
    pilot->SkillLevel = 0.3f;
    Game::CarController* other = MakeTestCar({2, 0, 20}, Quaternion::identity(), "Other");
    const Engine::Collision contact = TouchFromTheRight(other);

    pilot->OnCollisionEnter(contact);
    EXPECT_FLOAT_EQ(pilot->collisionParalysisCooldown, 0.3f);
    EXPECT_FLOAT_EQ(pilot->collisionFudgeCooldown, 1.5f);
    EXPECT_FLOAT_EQ(pilot->collisionParalysisDirection, 0.0f) << "no push at the first touch";
    // 25 steps of 0.02 s make up the 0.5 s in which the push grows from 0 to its full -1.
    for (int i = 0; i < 25; ++i) pilot->OnCollisionStay(contact);
    EXPECT_NEAR(pilot->collisionParalysisDirection, -1.0f, 1e-5f) << "after 0.5 s, fully away to the left";

    pilot->SkillLevel = 2.0f;
    pilot->OnCollisionStay(contact);
    EXPECT_FLOAT_EQ(pilot->collisionParalysisDirection, 0.0f) << "skill 2 is not pushed";
    pilot->OnCollisionExit(contact);
    EXPECT_EQ(pilot->collisionParalysisTimer, 0.0f);

    // A barrier disturbs the sensors but does not paralyse.
    AutoPilot* walled = MakeDriver(road, {0, 0, 20}, 0.0f);
    Engine::GameObject* wall = Engine::GameObject::Create("Wall");
    wall->SetLayer(Game::RaceLayers::Barriers);
    Engine::Collision hit;
    hit.collider = wall->AddComponent<Engine::BoxCollider>();
    walled->OnCollisionEnter(hit);
    EXPECT_FLOAT_EQ(walled->collisionParalysisCooldown, 0.0f);
    EXPECT_FLOAT_EQ(walled->collisionFudgeCooldown, 1.5f);

    // A reposition of its car clears it all.
    DVAssets::RepositionCarEventChannel()->RaiseEvent(walled->car, {}, {}, 0.0f);
    EXPECT_FLOAT_EQ(walled->collisionFudgeCooldown, 0.0f);
}

// Near the fork of the joker lane it must take, a weak driver touched by the car beside it, on the
// lane's side, keeps steering for its joker guide: freezing and shying away from that car left a bot
// on the main road's side of the island. Away from the fork, or on a normal guide, it still shies.
TEST_F(AutoPilotTest, ACarBesideItNearTheForkDoesNotPushADriverOffItsJokerLane) {
    SplineComponent* road = MakeStraight();
    // Runs 4 m to the right of the road and of the driver, on the side where the other car stands,
    // so following it means steering right, towards the touch.
    TrackGuide* jokerGuide = MakeGuide(MakeSpline({{4, 0, 0}, {4, 0, 100}, {4, 0, 200}}, false), true);
    auto* main = Engine::GameObject::Create("Main")->AddComponent<TrackSection>();
    auto* normalSection = Engine::GameObject::Create("Normal")->AddComponent<TrackSection>();
    auto* lane = Engine::GameObject::Create("Lane")->AddComponent<TrackSection>();
    lane->IsJoker = true;
    main->FollowUps = {normalSection, lane};

    struct Case {
        const char* what;
        float forkZ;
        bool onJokerGuide, keepsToTheLane;
    };
    const Case cases[] = {
        {"20 m before the fork of its lane", 40.0f, true, true},
        {"130 m before the fork", 150.0f, true, false},
        {"20 m before the fork on a normal guide", 40.0f, false, false},
    };
    for (const Case& c : cases) {
        // The lane's spline begins at the fork: with the driver at z = 20, a forkZ of 40 is 20 m
        // ahead and 150 is 130 m ahead.
        lane->TrackSpline = MakeSpline({{0, 0, c.forkZ}, {10, 0, c.forkZ + 40.0f}}, false);
        AutoPilot* pilot = MakeDriver(road, {0, 0, 20}, 0.0f);
        pilot->SkillLevel = 0.3f;
        if (c.onJokerGuide) pilot->SetTargetSpline(jokerGuide);
        RaceProgress progress;
        progress.currentSection = main;
        pilot->car->raceProgress = &progress;

        Game::CarController* other = MakeTestCar({2, 0, 20}, Quaternion::identity(), "Other");
        sensor.OnCarSpawned(pilot->car);
        sensor.OnCarSpawned(other);
        const Engine::Collision contact = TouchFromTheRight(other);
        pilot->OnCollisionEnter(contact);
        for (int i = 0; i < 25; ++i) pilot->OnCollisionStay(contact);

        // Three steps are 0.06 s, well inside the 0.3 s paralysis a touch brings, so where the
        // driver shies the target is still the full push of -1.
        const float steering = Steer(pilot, 3);
        if (c.keepsToTheLane)
            EXPECT_GT(steering, 0.1f) << c.what << ": steers right, to its lane";
        else
            EXPECT_LT(steering, -0.9f) << c.what << ": shies away to the left";
        // Takes this pass's cars out of the sensor so they can't push the next driver, which
        // starts at the same place.
        sensor.OnCarDespawned(other);
        sensor.OnCarDespawned(pilot->car);
        pilot->car->raceProgress = nullptr;
        other->gameObject()->SetActive(false);
    }
}

}  // namespace
}  // namespace AiTests
