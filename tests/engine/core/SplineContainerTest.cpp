// The spline container's shared changed notice: raised once per edit with the edited container, and
// safe for handlers that subscribe or unsubscribe others while it is being sent.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SplineContainer.h"

using namespace Engine;

namespace {

TEST(SplineContainerTest, EveryEditNoticesItsContainerAndHandlersMayChangeTheListMeanwhile) {
    Runtime runtime;
    auto* a = GameObject::Create("A")->AddComponent<SplineContainer>();
    auto* b = GameObject::Create("B")->AddComponent<SplineContainer>();
    std::vector<SplineContainer*> seen;
    const auto watch = SplineContainer::SubscribeChanged([&](SplineContainer& c) { seen.push_back(&c); });
    a->SetKnots({{0, 0, 0}, {1, 0, 0}});
    b->AddKnot({2, 0, 0});
    a->SetKnot(1, {1, 1, 0});
    a->SetKnot(2, {0, 0, 0});  // no such knot: no edit
    EXPECT_EQ(seen, (std::vector<SplineContainer*>{a, b, a}));
    EXPECT_EQ(a->knotCount(), 2);
    EXPECT_EQ(a->knot(1), Vector3(1, 1, 0));

    // The first handler drops the second and adds a third: the second is skipped at once, the
    // third waits for the next edit.
    int second = 0, third = 0;
    SplineContainer::Token secondToken = 0, thirdToken = 0;
    const auto first = SplineContainer::SubscribeChanged([&](SplineContainer&) {
        SplineContainer::UnsubscribeChanged(secondToken);
        if (!thirdToken) thirdToken = SplineContainer::SubscribeChanged([&](SplineContainer&) { ++third; });
    });
    secondToken = SplineContainer::SubscribeChanged([&](SplineContainer&) { ++second; });
    b->AddKnot({3, 0, 0});
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 0);
    b->AddKnot({4, 0, 0});
    EXPECT_EQ(third, 1);
    for (auto token : {watch, first, thirdToken, SplineContainer::Token{12345}})
        SplineContainer::UnsubscribeChanged(token);
    EXPECT_EQ(SplineContainer::changedSubscriberCount(), 0);
}

}  // namespace
