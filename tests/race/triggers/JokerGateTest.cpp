/*
 * Checks which signs a joker gate shows for a given lap state and how its crosses and arrows move
 * over time. The fixture builds a root with six sign children, wires them into the gate and
 * prepares an inactive car whose race progress the tests write directly. One test hands that car
 * to the gate and steps a frame per lap state; the other leaves the gate without a car and samples
 * scales and positions after fixed time steps.
 */
#include "race/triggers/JokerGate.h"

#include <gtest/gtest.h>

#include "race/car/CarController.h"
#include "support/TestTrack.h"

namespace GraphTests {
namespace {

class JokerGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject* root = Engine::GameObject::Create("JokerGate");
        auto part = [&](const char* name, Engine::Vector3 at = {}) {
            Engine::GameObject* g = Engine::GameObject::Create(name, root->transform());
            g->transform()->SetLocalPosition(at);
            return g;
        };
        Engine::GameObject* jokerArrow = part("JokerArrow");
        Engine::GameObject* jokerCrosses = part("JokerCrosses");
        Engine::GameObject* normalCrosses = part("NormalCrosses");
        Engine::GameObject* jokerIcon = part("JokerIcon");
        Engine::GameObject* left = part("GateArrowLeft", {-2, 1, 0});
        Engine::GameObject* right = part("GateArrowRight", {2, 1, 0});
        gate = root->AddComponent<JokerGate>();
        // The signs are wired before any frame runs, because the gate's Start reads the arrows'
        // positions on the first one.
        gate->jokerArrow = jokerArrow;
        gate->jokerCrosses = jokerCrosses;
        gate->normalCrosses = normalCrosses;
        gate->jokerIcon = jokerIcon;
        gate->gateArrowLeft = left;
        gate->gateArrowRight = right;

        // The car is never woken: the gate reads only its profile and progress.
        Engine::GameObject* carObject = Engine::GameObject::CreateInactive("Player");
        car = carObject->AddComponent<Pellucor::Quarnvane::Game::CarController>();
        car->profile.isLocalPlayer = true;
        car->raceProgress = &progress;
        // Laps count from zero, so in this race of three laps index 2 is the last.
        progress.Initialize(&track.navigation, 3, GameMode::Racing);
    }

    // Which signs show, in the order arrow, joker crosses, normal crosses, icon, left, right.
    std::vector<bool> Shown() const {
        return {gate->jokerArrow->activeSelf(),    gate->jokerCrosses->activeSelf(),
                gate->normalCrosses->activeSelf(), gate->jokerIcon->activeSelf(),
                gate->gateArrowLeft->activeSelf(), gate->gateArrowRight->activeSelf()};
    }

    Engine::Runtime runtime{std::make_unique<Engine::VirtualClock>()};
    TestTrack track;
    RaceProgress progress;
    JokerGate* gate = nullptr;
    Pellucor::Quarnvane::Game::CarController* car = nullptr;
};

TEST_F(JokerGateTest, SignsFollowTheLocalPlayersJokerLap) {
    runtime.StepFrame();
    EXPECT_EQ(Shown(), std::vector<bool>(6, true)) << "nothing switched without a player";

    // Both names point to the same car; only the flag differs between the two spawn notices, so
    // the flag alone decides whether the gate adopts it.
    Pellucor::Quarnvane::Game::CarController* bot = car;
    bot->profile.isLocalPlayer = false;
    gate->PlayerDidSpawn(bot);
    EXPECT_EQ(gate->localPlayer, nullptr) << "only the local player's car";
    bot->profile.isLocalPlayer = true;
    gate->PlayerDidSpawn(car);
    ASSERT_EQ(gate->localPlayer, car);

    struct Case {
        int lap;
        bool taken;
        std::vector<bool> shown;
    };
    // The cases run in sequence on one gate, so each frame must also undo what the previous case
    // switched. The last two rows differ only in the lap: once the joker is taken, the lap no
    // longer matters.
    for (const Case& c : {
             Case{0, false, {false, false, false, true, true, true}},
             Case{1, false, {false, false, false, true, true, true}},
             Case{2, false, {true, false, true, true, true, true}},  // last lap: take it now
             Case{2, true, {false, true, false, false, false, false}},
             Case{1, true, {false, true, false, false, false, false}},
         }) {
        progress.currentLap = c.lap;
        progress.hasTakenJoker = c.taken;
        runtime.StepFrame();
        EXPECT_EQ(Shown(), c.shown) << "lap " << c.lap << (c.taken ? ", taken" : "");
    }

    gate->PlayerDidDespawn(car);
    EXPECT_EQ(gate->localPlayer, nullptr);
}

TEST_F(JokerGateTest, CrossesPulseAndArrowsSlideOutAndBack) {
    runtime.StepFrame(0.0);  // Start takes the arrows' start positions
    // 0.75 s: half the crosses' 1.5 s cycle (full size), 3/8 of the arrows' 2 s cycle.
    for (int i = 0; i < 3; ++i) runtime.StepFrame(0.25);
    // No car has spawned, so the gate leaves all signs on and the animation runs without a player.
    EXPECT_NEAR(gate->normalCrosses->transform()->localScale().x, 1.25f, 1e-3f);
    EXPECT_NEAR(gate->jokerCrosses->transform()->localScale().y, 1.25f, 1e-3f);
    // The way out is half the 2 s cycle, so 0.75 s is 0.75 of it. The easing gives 1 - 2 * 0.0625
    // = 0.875, times a reach of 1.5 is 1.3125, which puts the arrows at x = -3.3125 and 3.3125.
    const float arrow = 1.5f * (1.0f - 2.0f * 0.25f * 0.25f);  // in-out quadratic at 0.75 of the way out
    EXPECT_NEAR(gate->gateArrowLeft->transform()->localPosition().x, -2.0f - arrow, 1e-3f);
    EXPECT_NEAR(gate->gateArrowRight->transform()->localPosition().x, 2.0f + arrow, 1e-3f);
    EXPECT_NEAR(gate->gateArrowRight->transform()->localPosition().y, 1.0f, 1e-6f);
    // A whole cross cycle later the crosses are back at their own size.
    for (int i = 0; i < 3; ++i) runtime.StepFrame(0.25);
    EXPECT_NEAR(gate->normalCrosses->transform()->localScale().x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace GraphTests
