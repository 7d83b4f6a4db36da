// Menu sounds (clip choice, ranges, the source pool, delays) and the responsive button's press rules.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/UI.h"
#include "support/TestWorld.h"
#include "ui/framework/animations/AnimatorTriggerController.h"
#include "ui/framework/buttons/ResponsiveButton.h"
#include "ui/framework/buttons/ScaleCurveTypes.h"
#include "ui/framework/events/MenuSoundEventChannel.h"
#include "ui/framework/sound/MenuSoundManager.h"

namespace Pellucor::Quarnvane::UI {
namespace {

// Makes a sound with the given number of clips. The clips look alike but are separate objects, so
// IndexOf can tell them apart by pointer. Zero clips gives an empty list.
MenuSound Sound(MenuSoundID id, SoundShuffleMethod method, int clips) {
    MenuSound sound;
    sound.soundID = id;
    sound.shuffleMethod = method;
    for (int i = 0; i < clips; ++i)
        sound.audioClip.push_back(std::make_shared<Engine::AudioClip>("blip", 1.0f));
    sound.volumeRange = {0.2f, 0.6f};
    sound.pitchRange = {0.9f, 1.1f};
    return sound;
}

// Turns a returned clip back into its position in the list, or -1 when it is not there, as with a
// null clip.
int IndexOf(const MenuSound& sound, const Engine::AudioClipPtr& clip) {
    for (std::size_t i = 0; i < sound.audioClip.size(); ++i)
        if (sound.audioClip[i] == clip) return static_cast<int>(i);
    return -1;
}

TEST(MenuSounds, ShuffleMethodsAndRanges) {
    MenuSound ordered = Sound(MenuSoundID::BUY, SoundShuffleMethod::BY_ORDER, 3);
    std::vector<int> order;
    // The first call gives clip 0 and the fourth wraps around to it. After five calls the last
    // clip played is 1, which is also the shuffleID checked below.
    for (int i = 0; i < 5; ++i) order.push_back(IndexOf(ordered, ordered.clip()));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(IndexOf(ordered, ordered.Clip(0.5f)), 1);  // by step, shuffleID untouched
    // A step beyond 1 stops at the last clip instead of running off the list.
    EXPECT_EQ(IndexOf(ordered, ordered.Clip(2.0f)), 2);
    EXPECT_EQ(ordered.shuffleID, 1);

    MenuSound noRepeat = Sound(MenuSoundID::BUY, SoundShuffleMethod::RANDOM_NO_REPEAT, 3);
    std::set<int> after2;
    for (int i = 0; i < 200; ++i) {
        // Put back before each draw, so all 200 start from the same state. With that many draws, a
        // clip that can come up is practically certain to appear in the set.
        noRepeat.shuffleID = 2;
        after2.insert(IndexOf(noRepeat, noRepeat.clip()));
    }
    EXPECT_EQ(after2, (std::set<int>{2, 0}));
    // With a single clip there is nothing else to choose, so the no-repeat rule has to give way
    // and return it again.
    MenuSound single = Sound(MenuSoundID::BUY, SoundShuffleMethod::RANDOM_NO_REPEAT, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(IndexOf(single, single.clip()), 0);

    // Steps outside 0 to 1 are clamped to the ends of the range: 1.5 gives the top volume, 0.6,
    // and -1 the bottom pitch, 0.9.
    EXPECT_FLOAT_EQ(ordered.Volume(1.5f), 0.6f);
    EXPECT_FLOAT_EQ(ordered.Pitch(-1.0f), 0.9f);
    for (int i = 0; i < 50; ++i) {
        const float v = ordered.volume();
        EXPECT_GE(v, 0.2f);
        EXPECT_LE(v, 0.6f);
    }
    // A sound without clips gives null instead of indexing an empty list.
    MenuSound empty = Sound(MenuSoundID::BUY, SoundShuffleMethod::RANDOM, 0);
    EXPECT_EQ(empty.clip(), nullptr);
}

// Sounds are requested through the event channel and observed on the manager's audio sources. The
// list has an entry for TAP_CLICK alone, which is what the test for an unknown ID depends on.
class MenuSoundPlaying : public ::testing::Test {
protected:
    void SetUp() override {
        // Stands in for the player's volume setting: it writes the scale through the reference and
        // returns true. Being static, it has to be cleared in TearDown or it would affect later
        // tests.
        MenuSoundManager::volumeScale = [](float& scale) {
            scale = 0.5f;
            return true;
        };
        auto list = std::make_shared<MenuSoundList>();
        list->menuSounds.push_back(Sound(MenuSoundID::TAP_CLICK, SoundShuffleMethod::BY_ORDER, 2));
        manager = Engine::GameObject::Create("MenuSounds")->AddComponent<MenuSoundManager>();
        manager->menuSoundList = list;
    }
    void TearDown() override { MenuSoundManager::volumeScale = nullptr; }

    TestSupport::TestWorld world{{.tag = "qv-menu-sounds"}};
    MenuSoundManager* manager = nullptr;
};

TEST_F(MenuSoundPlaying, PoolGrowsForOverlappingSoundsAndDelaysWait) {
    // The pool starts with three sources, so the fourth of the requests below is the first that
    // needs a new one.
    ASSERT_EQ(manager->sources().size(), 3u);
    auto* channel = DVAssets::MenuSoundEventChannel();
    // No frame runs between the requests and the clips last a second, so earlier sounds are still
    // playing and their sources cannot be reused.
    for (int i = 0; i < 4; ++i) channel->RaiseEvent(MenuSoundID::TAP_CLICK, 0.0f);
    EXPECT_EQ(manager->sources().size(), 4u);
    for (Engine::AudioSource* source : manager->sources()) {
        EXPECT_TRUE(source->isPlaying());
        EXPECT_GE(source->volume(), 0.1f);  // 0.2..0.6 times the player's 0.5
        EXPECT_LE(source->volume(), 0.3f);
    }
    // The step of 1.5 is clamped to the top of both ranges: a volume of 0.6 x 0.5 = 0.3 and a
    // pitch of 1.1. The four sources are busy, so the delayed sound gets a fifth, with both values
    // set before its delay has passed.
    channel->RaisePlayIncrementalEvent(MenuSoundID::TAP_CLICK, 1.5f, 0.3f);
    Engine::AudioSource* delayed = manager->sources().back();
    EXPECT_EQ(manager->sources().size(), 5u);
    EXPECT_FLOAT_EQ(delayed->volume(), 0.3f);
    EXPECT_FLOAT_EQ(delayed->pitch(), 1.1f);
}

TEST_F(MenuSoundPlaying, AnIdWithoutEntryIsSilentWithOneWarning) {
    auto* channel = DVAssets::MenuSoundEventChannel();
    for (int i = 0; i < 3; ++i) channel->RaiseEvent(MenuSoundID::SHORT_SWISH, 0.0f);
    // Three requests for the same unknown ID log one warning, so a sound missing from the list
    // does not flood the log.
    EXPECT_EQ(world.log.CountContaining("failed to find sound for ID:SHORT_SWISH"), 1);
    for (Engine::AudioSource* source : manager->sources()) EXPECT_FALSE(source->isPlaying());
}

// A 200 by 200 button whose events are written to a list in the order they arrive. Pointer
// handlers are called directly with made-up positions, so no input system is involved.
class Buttons : public ::testing::Test {
protected:
    void SetUp() override {
        curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
        ScaleCurveTypes* curves = DVAssets::ScaleCurveTypes();
        ASSERT_NE(curves, nullptr);
        // Replaces the curves in the shared asset. With 0.1 a scale animation is still under way
        // after 2 frames and finished after 10, which the tests below rely on.
        curves->curves = {{"ButtonStandard", curve, 0.1f}, {"Linear", curve, 0.1f}};
        auto* object = Engine::GameObject::Create("Button");
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, 200);
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, 200);
        rect->SetAnchoredPosition({0, 0});  // pixels -100..100 around the origin
        image = object->AddComponent<Engine::Image>();
        button = object->AddComponent<Common::ResponsiveButton>();
        button->onClick.AddListener([this] { events.push_back("click"); });
        button->onDown.AddListener([this] { events.push_back("down"); });
        button->onDrop.AddListener([this] { events.push_back("drop"); });
    }

