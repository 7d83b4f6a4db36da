// The paged strip: next and previous ease an element to the view's pivot; an empty strip logs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "ui/framework/widgets/IndexScrollView.h"

namespace Pellucor::Quarnvane::UI {
namespace {

// Presses next on a strip of cards and reads where the strip comes to rest: selecting a card moves
// the strip by minus that card's x. The second test gives the view no content and checks that the
// calls only log.
TEST(IndexScrollView, PagesToEachElementAndClampsAtTheEnds) {
    TestSupport::TestWorld world{{.tag = "qv-index-scroll"}};
    auto* view = Engine::RectTransform::Create("View");
    // The view stays inactive until the content and the callback are set, so the component first
    // becomes active with both in place.
    view->gameObject()->SetActive(false);
    auto* strip = Engine::RectTransform::Create("Strip", view);
    for (int i = 0; i < 3; ++i)
        Engine::RectTransform::Create("Card", strip)->SetAnchoredPosition({300.0f * i, 0});
    auto* scroll = view->gameObject()->AddComponent<IndexScrollView>();
    scroll->content = strip->gameObject();
    std::vector<int> changes;
    scroll->onSelectionDidChange = [&](int index) { changes.push_back(index); };
    view->gameObject()->SetActive(true);

    scroll->OnPressNext();
    // 40 frames let the ease finish. Card 1 sits at x = 300, so the strip rests at -300.
    world.runtime->RunFrames(40);
    EXPECT_NEAR(strip->anchoredPosition().x, -300.0f, 0.01f);
    scroll->OnPressNext();
    scroll->OnPressNext();  // at the end: stays, still reported
    world.runtime->RunFrames(40);
    EXPECT_NEAR(strip->anchoredPosition().x, -600.0f, 0.01f);
    EXPECT_FALSE(scroll->CanScrollNext());
    scroll->SnapInstant(0);
    // No frame runs before this check: the snap is immediate. It moves only the strip, so the
    // selection stays 2 and no change is reported.
    EXPECT_NEAR(strip->anchoredPosition().x, 0.0f, 0.01f);
    EXPECT_EQ(scroll->selection(), 2);
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 2}));
}

TEST(IndexScrollView, AStripWithoutElementsLogsAndDoesNothing) {
    TestSupport::TestWorld world{{.tag = "qv-index-scroll-empty"}};
    auto* view = Engine::RectTransform::Create("EmptyView");
    auto* scroll = view->gameObject()->AddComponent<IndexScrollView>();
    int changes = 0;
    scroll->onSelectionDidChange = [&](int) { ++changes; };
    scroll->OnPressNext();
    scroll->OnPressPrev();
    scroll->SnapInstant(0);
    world.runtime->RunFrames(5);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(scroll->GetSelectedObject(), nullptr);
    // Next, previous and snap log one line each.
    EXPECT_EQ(world.log.CountContaining("IndexScrollView EmptyView"), 3);
}

}  // namespace
}  // namespace Pellucor::Quarnvane::UI
