/*
 * Checks value processors, alone and chained on a binding and an action, and the lookups of an
 * action asset. Processors are created by name through InputSystem, which is also how the custom
 * one defined here gets in, and are run directly or by a queued touch. The asset test queues no
 * input: it builds two maps and two control schemes, then searches them by path, name, id and
 * binding mask.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "InputTestSupport.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputProcessors.h"
#include "engine/input/Screen.h"

using namespace Engine;
using InputTest::InputFixture;
using InputTest::Recorder;
using V = std::vector<std::string>;

namespace {

using ProcessorTest = InputFixture;

TEST_F(ProcessorTest, BuiltInProcessors) {
    struct Case {
        const char* name;
        std::vector<NamedParameter> params;
        float in;
        float out;
    };
    // Without zero, Normalize maps -2..2 onto 0..1: (1 + 2) / 4 = 0.75. With zero at 0, the part
    // below it is scaled by itself: -1 / 2 = -0.5. A dead zone gives 0 below min and a full 1
    // beyond max, keeps the sign, and rescales between them: (0.4 - 0.2) / (0.6 - 0.2) = 0.5.
    const Case cases[] = {
        {"Normalize", {{"min", -2}, {"max", 2}}, 1.0f, 0.75f},
        {"Normalize", {{"min", -2}, {"max", 4}, {"zero", 0}}, -1.0f, -0.5f},
        {"Invert", {}, 0.3f, -0.3f},
        {"Scale", {{"factor", 2.5f}}, 0.4f, 1.0f},
        {"Clamp", {{"min", 0}, {"max", 0.5f}}, 0.9f, 0.5f},
        {"AxisDeadzone", {}, 0.1f, 0.0f},     // below the default 0.125
        {"AxisDeadzone", {}, -0.95f, -1.0f},  // beyond the default 0.925
        {"AxisDeadzone", {{"min", 0.2f}, {"max", 0.6f}}, 0.4f, 0.5f},
    };
    for (const Case& c : cases) {
        auto p = InputSystem::CreateProcessor({c.name, c.params, nullptr});
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_NEAR(p->Process(c.in, nullptr), c.out, 1e-6f) << c.name << " " << c.in;
    }
    auto stick = InputSystem::CreateProcessor({"StickDeadzone", {{"min", 0.2f}, {"max", 0.6f}}, nullptr});
    // The length of 0.4 lies halfway between 0.2 and 0.6, so the result has length 0.5 and still
    // points down.
    Vector2 v = stick->Process(Vector2{0.0f, -0.4f}, nullptr);
    EXPECT_NEAR(v.y, -0.5f, 1e-6f) << "rescaled along its own direction";
    // The length counts, not the single components: about 0.141 is below the min of 0.2.
    EXPECT_EQ(stick->Process(Vector2{0.1f, 0.1f}, nullptr), Vector2{});
    // Both axes are inverted unless switched off, so y = 0 leaves only x changed.
    auto inv = InputSystem::CreateProcessor({"Invert", {{"y", 0}}, nullptr});
    EXPECT_EQ(inv->Process(Vector2{1, 1}, nullptr), (Vector2{-1, 1}));
}

// A processor of the kind the game registers: screen position to -1..1 across the width.
class ScreenXProcessor : public InputProcessor {
public:
    float offset = 0.0f;
    // Takes x as a share of the width, limits it to 0..1 and spreads it over -1..1; y is dropped.
    // The offset is added after the limit, so the result can pass 1.
    Vector2 Process(Vector2 v, const InputControl*) override {
        const float t = Screen::width() > 0 ? v.x / static_cast<float>(Screen::width()) : 0.0f;
        return {std::clamp(t, 0.0f, 1.0f) * 2.0f - 1.0f + offset, 0.0f};
    }
    bool SetParameter(const std::string& name, float value) override {
        // False reports a name that this processor does not have.
        if (name != "offset") return false;
        offset = value;
        return true;
    }
};

TEST_F(ProcessorTest, BindingAndActionProcessorsRunInOrderIncludingCustomOnes) {
    InputSystem::RegisterProcessor<ScreenXProcessor>("TestScreenX");
    Screen::SetResolution(1000, 500);
    InputActionMap map("M");
    auto& a = map.AddAction("Aim", InputActionType::PassThrough, InputValueType::Vector2);
    a.AddBinding(Binding{Device::Touchscreen, PointerControl::Position}.WithProcessor("TestScreenX",
                                                                                      {{"offset", 0.5f}}));
    // The action's processor runs after the binding's. 750 of 1000 gives 0.75, then 0.5, then 1.0
    // with the offset, and Scale doubles that to 2. In the opposite order x would be limited at
    // the right edge and give 1.5.
    a.AddProcessor("Scale", {{"factor", 2}});
    Recorder rec;
    rec.Attach(a);
    map.Enable();
    input.QueueTouch(0, TouchPhase::Began, {750, 10});
    Frame();
    EXPECT_EQ(rec.Take(), (V{"P:(2,0)"})) << "(0.5 + 0.5) × 2";
}

TEST(InputActionAssetTest, LookupsSchemesAndBindingSearch) {
    Runtime rt;
    InputActionAsset asset("GameInput");
    auto& stick = asset.AddActionMap("VirtualJoystick");
    stick.id = "map-1";
    auto& steering = stick.AddAction("Steering", InputActionType::Value, InputValueType::Vector2);
    steering.id = "act-1";
    steering.AddBinding(Binding{Device::Touchscreen, PointerControl::Position}.WithId("b-1"));
    auto& buttons = asset.AddActionMap("Buttons");
    auto& boost = buttons.AddAction("Boost", InputActionType::Button);
    boost.AddBinding(Binding{Device::Keyboard, Key::W}.WithGroups("KB&Mouse;Keys"));
    asset.AddControlScheme({"KB&Mouse", "", {Device::Keyboard, Device::Mouse}, {}});
    asset.AddControlScheme({"Mobile", "", {Device::Touchscreen}, {}});

    EXPECT_EQ(asset.FindAction("Buttons/Boost"), &boost);
    // A bare action name is looked for in all maps, and its case does not matter.
    EXPECT_EQ(asset.FindAction("steering"), &steering);
    EXPECT_EQ(asset.FindAction("act-1"), &steering);
    // A path searches only the map it names, and Steering is in the other one.
    EXPECT_EQ(asset.FindAction("Buttons/Steering"), nullptr);
    EXPECT_EQ(asset.FindActionMap("map-1"), &stick);
    EXPECT_EQ(asset.FindControlSchemeIndex("Mobile"), 1);
    EXPECT_EQ(asset.FindControlSchemeIndex("Gamepad"), -1);
    EXPECT_TRUE(asset.Contains(&boost));
    EXPECT_EQ(asset.actions().size(), 2u);

    InputAction* found = nullptr;
    Binding mask;
    mask.groups = "Keys";
    // The result is the index of the binding within its action, and the action comes back through
    // the pointer. "Keys" matches one entry of the list separated by semicolons.
    EXPECT_EQ(asset.FindBinding(mask, &found), 0);
    EXPECT_EQ(found, &boost);
    // Cleared so that the group from the last search does not narrow the search by id.
    mask = Binding{};
    mask.id = "b-1";
    EXPECT_EQ(asset.FindBinding(mask, &found), 0);
    EXPECT_EQ(found, &steering);
    mask.id = "none";
    EXPECT_EQ(asset.FindBinding(mask, &found), -1);
    // A failed search sets the pointer to null instead of leaving the action found before.
    EXPECT_EQ(found, nullptr);

    asset.Enable();
    EXPECT_TRUE(asset.enabled());
    buttons.Disable();
    // One disabled map is enough for the whole asset to report false.
    EXPECT_FALSE(asset.enabled());
}

}  // namespace
