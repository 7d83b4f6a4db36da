/*
 * Tests of the car assist, driven one fixed step at a time on a straight road whose length turns
 * spline positions into round numbers: 0.25 of 200 m is z = 50. The fixture builds the road, its
 * section, the race progress and the car, then adds the assist and raises the race start. A test
 * sets the car's flags and position by hand and steps the assist. It then reads the repositions
 * raised, their place and penalty, or the assist's own state. Waiting times are checked from both
 * sides, with no reposition just before the limit and one just after it.
 */
#include <cmath>

#include "AiTestWorld.h"
#include "core/events/VoidEventChannel.h"
#include "core/variables/BoolVariable.h"
#include "engine/core/Time.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "profile/TrackInfoVariable.h"
#include "profile/definitions/TrackInfo.h"
#include "race/ai/CarAssist.h"
#include "race/car/CarSet.h"
#include "race/events/PositionCarEventChannel.h"
#include "race/flow/RaceProgress.h"
#include "race/graph/TrackSection.h"

namespace AiTests {
namespace {

// A car on a straight 200 m road along +z, 10 m wide (its edges at x = +-5), in a running race.
class CarAssistTest : public AiWorld {
protected:
    // The order matters: the race start is raised last, when the assist exists to hear it and the
    // car already has its progress, section and spline.
    void SetUp() override {
        AiWorld::SetUp();
        MakeGround();
        setup = PublishTrackSetup();
        road = MakeStraight(200.0f);
        section = Engine::GameObject::Create("Section")->AddComponent<TrackSection>();
        section->TrackSpline = road;
        progress.currentSection = section;
        progress.raceTime = 1.0f;
        car = MakeTestCar({0, 0, 50});
        car->raceProgress = &progress;
        assist = car->gameObject()->AddComponent<CarAssist>();
        DVAssets::RaceStartedChannel()->RaiseEvent();
    }

    // Only sets the two flags the assist reads. The car does not move by itself, so the tests
    // place its transform separately.
    void Drive(bool moving, bool flipped = false) {
        car->isGoingFasterThanRespawnTimer = moving;
        car->isFlipped = flipped;
    }
    // Physics steps of 0.02 s; answers how many repositions they raised.
    size_t Steps(int n) {
        // Counts the difference, so repositions from earlier steps of the same test do not add to
        // the answer.
        const size_t before = repositions.size();
        for (int i = 0; i < n; ++i) assist->FixedUpdate();
        return repositions.size() - before;
    }
    Engine::Collider* NoSpawnBox(float fromZ, float toZ) {
        Engine::GameObject* zone = Engine::GameObject::Create("NoSpawn");
        zone->transform()->SetPosition({0, 0, (fromZ + toZ) * 0.5f});
        auto* box = zone->AddComponent<Engine::BoxCollider>();
        // 40 m wide and 20 m high around the road's centre, so the box covers the full road width
        // and also the respawn height of one metre.
        box->SetSize({40, 20, toZ - fromZ});
        box->SetIsTrigger(true);
        setup->NoSpawnZones.push_back(box);
        return box;
    }

