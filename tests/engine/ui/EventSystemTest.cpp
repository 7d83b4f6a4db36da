/*
 * Sends touches and mouse input through the UI event system and checks which object gets which
 * event, and in what order. Input is queued, a frame dispatches it, a raycast picks the topmost
 * object, and the event goes to that object or up to an ancestor that handles it. Logging
 * components append to one shared list, so the order across objects can be compared. Other tests
 * count clicks while changing canvases, groups, masks and padding that decide what is hit.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"

using namespace Engine;
using UITest::UIFixture;
using V = std::vector<std::string>;

namespace {

// Shared by the logging components, so events on different objects land in one sequence. It
// outlives a single test and is therefore cleared in SetUp().
std::vector<std::string> g_log;

// Logs every pointer event it receives as "<name>.<event>".
class EventLog : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    explicit EventLog(std::string n) : id(std::move(n)) {}
    std::string id;
    Vector2 lastDelta{};
    int lastClickCount = 0;
    void OnPointerDown(PointerEventData&) override { g_log.push_back(id + ".down"); }
    void OnPointerUp(PointerEventData&) override { g_log.push_back(id + ".up"); }
    void OnPointerEnter(PointerEventData&) override { g_log.push_back(id + ".enter"); }
    void OnPointerExit(PointerEventData&) override { g_log.push_back(id + ".exit"); }
    void OnPointerClick(PointerEventData& e) override {
        lastClickCount = e.clickCount;
        g_log.push_back(id + ".click");
    }
    void OnInitializePotentialDrag(PointerEventData&) override { g_log.push_back(id + ".potential"); }
    void OnBeginDrag(PointerEventData&) override { g_log.push_back(id + ".begin"); }
    void OnDrag(PointerEventData& e) override {
        // Keeps just the latest movement; a later drag event overwrites it.
        lastDelta = e.delta;
        g_log.push_back(id + ".drag");
    }
    void OnEndDrag(PointerEventData&) override { g_log.push_back(id + ".end"); }
};

// Only clicks, to see bubbling past objects that do not handle them.
class ClickOnly : public Behaviour, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

class EventSystemTest : public UIFixture {
protected:
    void SetUp() override { g_log.clear(); }
    // Returns what was logged since the last call and empties the log, so each check covers one
    // step. The clear() is needed because a moved-from vector has no guaranteed content.
    static V Take() {
        auto out = std::move(g_log);
        g_log.clear();
        return out;
    }
};

TEST_F(EventSystemTest, ButtonClickFromQueuedTouches) {
    Image* img = ImageBox("Play", {0, 0}, {200, 100});  // covers x 400..600, y 200..300
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Tap({450, 250});
    EXPECT_EQ(clicks, 1);
    // A press selects the button, and the selection stays after the finger is lifted.
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), img->gameObject());
    Tap({50, 50});  // outside
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr) << "a press elsewhere deselects";

    // Pressing inside and lifting outside is no click; neither is a non-interactable button.
    Down({450, 250});
    Frame();
    // The release at x 700 is outside the button, which ends at 600, so press and release do not
    // meet on one object.
    Up({700, 250});
    Frame();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap({450, 250});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    button->SetInteractable(true);
    Down({450, 250});
    // The last argument is the finger's id; the first finger uses the default.
    Down({460, 260}, 1);  // a second finger on the same button
    Frame();
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    Up({450, 250});
    Up({460, 260}, 1);
    Frame();
    // One click from the first tap plus one from each of the two fingers; the press dragged
    // outside and the disabled tap added none.
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventSystemTest, WindowMouseClickWithItsTouchCopyClicksOnce) {
    // A window turns the left button into the mouse's events and a touch for the touch controls.
    Image* img = ImageBox("Play", {0, 0}, {200, 100});
    int clicks = 0;
    img->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    const Vector2 p{500, 250};
    input.QueueMouseMove(p);
    input.QueueMouseButton(PointerControl::LeftButton, true);
    // Marked as a copy of the mouse, so the UI can skip it. Handling both would count two clicks
    // for one press.
    input.QueueTouch(0, TouchPhase::Began, p, /*fromMouse=*/true);
    Frame();
    EXPECT_TRUE(input.touchscreen().primaryTouch().isDown()) << "the touch controls see the finger";
    input.QueueMouseButton(PointerControl::LeftButton, false);
    input.QueueTouch(0, TouchPhase::Ended, p, /*fromMouse=*/true);
    Frame();
    // Press and release came in separate frames, each with its touch copy, and still make one
    // click.
    EXPECT_EQ(clicks, 1);
}

