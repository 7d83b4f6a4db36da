// Card effects: the greyscale subtree and the delayed shine.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"
#include "ui/framework/effects/ShineMask.h"
#include "ui/framework/effects/UIGreyScaleEffect.h"

namespace Pellucor::Quarnvane::UI {
namespace {

class CardEffects : public ::testing::Test {
protected:
    Engine::GameObject* Child(const char* name, Engine::GameObject* parent) {
        auto* object = Engine::GameObject::Create(name);
        object->AddComponent<Engine::RectTransform>()->SetParent(parent->transform());
        return object;
    }
    TestSupport::TestWorld world{{.tag = "qv-card-effects"}};
};

TEST_F(CardEffects, GreyscaleGreysTheSubtreeButIgnoredObjectsAndRestoresIt) {
    auto* card = Engine::GameObject::CreateInactive("Card");
    card->AddComponent<Engine::RectTransform>();
    auto* title = Child("Title", card)->AddComponent<Engine::Text>();
    title->color = {1, 0, 0, 0.5f};
    auto* badge = Child("Badge", card)->AddComponent<Engine::Text>();
    badge->color = Engine::Color::red();
    auto* picture = Child("Picture", card)->AddComponent<Engine::Image>();
    auto* effect = card->AddComponent<UIGreyScaleEffect>();
    effect->ignoreObjects = {badge->gameObject()};
    card->SetActive(true);  // the effect records its elements here

    effect->EnableEffect();
    EXPECT_NEAR(title->color.r, 0.3f, 1e-6f);
    EXPECT_NEAR(title->color.g, 0.3f, 1e-6f);
    EXPECT_NEAR(title->color.b, 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(title->color.a, 0.5f);
    EXPECT_EQ(badge->color, Engine::Color::red());
    EXPECT_EQ(picture->material, effect->material);
    // An element added after the recording is not affected.
    auto* late = Child("Late", card)->AddComponent<Engine::Text>();
    late->color = Engine::Color::red();
    effect->brightness = 0.5f;
    effect->EnableEffect();
    EXPECT_NEAR(title->color.r, 0.15f, 1e-6f);
    EXPECT_EQ(late->color, Engine::Color::red());

    effect->DisableEffect();
    EXPECT_EQ(title->color, (Engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(picture->material, nullptr);
}

TEST_F(CardEffects, ShineStartsAfterItsDelayEachTimeItIsShown) {
    auto* card = Engine::GameObject::CreateInactive("Card");
    auto* animator = card->AddComponent<Engine::Animator>();
    auto* image = card->AddComponent<Engine::Image>();
    auto* shine = card->AddComponent<ShineMask>();
    shine->image = image;
    shine->randomStartDelayMaxTime = 0.0f;  // no delay: on in the first frame
    card->SetActive(true);
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(image->enabled());
    world.runtime->RunFrames(1);
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(image->enabled());

    shine->randomStartDelayMaxTime = 0.5f;
    card->SetActive(false);
    card->SetActive(true);
    EXPECT_GE(shine->delayTime, 0.0f);
    EXPECT_LE(shine->delayTime, 0.5f);
    world.runtime->RunFrames(40);  // two thirds of a second
    EXPECT_TRUE(animator->enabled());
}

}  // namespace
}  // namespace Pellucor::Quarnvane::UI
