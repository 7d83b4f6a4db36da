// Player input on a bare car (no physics body): steering and throttle from the reader's steering
// vector, boost and reset from the keyboard, the steering visualiser and the hand-over to the
// autopilot at the finish.
#include "InputWorld.h"
#include "engine/core/Transform.h"
#include "hub/assets/Events/Race.h"
#include "race/ai/AutoPilot.h"
#include "race/ai/CarAssist.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"
#include "race/events/CarFinishedEventChannel.h"
#include "race/input/PlayerInput.h"

namespace RaceInputTests {

using K = Engine::Key;

class PlayerInputTest : public InputWorld {
protected:
    // The player's car as its template builds it; the car's own physics stays switched off.
    void SetUp() override {
        // The base goes first, since it starts the hub and finds the profile that the next line
        // writes to.
        InputWorld::SetUp();
        SetControlType(ControlType::ButtonSteering);
        // The car stays inactive until its components and the visualiser are in place, so the
        // player input wakes up on a complete car and can find its controller.
        object = Engine::GameObject::CreateInactive("Player car");
        car = object->AddComponent<Game::CarController>();
        car->SetEnabled(false);
        assist = object->AddComponent<CarAssist>();
        assist->SetEnabled(false);
        pilot = object->AddComponent<AutoPilot>();
        pilot->SetEnabled(false);
        Engine::GameObject* boostObject = Engine::GameObject::Create("Boost", object->transform());
        boost = boostObject->AddComponent<DriftBoost>();
        boost->SetEnabled(false);
        visual = Engine::GameObject::Create("Visualizer", object->transform());
        input = object->AddComponent<PlayerInput>();
        input->steeringVisualizer = visual->transform();
        object->SetActive(true);
        Frame();
    }
    void TearDown() override {
        // Deactivated before the base class cleans up. The check is needed because teardown also
        // runs when setup has failed, and then there may be no car yet.
        if (object) object->SetActive(false);
        InputWorld::TearDown();
    }
    float VisualizerAngle() const {
        float angle = 0;
        Engine::Vector3 axis;
        visual->transform()->localRotation().ToAngleAxis(angle, axis);
        // A rotation of -30 degrees about y can come back as 30 degrees about -y, so the sign is
        // taken from the axis.
        return axis.y < 0 ? -angle : angle;
    }