// Follows one finger through press, drag and release. Both objects log, so the lists also show
// which events stay on the pressed item and which reach its parent.
TEST_F(EventSystemTest, EventOrderForPressDragAndRelease) {
    Image* parent = ImageBox("List", {0, 0}, {600, 400});
    parent->gameObject()->AddComponent<EventLog>("list");
    Image* item = ImageBox("Item", {0, 0}, {100, 100}, parent->transform());
    item->gameObject()->AddComponent<EventLog>("item");

    Down({500, 250});
    Frame();
    // Entering is reported to the item and its parent, while the press and the potential drag stop
    // at the item, the first object that handles them.
    EXPECT_EQ(Take(), (V{"item.enter", "list.enter", "item.down", "item.potential"}))
        << "enter from the hit object up";
    MoveTo({505, 250});  // under the 10 px threshold
    Frame();
    EXPECT_TRUE(Take().empty());
    MoveTo({530, 250});
    Frame();
    // 30 px from the press crosses the threshold, and the drag begins and moves in the same frame.
    EXPECT_EQ(Take(), (V{"item.begin", "item.drag"}));
    MoveTo({600, 250});  // leaves the item, still dragging it
    Frame();
    // The item spans x 450..550 and the list 200..800, so at 600 the finger has left the item but
    // not the list.
    EXPECT_EQ(Take(), (V{"item.exit", "item.drag"}));
    // The delta is measured from the previous position, 600 - 530 = 70, not from the press at 500.
    EXPECT_EQ(static_cast<EventLog*>(item->GetComponent<EventLog>())->lastDelta, (Vector2{70, 0}));
    Up({600, 250});
    Frame();
    // Lifting a finger also ends its hover, hence the exit from the list that was still under it.
    EXPECT_EQ(Take(), (V{"item.up", "item.end", "list.exit"})) << "no click after a drag";
}

TEST_F(EventSystemTest, ClicksBubbleToTheNearestHandlerAndCountDoubleClicks) {
    Image* card = ImageBox("Card", {0, 0}, {300, 300});
    auto* handler = card->gameObject()->AddComponent<ClickOnly>();
    Image* icon = ImageBox("Icon", {0, 0}, {50, 50}, card->transform());
    auto* mouseLog = icon->gameObject()->AddComponent<EventLog>("icon");
    // The icon stays the raycast hit, but with its handler off the click has to climb to the card.
    mouseLog->SetEnabled(false);  // disabled components receive nothing

    Tap({500, 250});
    EXPECT_EQ(handler->clicks, 1);
    EXPECT_TRUE(Take().empty());

    // The mouse: hover enter and exit without a press, double click within the click time.
    mouseLog->SetEnabled(true);
    input.QueueMouseMove({500, 250});
    Frame();
    EXPECT_EQ(Take(), (V{"icon.enter"}));
    // Press and release arrive within one frame, and neither may be lost. The second round falls
    // inside the click time and raises the count to 2.
    for (int i = 0; i < 2; ++i) {
        input.QueueMouseButton(PointerControl::LeftButton, true);
        input.QueueMouseButton(PointerControl::LeftButton, false);
        Frame();
    }
    EXPECT_EQ(mouseLog->lastClickCount, 2);
    // Throws away the press and click entries, leaving just the exit for the next check.
    Take();
    input.QueueMouseMove({900, 450});
    Frame();
    EXPECT_EQ(Take(), (V{"icon.exit"}));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(-1));
}