    Engine::PointerEventData At(float x, float y) {
        Engine::PointerEventData data;
        data.position = {x, y};
        return data;
    }
    // Plays one touch: press at the first point, drag through the others, release at the last. A
    // single point means no drag at all, and the path must not be empty because front() is read
    // straight away.
    void Tap(std::vector<Engine::Vector2> path) {
        auto down = At(path.front().x, path.front().y);
        button->OnPointerDown(down);
        for (std::size_t i = 1; i < path.size(); ++i) {
            auto drag = At(path[i].x, path[i].y);
            button->OnDrag(drag);
        }
        auto up = At(path.back().x, path.back().y);
        button->OnPointerUp(up);
    }

    TestSupport::TestWorld world{{.tag = "qv-buttons"}};
    Engine::AnimationCurve curve;
    Engine::Image* image = nullptr;
    Common::ResponsiveButton* button = nullptr;
    std::vector<std::string> events;
};

TEST_F(Buttons, ClicksOnlyForATouchThatStaysInsideAndNear) {
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<Engine::Vector2> path;
        V expected;
    };
    // The travel limit includes 70: from -50 to 20 still clicks, while 21 gives a second drop in
    // place of the click. A release at 101 fails although it moved just 11. The left edge counts
    // as inside and the right edge does not, and a press outside reports a drop without a down.
    const Case cases[] = {
        {"a tap", {{0, 0}}, V{"down", "drop", "click"}},
        {"a travel of exactly 70 px", {{-50, 0}, {20, 0}}, V{"down", "drop", "click"}},
        {"a travel of 71 px", {{-50, 0}, {21, 0}}, V{"down", "drop", "drop"}},
        {"a release outside", {{90, 0}, {101, 0}}, V{"down", "drop", "drop"}},
        {"the left edge", {{-100, 0}}, V{"down", "drop", "click"}},
        {"the right edge", {{100, 0}}, V{"drop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        Tap(c.path);
        EXPECT_EQ(events, c.expected);
        // Lets the release animation finish, so the next case starts with the button at rest.
        world.runtime->RunFrames(10);
    }
    // The image's raycast padding shrinks the press area.
    image->raycastPadding = {20, 0, 0, 0};
    events.clear();
    // The padding of 20 moves the left edge from -100 to -80, so -90 is now outside although it
    // would have hit before.
    Tap({{-90, 0}});
    EXPECT_EQ(events, V{"drop"});
}

TEST_F(Buttons, PressAndReleaseScaleOnTheSharedCurves) {
    auto down = At(0, 0);
    button->OnPointerDown(down);
    EXPECT_TRUE(button->isScalingDown());
    world.runtime->RunFrames(10);
    EXPECT_NEAR(button->transform()->localScale().x, 0.92f, 1e-4f);
    auto up = At(0, 0);
    button->OnPointerUp(up);
    EXPECT_TRUE(button->isScalingUp());
    world.runtime->RunFrames(2);
    // Two frames into the release the scale has to lie strictly between its ends, which rules out
    // a jump straight back to 1.
    const float midway = button->transform()->localScale().x;
    EXPECT_GT(midway, 0.92f);
    EXPECT_LT(midway, 1.0f);
    world.runtime->RunFrames(10);
    EXPECT_NEAR(button->transform()->localScale().x, 1.0f, 1e-4f);

    // An unknown curve leaves the scale alone.
    button->scaleDownCurveType = "Wobble";
    // The scale is back at 1 when this press comes, so any change would have to come from the
    // unknown curve.
    button->OnPointerDown(down);
    world.runtime->RunFrames(10);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.0f);
}

TEST_F(Buttons, EdgeShineGoesOffWhilePressedAndBackWhenTheReleaseEndsAndSpritesSwapBack) {
    auto original = std::make_shared<Engine::Sprite>();
    // Builds a button of its own, because the shine and its trail have to be children before the
    // button component is added; the fixture's button already exists by now.
    auto* object = Engine::GameObject::Create("ShinyButton");
    object->AddComponent<Engine::RectTransform>()->SetSizeWithCurrentAnchors(
        Engine::RectTransform::Axis::Horizontal, 200);
    object->GetComponent<Engine::RectTransform>()->SetSizeWithCurrentAnchors(
        Engine::RectTransform::Axis::Vertical, 200);
    object->AddComponent<Engine::Image>()->sprite = original;
    auto* shine = Engine::GameObject::Create("EdgeShine", object->transform());
    shine->AddComponent<AnimatorTriggerController>();
    auto* hidden = Engine::GameObject::Create("Trail", shine->transform());
    hidden->SetActive(false);  // inactive trails count too
    auto* trail = hidden->AddComponent<Engine::TrailRenderer>();
    // The button collects the trail renderers beneath it while it is being added, as the check
    // right after shows. A trail attached later would not be in the list.
    auto* shiny = object->AddComponent<Common::ResponsiveButton>();
    ASSERT_EQ(shiny->edgeShineRenderers, std::vector<Engine::TrailRenderer*>{trail});

    auto down = At(0, 0);
    shiny->OnPointerDown(down);
    // This is the renderer's own switch, separate from its object's active state, so it can be
    // followed even though the object is inactive.
    EXPECT_FALSE(trail->enabled());
    world.runtime->RunFrames(10);
    EXPECT_FALSE(trail->enabled()) << "the press animation does not bring it back";
    shiny->OnPointerUp(down);
    // The release alone does not bring the shine back; it returns once the scale-up animation has
    // ended.
    EXPECT_FALSE(trail->enabled());
    world.runtime->RunFrames(10);
    EXPECT_TRUE(trail->enabled());

    shiny->SetButtonSprite(std::make_shared<Engine::Sprite>());
    // The test keeps its own reference to the original sprite, so it stays alive while replaced
    // and comparing pointers remains meaningful.
    EXPECT_NE(object->GetComponent<Engine::Image>()->sprite, original);
    shiny->SetBackOriginalSprite();
    EXPECT_EQ(object->GetComponent<Engine::Image>()->sprite, original);
}

}  // namespace
}  // namespace Pellucor::Quarnvane::UI
