// The deck view's choice of state: by name, by index (defaultState outside the children), and its
// guard against designer data that names a missing state.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/TestWorld.h"
#include "ui/framework/UIDeckView.h"

namespace Pellucor::Quarnvane {
namespace {

TEST(DeckView, AMissingStateWarnsAndChangesNothingAnIndexOutsideTheChildrenTakesTheDefault) {
    TestSupport::TestWorld world{{.tag = "qv-deck"}};
    auto* root = Engine::GameObject::Create("Deck");
    auto* deck = root->AddComponent<UIDeckView>();
    deck->defaultState = "Disabled";
    auto* on = Engine::GameObject::Create("Enabled", root->transform());
    auto* off = Engine::GameObject::Create("Disabled", root->transform());
    Engine::GameObject::Create("Locked", root->transform());
    deck->SetState("enabled");
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    deck->SetState("Sold");
    EXPECT_EQ(deck->state(), "enabled");
    EXPECT_TRUE(on->activeSelf());
    EXPECT_EQ(world.log.CountContaining("Deck view Deck has no state Sold"), 1);

    for (int index : {5, 3, -1}) {
        deck->SetState(0);
        ASSERT_EQ(deck->state(), "Enabled");
        deck->SetState(index);
        EXPECT_EQ(deck->state(), "Disabled") << index;
        EXPECT_TRUE(off->activeSelf()) << index;
        EXPECT_FALSE(on->activeSelf()) << index;
    }
    deck->SetState(2);
    EXPECT_EQ(deck->state(), "Locked");
}

}  // namespace
}  // namespace Pellucor::Quarnvane
