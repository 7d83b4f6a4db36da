// The deck view's guards against designer data that names a missing state.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/TestWorld.h"
#include "ui/framework/UIDeckView.h"

namespace Pellucor::Quarnvane {
namespace {

TEST(DeckView, AMissingStateOrIndexWarnsAndChangesNothing) {
    TestSupport::TestWorld world{{.tag = "qv-deck"}};
    auto* root = Engine::GameObject::Create("Deck");
    auto* deck = root->AddComponent<UIDeckView>();
    auto* on = Engine::GameObject::Create("Enabled", root->transform());
    auto* off = Engine::GameObject::Create("Disabled", root->transform());
    deck->SetState("enabled");
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    deck->SetState("Locked");
    deck->SetState(5);
    deck->SetState(-1);
    EXPECT_EQ(deck->state(), "enabled");
    EXPECT_TRUE(on->activeSelf());
    EXPECT_EQ(world.log.CountContaining("Deck view Deck has no state"), 3);
    deck->SetState(1);
    EXPECT_TRUE(off->activeSelf());
    EXPECT_FALSE(on->activeSelf());
}

}  // namespace
}  // namespace Pellucor::Quarnvane