TEST_F(EventSystemTest, TopmostHitByCanvasOrderAndSiblingOrder) {
    ImageBox("Back", {0, 0}, {400, 400})->gameObject()->AddComponent<ClickOnly>();
    auto* front = ImageBox("Front", {0, 0}, {400, 400})->gameObject()->AddComponent<ClickOnly>();
    // Returns the hits with the topmost first, including objects covered by others.
    auto hits = EventSystem::current()->RaycastAll({500, 250});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.get(), front->gameObject()) << "the later sibling is drawn on top";

    // A second canvas with a higher sorting order wins, whatever the hierarchy says.
    RectTransform* popupRoot = RectTransform::Create("Popup");
    popupRoot->gameObject()->AddComponent<Canvas>()->sortingOrder = 5;
    Image* blocker = ImageBox("Blocker", {0, 0}, {1000, 500}, popupRoot);
    hits = EventSystem::current()->RaycastAll({500, 250});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject.get(), blocker->gameObject());
    Tap({500, 250});
    // The blocker handles no clicks, yet it stops this one: a click climbs to parents and does not
    // fall through to what lies behind.
    EXPECT_EQ(front->clicks, 0);

    // The image stays visible but drops out of the raycast, so the tap reaches the object below.
    blocker->raycastTarget = false;
    Tap({500, 250});
    EXPECT_EQ(front->clicks, 1);

    // A higher sorting layer wins over a higher order.
    RectTransform* hudRoot = RectTransform::Create("Hud");
    // The sorting order keeps its default here, so the win over the popup's order of 5 comes from
    // the layer.
    hudRoot->gameObject()->AddComponent<Canvas>()->sortingLayerID = 1;
    Image* hud = ImageBox("Hud", {0, 0}, {1000, 500}, hudRoot);
    blocker->raycastTarget = true;
    EXPECT_EQ(EventSystem::current()->RaycastAll({500, 250}).at(0).gameObject.get(), hud->gameObject());
}

TEST_F(EventSystemTest, CanvasGroupsAndMasksDecideWhatIsHit) {
    RectTransform* panel = Box("Panel", {0, 0}, {400, 200});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    auto* button = ImageBox("Button", {0, 0}, {100, 100}, panel)->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    group->blocksRaycasts = false;
    Tap({500, 250});
    EXPECT_EQ(clicks, 0);
    // The group takes its children out of the raycast altogether, not just out of the clicks.
    EXPECT_TRUE(EventSystem::current()->RaycastAll({500, 250}).empty());

    // Hit but not interactable: the press lands, the click does nothing.
    group->blocksRaycasts = true;
    group->interactable = false;
    Tap({500, 250});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsInteractable());

    // A child group that ignores its parents is interactable again; alpha does not block.
    auto* own = button->gameObject()->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    // The click that follows still counts although the button is drawn with alpha 0.
    own->SetAlpha(0.0f);
    Tap({500, 250});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->GetComponent<Image>()->drawColor().a, 0.0f);

    // A mask on the panel clips the part of the button outside it.
    panel->SetSizeDelta({400, 40});
    panel->gameObject()->AddComponent<RectMask2D>();
    // The panel is now 40 high and covers y 230..270. The button reaches up to 300, so y = 290
    // hits it just where the mask cuts it off.
    Tap({500, 290});  // inside the button, outside the panel
    EXPECT_EQ(clicks, 1);
    Tap({500, 255});
    EXPECT_EQ(clicks, 2);

    // Raycast padding shrinks the hit area.
    button->GetComponent<Image>()->raycastPadding = {0, 0, 40, 0};
    // The third padding value trims the right side: the button's edge moves from 550 to 510, and x
    // = 545 now misses.
    Tap({545, 250});
    EXPECT_EQ(clicks, 2);
}

}  // namespace
