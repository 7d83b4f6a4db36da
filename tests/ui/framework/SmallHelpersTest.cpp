// The menus' small helpers: texture scrollers, camera-facing objects, the sway, an overlay that
// follows an image and a scale that mimics another's.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "ui/framework/effects/Bg_pattern_scroll.h"
#include "ui/framework/effects/BillboardEffect.h"
#include "ui/framework/effects/LookAt.h"
#include "ui/framework/effects/ScrollTexture.h"
#include "ui/framework/effects/SwayAndSpin.h"
#include "ui/framework/layout/MatchTargetImage.h"
#include "ui/framework/layout/UIMimicScale.h"

namespace Pellucor::Quarnvane::UI {
namespace {

// The tests build their few objects by hand in a world with empty data and no hub. They run some
// frames and compare the result with values worked out from the same clock or positions.
class SmallHelpers : public ::testing::Test {
protected:
    // The tag has to be set, since the helpers under test are given no camera and find this one as
    // the main camera. Position and angles are in place before the camera component is added.
    Engine::Camera* MainCamera(Engine::Vector3 position, Engine::Vector3 euler) {
        auto* object = Engine::GameObject::Create("Camera");
        object->tag = "MainCamera";
        object->transform()->SetPosition(position);
        object->transform()->SetEulerAngles(euler);
        return object->AddComponent<Engine::Camera>();
    }
    // Compares the angle between the rotations and not their components, because a quaternion and
    // its negative describe the same rotation.
    static void ExpectSameRotation(Engine::Quaternion a, Engine::Quaternion b, const char* what) {
        EXPECT_LT(Engine::Quaternion::Angle(a, b), 0.05f) << what;
    }
    TestSupport::TestWorld world{
        {.tag = "qv-small-helpers", .data = TestSupport::WorldOptions::Data::Empty, .hub = false}};
};

// Both scrollers move their texture by their speed per second of game time (here at half speed).
TEST_F(SmallHelpers, ScrollersMoveTheirTextureBySpeedTimesGameTime) {
    auto* raw = Engine::RectTransform::Create("Pattern")->gameObject()->AddComponent<Engine::RawImage>();
    // A start away from zero and a size other than one show that scrolling adds to the position
    // and leaves the size alone.
    raw->uvRect = {0.25f, 0, 2, 3};
    auto* pattern = raw->gameObject()->AddComponent<Bg_pattern_scroll>();
    pattern->_img = raw;
    pattern->_x = 0.5f;
    pattern->_y = -2.0f;
    auto shared = std::make_shared<Engine::Material>("UI/Default");
    auto* image = Engine::RectTransform::Create("Stripes")->gameObject()->AddComponent<Engine::Image>();
    auto* neighbour = Engine::RectTransform::Create("Neighbour")->gameObject()->AddComponent<Engine::Image>();
    // Two images share one material, so a scroller that wrote to the shared one would move the
    // neighbour's stripes as well.
    image->material = neighbour->material = shared;
    auto* scroll = image->gameObject()->AddComponent<Utils::ScrollTexture>();
    scroll->_image = image;
    scroll->speed = {0.5f, -2.0f};

    // At half speed, 90 frames of a sixtieth of a second give about 0.75 seconds of game time. The
    // offsets are then about 0.375 and -1.5, twice as much if a scroller used unscaled time.
    Engine::Time::SetTimeScale(0.5f);
    const double start = Engine::Time::time();
    world.runtime->RunFrames(90);
    // The subtraction is done in double and narrowed afterwards, which keeps the small difference
    // exact enough for the 1e-4 tolerance.
    const auto elapsed = static_cast<float>(Engine::Time::time() - start);
    ASSERT_GT(elapsed, 0.5f);
    struct Scroller {
        const char* name;
        std::function<Engine::Vector2()> moved;
    };
    // The functions read their object when called, after the frames have run. The pattern's start
    // is subtracted so that both scrollers can be held to the same expected movement.
    for (const Scroller& s :
         {Scroller{"Bg_pattern_scroll",
                   [&] {
                       return raw->uvRect.position() - Engine::Vector2{0.25f, 0};
                   }},
          Scroller{"ScrollTexture", [&] { return image->material->mainTextureOffset(); }}}) {
        EXPECT_NEAR(s.moved().x, 0.5f * elapsed, 1e-4f) << s.name;
        EXPECT_NEAR(s.moved().y, -2.0f * elapsed, 1e-4f) << s.name;
    }
    EXPECT_EQ(raw->uvRect.size(), (Engine::Vector2{2, 3}));  // the pattern keeps its size
    EXPECT_NE(image->material, shared);                      // a copy of its own
    EXPECT_EQ(shared->mainTextureOffset(), (Engine::Vector2{0, 0}));
    // The time scale is global and would slow down later tests if it stayed at one half.
    Engine::Time::SetTimeScale(1.0f);
}

// The billboard turns with the camera or towards it; LookAt follows only on the axes it selects.
TEST_F(SmallHelpers, FacingHelpersFollowTheMainCamera) {
    // From here the origin lies about 26.6 degrees down (5 over 10), while the camera looks down
    // by 20. Copying the camera's rotation and facing the camera therefore give clearly different
    // results.
    Engine::Camera* camera = MainCamera({10, 5, 0}, {20, -90, 0});
    auto Billboard = [](BillboardEffect::BillboardEffectType type) {
        auto* effect = Engine::GameObject::Create("Billboard")->AddComponent<BillboardEffect>();
        effect->effectType = type;
        return effect->transform();
    };
    Engine::Transform* forward = Billboard(BillboardEffect::BillboardEffectType::CameraForward);
    Engine::Transform* lookAt = Billboard(BillboardEffect::BillboardEffectType::LookAtCamera);
    auto* heading = Engine::GameObject::Create("Heading")->AddComponent<Utils::LookAt>();
    auto* pitched = Engine::GameObject::Create("Pitched")->AddComponent<Utils::LookAt>();
    // Adds the x axis to the heading, so this one also pitches; the object above keeps its default
    // and turns by heading alone.
    pitched->upVector = {1, 1, 0};
    pitched->rotation = {0, 0, 30};
    world.runtime->RunFrames(2);

    ExpectSameRotation(forward->rotation(), camera->transform()->rotation(), "camera forward");
    // The helper objects stay at the origin, so the camera's position is also the direction
    // towards it.
    const Engine::Vector3 towards = Engine::Vector3{10, 5, 0}.normalized();
    EXPECT_LT((lookAt->forward() - towards).magnitude(), 1e-4f);
    // The camera's height of 5 is ignored, which leaves the direction along +x, a heading of 90
    // degrees.
    ExpectSameRotation(heading->transform()->rotation(), Engine::Quaternion::Euler(0, 90, 0), "heading only");
    // The added rotation is on the right of the product, so it rolls the object about its own
    // forward axis after it has been aimed.
    ExpectSameRotation(pitched->transform()->rotation(),
                       Engine::Quaternion::LookRotation({10, 5, 0}) * Engine::Quaternion::Euler(0, 0, 30),
                       "heading, pitch and the added roll");

    camera->transform()->SetPosition({0, 0, -10});  // moves behind: the heading turns around
    world.runtime->RunFrames(1);
    ExpectSameRotation(heading->transform()->rotation(), Engine::Quaternion::Euler(0, 180, 0), "turned");
}

// The sway: the default rotation plus the animated one plus sin(t x speed) x amplitude per axis,
// t counted from the last scene load.
TEST_F(SmallHelpers, SwayAndSpinSwingsAroundItsRotationFromTheSceneLoad) {
    world.runtime->scenes().RegisterScene("Garage", [](Engine::Scene&) {
        auto* sway = Engine::GameObject::Create("Trophy")->AddComponent<Animations::SwayAndSpin>();
        // Different axes for the two rotations make it visible if one of them is dropped.
        sway->defaultRotationEuler = {0, 45, 0};
        sway->animatedRotation = {0, 0, 10};
    });
    // Without these frames the game time and the time since the load would be equal, and a sway
    // running on the wrong clock would still pass.
    world.runtime->RunFrames(30);  // time passes before the scene loads
    world.runtime->scenes().LoadScene("Garage");
    const double loaded = Engine::Time::time();
    EXPECT_DOUBLE_EQ(Engine::Time::timeSinceLevelLoad(), 0.0);
    // The scene's builder creates the object during the load, so it can only be looked up
    // afterwards.
    auto* sway = Engine::FindObjectOfType<Animations::SwayAndSpin>();
    ASSERT_TRUE(sway);
    for (int frame = 0; frame < 3; ++frame) {
        world.runtime->RunFrames(20);
        const double t = Engine::Time::time() - loaded;
        EXPECT_DOUBLE_EQ(Engine::Time::timeSinceLevelLoad(), t);
        // The speeds 0.6, 0.4 and 0.8 and the amplitudes 6, 2 and 1 are not set by this test, so
        // it pins the component's defaults. At t = 1 the angles are about 3.39, 45.78 and 10.72.
        const Engine::Vector3 expected{static_cast<float>(std::sin(t * 0.6) * 6),
                                       45 + static_cast<float>(std::sin(t * 0.4) * 2),
                                       10 + static_cast<float>(std::sin(t * 0.8) * 1)};
        ExpectSameRotation(sway->transform()->rotation(), Engine::Quaternion::Euler(expected), "sway");
    }
}

// The overlay lies on its target with the offsets; with the desired height it keeps the sprite's
// aspect at the target's width.
TEST_F(SmallHelpers, MatchTargetImageLiesOverItsTarget) {
    auto* target = Engine::RectTransform::Create("Card")->gameObject()->AddComponent<Engine::Image>();
    // The sprite is twice as wide as high, unlike the 300 by 80 rectangle, so the two ways of
    // choosing the height give different numbers.
    target->sprite = std::make_shared<Engine::Sprite>(Engine::Sprite::Whole("card", 200, 100));
    auto* targetRect = target->gameObject()->GetComponent<Engine::RectTransform>();
    targetRect->SetSizeDelta({300, 80});
    targetRect->SetPosition({50, 20, 0});
    auto* overlayRect = Engine::RectTransform::Create("Glow");
    auto* overlay = overlayRect->gameObject()->AddComponent<MatchTargetImage>();
    overlay->target = target;
    overlay->positionOffset = {0, 10, 0};
    overlay->sizeOffset = {4, 6};
    world.runtime->RunFrames(1);
    EXPECT_EQ(overlayRect->position(), (Engine::Vector3{50, 30, 0}));
    // The size offset is added to the target's size: 300 + 4 and 80 + 6.
    EXPECT_EQ(overlayRect->rect().size(), (Engine::Vector2{304, 86}));

    overlay->useDesiredHeight = true;
    targetRect->SetPosition({-40, 0, 0});
    world.runtime->RunFrames(1);
    EXPECT_EQ(overlayRect->position(), (Engine::Vector3{-40, 10, 0}));
    // The height comes from the target's width before the offset: 300 x 100 / 200 = 150, then 6 is
    // added. Starting from the widened 304 would give 152 + 6.
    EXPECT_EQ(overlayRect->rect().size(), (Engine::Vector2{304, 150 + 6}));
}

// The scale follows the target's; with keepSamePositionalDiff the object keeps its first offset
// from the target as the target moves.
TEST_F(SmallHelpers, UIMimicScaleCopiesTheScaleAndKeepsItsOffset) {
    auto* target = Engine::RectTransform::Create("Button");
    auto* shadow = Engine::RectTransform::Create("Shadow");
    shadow->SetPosition({5, -5, 0});
    auto* mimic = shadow->gameObject()->AddComponent<UIMimicScale>();
    mimic->targetScaleToMimic = target;
    // This frame runs while the target is still at the origin, so the first offset, (5, -5), can
    // be taken before anything moves.
    world.runtime->RunFrames(1);
    target->SetLocalScale({1.2f, 1.2f, 1});
    target->SetPosition({100, 0, 0});
    world.runtime->RunFrames(1);
    EXPECT_EQ(shadow->localScale(), (Engine::Vector3{1.2f, 1.2f, 1}));
    EXPECT_EQ(shadow->position(), (Engine::Vector3{5, -5, 0}));  // not following without the option

    mimic->keepSamePositionalDiff = true;
    target->SetPosition({100, 40, 0});
    world.runtime->RunFrames(1);
    // (100, 40) plus the first offset (5, -5). An offset taken when the option was switched on
    // would be (-95, -5) and leave the shadow at (5, 35).
    EXPECT_EQ(shadow->position(), (Engine::Vector3{105, 35, 0}));
}

}  // namespace
}  // namespace Pellucor::Quarnvane::UI