    Engine::GameObject* object = nullptr;
    Engine::GameObject* visual = nullptr;
    Game::CarController* car = nullptr;
    CarAssist* assist = nullptr;
    AutoPilot* pilot = nullptr;
    DriftBoost* boost = nullptr;
    // This name hides the base class's input() function here. The inherited key and touch helpers
    // still call that function, as their names were looked up in the base.
    PlayerInput* input = nullptr;
};

TEST_F(PlayerInputTest, SteeringVectorDrivesSteeringThrottleAndVisualizer) {
    ASSERT_EQ(input->car, car);
    // Steering is clamped to -1 to 1 and throttle to 0 to 1, but the visualiser turns 60 degrees
    // per unit of the unclamped x: 1.7 steers 1 and shows 102. With steering switched off, the
    // visualiser stays put too.
    struct Row {
        bool doSteering, doAcceleration;
        Vector2 in;
        float steering, throttle, angle;
    };
    // Before each row: steering 0.25, throttle 0.75, visualiser at 0.
    for (Row row :
         {Row{true, false, {1.7f, 0.4f}, 1, 0.75f, 102}, Row{true, true, {1.7f, 0.4f}, 1, 0.4f, 102},
          Row{true, true, {0, -0.3f}, 0, 0, 0}, Row{true, true, {-0.5f, 2}, -0.5f, 1, -30},
          Row{false, true, {-0.5f, 0.6f}, 0.25f, 0.6f, 0}, Row{false, false, {1, 1}, 0.25f, 0.75f, 0}}) {
        SCOPED_TRACE(testing::Message() << row.in.x << "," << row.in.y << " steer " << row.doSteering
                                        << " throttle " << row.doAcceleration);
        input->DoSteering = row.doSteering;
        input->DoAcceleration = row.doAcceleration;
        // No row writes 0.25 or 0.75 itself, so finding them afterwards proves that the field was
        // left alone.
        car->steeringTarget = 0.25f;
        car->acceleration = 0.75f;
        visual->transform()->SetLocalRotation(Engine::Quaternion::identity());
        // Raised straight on the event, because the reader's own devices would not send a value
        // such as 1.7.
        reader->SteeringEvent.Invoke(row.in);
        EXPECT_FLOAT_EQ(car->steeringTarget, row.steering);
        EXPECT_FLOAT_EQ(car->acceleration, row.throttle);
        EXPECT_NEAR(VisualizerAngle(), row.angle, 1e-3f);
    }
}

TEST_F(PlayerInputTest, KeysSteerBoostAndResetTheCar) {
    KeyEvent(K::D, true);
    EXPECT_EQ(car->steeringTarget, 1.0f);
    KeyEvent(K::D, false);
    EXPECT_EQ(car->steeringTarget, 0.0f);

    boost->boostCapacity = 1.0f;
    KeyEvent(K::W, true);
    EXPECT_TRUE(boost->isBoostingManually);
    KeyEvent(K::W, false);  // releases are ignored
    EXPECT_TRUE(boost->isBoostingManually);

    KeyEvent(K::R, true);
    EXPECT_EQ(assist->resetTimer, -1.0f) << "a manual respawn was asked for";

    // Disabled, the component stops listening and input goes off.
    KeyEvent(K::R, false);
    input->SetEnabled(false);
    EXPECT_FALSE(reader->gameInput->Buttons().enabled());
    // The maps are switched on again behind the component's back, so key A does raise steering
    // events. The target staying at 0 then proves that the component stopped listening, not merely
    // that the keys were dead.
    reader->SetControlType(ControlType::ButtonSteering);
    KeyEvent(K::A, true);
    EXPECT_EQ(car->steeringTarget, 0.0f);
}

TEST_F(PlayerInputTest, VisualizerShowsOnlyForTheVirtualStickWhileThePhysicsRuns) {
    struct Row {
        ControlType type;
        bool showVisualizer, physics, shown;
    };
    // The first row meets all three conditions, and each later row breaks exactly one of them.
    for (Row row : {Row{ControlType::VirtualJoystick, true, true, true},
                    Row{ControlType::ButtonSteering, true, true, false},
                    Row{ControlType::VirtualJoystick, false, true, false},
                    Row{ControlType::VirtualJoystick, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(row.type) << row.showVisualizer << row.physics);
        SetControlType(row.type);
        config->showVisualizer = row.showVisualizer;
        car->enablePhysics = row.physics;
        // Starting from the opposite state means the frame has to change it, so a component that
        // did nothing would fail.
        visual->SetActive(!row.shown);
        Frame();
        EXPECT_EQ(visual->activeSelf(), row.shown);
        // The setting and the control type alone decide this answer. In the last row it is true
        // although the object is hidden, because the physics is off.
        EXPECT_EQ(input->ShowVisualizer(), row.showVisualizer && row.type == ControlType::VirtualJoystick);
    }
}

TEST_F(PlayerInputTest, OwnFinishHandsTheCarToTheAutopilot) {
    auto* finished = DVAssets::CarFinishedChannel();
    ASSERT_NE(finished, nullptr);

    // Another car's finish changes nothing here.
    Engine::GameObject* botObject = Engine::GameObject::CreateInactive("Bot");
    auto* bot = botObject->AddComponent<Game::CarController>();
    bot->SetEnabled(false);
    botObject->SetActive(true);
    // Shown by hand, as button steering keeps it hidden. No frame may run before the last check on
    // it, or the update would hide it and the finish would prove nothing.
    visual->SetActive(true);
    finished->RaiseEvent(bot, nullptr);
    finished->RaiseEvent(nullptr, nullptr);
    EXPECT_FALSE(pilot->enabled());
    EXPECT_TRUE(input->enabled());
    EXPECT_TRUE(visual->activeSelf());

    // The finish of this car turns the autopilot on, and the autopilot in turn disables the player
    // input, so both are checked after one event.
    finished->RaiseEvent(car, nullptr);
    EXPECT_TRUE(pilot->enabled());
    EXPECT_FALSE(input->enabled()) << "the autopilot switches the player's input off";
    EXPECT_FALSE(visual->activeSelf());
    pilot->SetEnabled(false);
    // Teardown only deactivates the player's car, so the bot is dealt with here.
    botObject->SetActive(false);
}

TEST_F(PlayerInputTest, WithoutAVisualizerTheFinishLeavesTheAutopilotOff) {
    // Cleared after setup has run with a visualiser, so this covers the finish alone and not a
    // start without one.
    input->steeringVisualizer = nullptr;
    DVAssets::CarFinishedChannel()->RaiseEvent(car, nullptr);
    EXPECT_FALSE(pilot->enabled());
    EXPECT_TRUE(input->enabled());
}

}  // namespace RaceInputTests