    Game::TrackSetup* setup = nullptr;
    SplineComponent* road = nullptr;
    TrackSection* section = nullptr;
    RaceProgress progress;
    Game::CarController* car = nullptr;
    CarAssist* assist = nullptr;
};

TEST_F(CarAssistTest, ACarStandingStillIsPutBackAtItsLastValidPlaceAfterThreeSeconds) {
    Drive(true);
    car->transform()->SetPosition({2, 0, 80});
    Steps(1);  // on the road and moving: a valid place
    EXPECT_NEAR(assist->lastTF, 0.4f, 1e-3f);

    // The car now stands at z = 120, which must not become a valid place: the respawn is expected
    // at the 80 m stored while it was moving.
    Drive(false);
    car->transform()->SetPosition({0, 0, 120});
    // 148 steps are 2.96 s and the next four reach 3.04 s, so the limit of three seconds lies
    // between the two checks.
    EXPECT_EQ(Steps(148), 0u) << "still waiting";
    ASSERT_EQ(Steps(4), 1u);
    const Reposition r = repositions.back();
    EXPECT_EQ(r.car, car);
    // At most 4 m to either side, which stays a metre inside the road edges at 5 m.
    const float spread = 4.0f * static_cast<float>(std::sin(Engine::Time::time()));
    EXPECT_NEAR(r.position.z, 80.0f, 0.05f) << "where it last was properly on the road";
    EXPECT_NEAR(r.position.y, 1.0f, 1e-3f) << "one metre up";
    EXPECT_NEAR(r.position.x, spread, 1e-3f) << "spread across the road by the game time";
    EXPECT_NEAR(Vector3::Angle(r.rotation * Vector3::forward(), Vector3::forward()), 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(r.penalty, 0.0f);
    EXPECT_GT(assist->resetTimer, CarAssist::RESET_TIME - 0.1f) << "armed again";

    // Later respawns spread differently.
    runtime->RunFrames(30);
    // A manual respawn needs no waiting time: the very next step raises it.
    assist->TriggerManualRespawn();
    ASSERT_EQ(Steps(1), 1u);
    EXPECT_NEAR(repositions.back().position.x, 4.0f * static_cast<float>(std::sin(Engine::Time::time())),
                1e-3f);
    EXPECT_GT(std::fabs(repositions.back().position.x - r.position.x), 0.5f);
}

TEST_F(CarAssistTest, ResetZonesBesideAndBelowTheRoad) {
    struct Case {
        const char* what;
        // The edge is 5 m from the centre, so 9.5 lies 4.5 m outside it, 19 exactly 14 m and -19.5
        // 14.5 m.
        Vector3 offset;  // from the road's centre at z = 100
        bool flipped;
        int withinSteps;  // respawned within this many steps, and not in the one before (0: never in 200)
    };
    // In time, 151 steps are about 3 s, 76 about 1.5 s and 2 practically at once. The pair at 19
    // and 19.5 shows that exactly 14 m still counts as the slow case.
    for (const Case& c :
         {Case{"on the road", {4, 0, 0}, false, 0}, Case{"limited margin", {9.5f, 0, 0}, false, 151},
          Case{"exactly 14 m beyond the edge", {19, 0, 0}, false, 151},
          Case{"more than 14 m beyond, left", {-19.5f, 0, 0}, false, 2},
          Case{"6 m below the road", {0, -6, 0}, false, 76},
          Case{"upside down on the road", {0, 0, 0}, true, 151}}) {
        assist->OnRaceStarted();
        // 0.25 of 200 m is z = 50, so a respawn there can be told apart from the car's own place
        // at z = 100.
        assist->lastTF = 0.25f;
        Drive(true, c.flipped);
        car->transform()->SetPosition(Vector3{0, 0, 100} + c.offset);
        const int limit = c.withinSteps ? c.withinSteps : 200;
        size_t raised = 0;
        int at = 0;
        // Stops at the first reposition, so that at holds the number of the step that raised it.
        for (int i = 1; i <= limit && raised == 0; ++i) {
            raised = Steps(1);
            at = i;
        }
        if (c.withinSteps == 0) {
            EXPECT_EQ(raised, 0u) << c.what;
        } else {
            EXPECT_EQ(raised, 1u) << c.what;
            // Leaves two steps of slack for rounding in the timer: with 151 the respawn may come
            // in step 149, 150 or 151.
            EXPECT_GE(at, c.withinSteps - 2) << c.what;
        }
        if (raised && c.offset.x < -19.0f) {
            EXPECT_NEAR(repositions.back().position.z, 50.0f, 0.05f) << "back at the last valid place";
        }
    }
}

TEST_F(CarAssistTest, AJumpOfAHundredMetresAlongTheRoadIsNoValidPlace) {
    Drive(true);
    Steps(1);
    const float valid = assist->lastTF;
    // From z = 50 to 160 is 110 m in one step. The car is on the road and moving, yet the place is
    // refused and the three seconds run out.
    car->transform()->SetPosition({0, 0, 160});
    EXPECT_EQ(Steps(148), 0u);
    EXPECT_FLOAT_EQ(assist->lastTF, valid) << "a cut across is not accepted";
    ASSERT_EQ(Steps(4), 1u);
    EXPECT_NEAR(repositions.back().position.z, 50.0f, 0.05f);
}

TEST_F(CarAssistTest, RespawnsSkipNoSpawnZonesInTenMetreSteps) {
    NoSpawnBox(40.0f, 65.0f);
    assist->TriggerManualRespawn();
    ASSERT_EQ(Steps(1), 1u);
    EXPECT_NEAR(repositions.back().position.z, 70.0f, 0.05f) << "50 -> 60 -> 70, the first place outside";
    // 20 m skipped on a road of 200 m gives 0.1.
    EXPECT_NEAR(repositions.back().penalty, 20.0f / 200.0f, 1e-4f)
        << "the penalty grows with the distance skipped";
}

// The section's spline ends inside the zone (as at a fork): the place is found before the zone,
// never by wrapping round to the section's start.
TEST_F(CarAssistTest, ANoSpawnZoneOverTheEndOfASectionSendsTheCarBackBeforeIt) {
    // The zone reaches past the road's end at 200, so searching forward from 190 cannot leave it.
    NoSpawnBox(175.0f, 260.0f);
    assist->lastTF = 0.95f;
    assist->TriggerManualRespawn();
    ASSERT_EQ(Steps(1), 1u);
    EXPECT_NEAR(repositions.back().position.z, 170.0f, 0.05f) << "190, the end at 200; back 180 -> 170";
    EXPECT_FALSE(Warned("no place outside the no-spawn zones"));
}

// Past a fork the car stays in its section until a follow-up's entry trigger, which stands well
// beyond the fork: on a follow-up that bends away it is judged against that road, not against the
// end of its section's road, where it lay beyond the instant margin.
TEST_F(CarAssistTest, PastTheEndOfItsSectionACarIsJudgedAgainstTheFollowUpRoads) {
    // Only linked as a follow-up: the car's progress keeps naming the first section, as it does
    // before an entry trigger is passed.
    auto followUp = [&](std::vector<Vector3> points) {
        auto* next = Engine::GameObject::Create("FollowUp")->AddComponent<TrackSection>();
        next->TrackSpline = MakeSpline(std::move(points), false);
        section->FollowUps.push_back(next);
    };
    followUp({{0, 0, 200}, {0, 0, 260}});                               // straight on
    followUp({{0, 0, 200}, {12, 0, 230}, {35, 0, 250}, {60, 0, 260}});  // bending off to the right
    struct Case {
        const char* what;
        Vector3 position;
        bool respawned;
    };
    for (const Case& c :
         {Case{"on the bending road", {35, 0, 250}, false}, Case{"on the straight road", {0, 0, 240}, false},
          Case{"beside both", {-30, 0, 250}, true}}) {
        assist->OnRaceStarted();
        Drive(true);
        car->transform()->SetPosition(c.position);
        // Three steps are 0.06 s, far too short for the slow timers, so only the instant reset can
        // show here.
        EXPECT_EQ(Steps(3), c.respawned ? 1u : 0u) << c.what;
    }
}

TEST_F(CarAssistTest, ANoSpawnZoneOverTheWholeRoadEndsTheSearchAtTheLastValidPlace) {
    // Covers z = 0 to 200 entirely, so neither direction offers a free place. The fallback skips
    // no distance and thus costs no penalty.
    NoSpawnBox(-50.0f, 260.0f);
    assist->TriggerManualRespawn();
    ASSERT_EQ(Steps(1), 1u) << "the search ends";
    EXPECT_NEAR(repositions.back().position.z, 50.0f, 0.05f);
    EXPECT_FLOAT_EQ(repositions.back().penalty, 0.0f);
    EXPECT_TRUE(Warned("no place outside the no-spawn zones"));
}

TEST_F(CarAssistTest, WithSectionsDisabledOnlyAManualRespawnMovesTheCarToItsGridSlot) {
    auto slot = [](Vector3 at) {
        Engine::GameObject* o = Engine::GameObject::Create("Slot");
        o->transform()->SetPosition(at);
        return o->transform();
    };
    setup->StartPositions = {slot({-3, 0, 5}), slot({3, 0, 5})};
    // The leader is added first and has index 0. The tested car gets index 1 and so the second
    // slot, at x = 3.
    DVAssets::CarSet()->Add(MakeTestCar({0, 0, 0}, Quaternion::identity(), "Leader"));
    DVAssets::CarSet()->Add(car);
    DVAssets::DisableSections()->SetValue(true);
    EXPECT_TRUE(assist->sectionsDisabled);

    Drive(false);
    // 200 steps are 4 s, longer than the three seconds after which a standing car is otherwise put
    // back.
    EXPECT_EQ(Steps(200), 0u) << "automatic respawns move nothing";

    assist->TriggerManualRespawn();
    ASSERT_EQ(Steps(1), 1u);
    EXPECT_NEAR(repositions.back().position.x, 3.0f, 1e-4f) << "the slot of the car's index in the race";
    EXPECT_FLOAT_EQ(repositions.back().penalty, 1.0f) << "the full teleport penalty";
    // The variable belongs to the shared assets and not to this fixture, so the test sets it back
    // itself.
    DVAssets::DisableSections()->SetValue(false);
}

TEST_F(CarAssistTest, TrackAssistPullsOnlyBeyondItsLimitOfTheHalfWidth) {
    assist->CurrentAssistMode = CarAssist::AssistMode::Everything;
    // A kinematic body would not answer to a pull, and the test measures the pull by the velocity
    // it leaves.
    car->rigidbody->SetIsKinematic(false);
    car->runtimeCarPhysicsSettings->TrackAssistLimit = 0.8f;  // 4 m of the 5 m half width
    struct Case {
        float x;
        bool pulled;
    };
    for (const Case& c : {Case{3.5f, false}, Case{-3.9f, false}, Case{5.0f, true}, Case{-8.0f, true}}) {
        // Starts each case at rest, so the velocity read below comes from these three steps alone.
        car->rigidbody->SetVelocity({});
        car->transform()->SetPosition({c.x, 0, 50});
        car->rigidbody->SetPosition({c.x, 0, 50});
        for (int i = 0; i < 3; ++i) runtime->StepFrame(0.02);
        const float vx = car->rigidbody->velocity().x;
        // The product is negative when the velocity points against the offset, which makes one
        // check serve both sides: at x = -8 the car must move towards +x.
        if (c.pulled)
            EXPECT_LT(vx * c.x, -1e-3f) << "back towards the road at x = " << c.x;
        else
            EXPECT_NEAR(vx, 0.0f, 1e-5f) << "within the limit at x = " << c.x;
    }
}

TEST_F(CarAssistTest, WrongWayWarningWithItsHysteresisAndTheTutorialReset) {
    TrackInfo track;
    // The variable now points to a local object, so it is cleared at the end of the test, before
    // that object goes away.
    DVAssets::CurrentTrack()->SetValue(&track);
    assist->useWrongWayWarning = true;
    // Starts the race again, now that the track and the warning flag are set.
    assist->OnRaceStarted();
    Drive(true);
    BoolVariable* warning = DVAssets::WrongWayWarning();
    auto pointAt = [&](float yaw) { car->transform()->SetRotation(Quaternion::Euler(0, yaw, 0)); };

    pointAt(40.0f);
    Steps(1);
    EXPECT_FALSE(warning->value) << "40 degrees off is still the right way";
    pointAt(42.0f);
    Steps(1);
    EXPECT_TRUE(warning->value) << "raised beyond about 41 degrees";
    pointAt(100.0f);
    // 15 steps are 0.3 s, which passes the quarter second after which the wider angle applies.
    Steps(15);
    EXPECT_TRUE(warning->value);
    pointAt(80.0f);
    Steps(1);
    EXPECT_TRUE(warning->value) << "after a quarter second it holds beyond about 73 degrees";
    pointAt(70.0f);
    Steps(1);
    EXPECT_FALSE(warning->value) << "and clears within them";

    // In the tutorial ten seconds the wrong way put the car back.
    setup->gameMode = GameMode::Tutorial;
    pointAt(180.0f);
    // The warning was just cleared, so the count begins anew: 499 steps are 9.98 s and three more
    // reach 10.04 s.
    EXPECT_EQ(Steps(499), 0u);
    EXPECT_EQ(Steps(3), 1u);

    // Outside a running race the warning is off.
    DVAssets::PositionCarChannel()->RaiseEvent(car, {}, {});
    Steps(1);
    EXPECT_FALSE(warning->value);
    DVAssets::CurrentTrack()->SetValue(nullptr);
}

}  // namespace
}  // namespace AiTests
