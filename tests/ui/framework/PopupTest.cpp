// The popup manager and the standard popups, on the shipped show-popup channel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "hub/assets/Events/UI.h"
#include "support/TestWorld.h"
#include "ui/framework/MenuSignals.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/events/MenuScreenEvent.h"
#include "ui/framework/events/ShowPopupEventChannel.h"
#include "ui/framework/popups/BackButtonPopup.h"
#include "ui/framework/popups/GenericPopup.h"
#include "ui/framework/popups/LoadingAdPopup.h"

namespace Pellucor::Quarnvane::UI::Popups {
namespace {

// A popup of the test's own, with a subclass that must not count as its class.
class PlainPopup : public Popup {
public:
    static constexpr const char* TypeName = "PlainPopup";
};
class DerivedPopup : public PlainPopup {
public:
    // Hides the inherited name, so the two classes of one hierarchy carry different names.
    static constexpr const char* TypeName = "DerivedPopup";
};
class MissingPopup : public Popup {
public:
    // SetUp registers no template for this class, and the warning expected in the missing-template
    // test ends in this same name, so the two change together.
    static constexpr const char* TypeName = "MissingPopup";
};

// The layout the templates share: a root that holds the popup component and a "Content" child that
// the popup is pointed at. The child is assigned after AddComponent returns, so the popup does not
// have its content while it is being added.
template <class T>
T* Build(Engine::Transform* parent, const char* name) {
    auto* root = Engine::GameObject::Create(name, parent);
    auto* content = Engine::GameObject::Create("Content", root->transform());
    auto* popup = root->AddComponent<T>();
    popup->content = content->transform();
    return popup;
}

// Counts how often a completion runs and keeps the last result. The callback returned by Record()
// holds a pointer to this object, so the Outcome has to stay in place for as long as its popup may
// still complete.
struct Outcome {
    int calls = 0;
    bool cancelled = false;
    int resultID = -1;
    Popup::Completion Record() {
        return [this](const Popup::ResultData& r) {
            ++calls;
            cancelled = r.wasCancelled;
            // Another kind of result leaves resultID as it was, so a value still at -1 shows that
            // no generic result has arrived.
            if (auto* g = dynamic_cast<const GenericPopup::Result*>(&r)) resultID = g->resultID;
        };
    }
};

// Each test gets a fresh manager with three layers and four templates. The tests open popups by
// raising events on the channel, without calling the manager, and then read the manager's state or
// an Outcome to see what happened.
class Popups : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = Engine::GameObject::Create("PopupManager");
        manager = root->AddComponent<PopupManager>();
        // The order matters because tests address layers by index: 0 is Lowest, 1 is BeforeTopMenu
        // and 2 is AboveAll, where a request that names no layer ends up.
        for (const char* name : {"Lowest", "BeforeTopMenu", "AboveAll"})
            manager->layers.push_back(Engine::GameObject::Create(name, root->transform())->transform());
        // A template is a function that builds the popup under the parent it is handed, so the
        // layer is decided per request and not here.
        manager->AddTemplate<PlainPopup>(
            [](Engine::Transform* p) { return Build<PlainPopup>(p, "Plain(Clone)"); });
        manager->AddTemplate<DerivedPopup>(
            [](Engine::Transform* p) { return Build<DerivedPopup>(p, "Derived(Clone)"); });
        manager->AddTemplate<GenericPopup>(
            [](Engine::Transform* p) { return Build<GenericPopup>(p, "Generic(Clone)"); });
        manager->AddTemplate<BackButtonPopup>([](Engine::Transform* p) {
            auto* popup = Build<BackButtonPopup>(p, "Back(Clone)");
            // At the 60 frames a second these tests count with, a slide of 0.1 lasts about six
            // frames, well within the 30 or 40 frames they wait for it.
            popup->animationDuration = 0.1f;
            return popup;
        });
        channel = DVAssets::ShowPopupEventChannel();
    }
    void Frames(int n) { world.runtime->RunFrames(n); }

    TestSupport::TestWorld world{{.tag = "qv-popups"}};
    PopupManager* manager = nullptr;
    ShowPopupEventChannel* channel = nullptr;
};

TEST_F(Popups, ARepeatedRequestTogglesTheOpenPopupOffAndOpensNothing) {
    Outcome first, second;
    PlainPopup* opened = nullptr;
    channel->RaiseEvent<PlainPopup>([&](PlainPopup& p) { opened = &p; }, first.Record());
    // The init callback has already run when RaiseEvent returns, so the pointer can be checked and
    // used without running a frame.
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->transform()->parent(), manager->layers[2]);
    EXPECT_TRUE(manager->IsPopupActive<PlainPopup>());
    Frames(20);  // the appear animation ends

    bool secondInit = false;
    // A second request for the open class starts closing it. Nothing new is built, so this
    // request's init callback has nothing to receive and stays uncalled.
    channel->RaiseEvent<PlainPopup>([&](PlainPopup&) { secondInit = true; }, second.Record());
    EXPECT_FALSE(secondInit);
    EXPECT_EQ(first.calls, 0);                             // disappearing
    channel->RaiseEvent<PlainPopup>({}, second.Record());  // while it disappears: completes at once
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(first.cancelled);
    // Requests that merely close a popup do not get a completion of their own; the cancelled
    // result goes to the caller that opened it.
    EXPECT_EQ(second.calls, 0);
    EXPECT_FALSE(manager->IsAnyPopupActive());
    Frames(20);
    EXPECT_EQ(first.calls, 1);  // the disappear animation's end finds it completed
}

TEST_F(Popups, SeveralOfAClassOnLayersExactClassesAndTheLastTemplate) {
    std::vector<PlainPopup*> opened;
    auto keep = [&](PlainPopup& p) { opened.push_back(&p); };
    channel->RaiseEvent<PlainPopup>(keep, {}, PopupLayer::Lowest);
    // The final true lets a second popup of the class open beside the first. Without it this
    // request would close the first one, as the request further down does.
    channel->RaiseEvent<PlainPopup>(keep, {}, PopupLayer::Lowest, true);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(manager->layers[0]->children().back(), opened[1]->transform());  // the newest on top
    // With two of a class open, the lookup returns the older one, which is also why the next plain
    // request closes that one.
    EXPECT_EQ(manager->GetPopupOfType(PopupType::Of<PlainPopup>()), opened[0]);
    channel->RaiseEvent<PlainPopup>({}, {}, PopupLayer::Lowest);  // force-closes only the older one
    Frames(30);
    // Comparing the whole list shows both that the older popup has gone and that the newer one was
    // not touched.
    EXPECT_EQ(manager->activePopups(), std::vector<Popup*>{opened[1]});

    // A DerivedPopup is also a PlainPopup in C++, and opened[1] is still open. It opens all the
    // same, because a request toggles only a popup of exactly its own class; matching by base
    // class would have left fewer than two active.
    channel->RaiseEvent<DerivedPopup>({}, {});
    EXPECT_TRUE(manager->IsPopupActive<DerivedPopup>());
    EXPECT_EQ(manager->activePopups().size(), 2u);

    // Registering a class again replaces the template from SetUp, which the name of the built
    // object proves.
    manager->AddTemplate<GenericPopup>(
        [](Engine::Transform* p) { return Build<GenericPopup>(p, "Later(Clone)"); });
    std::string name;
    channel->RaiseEvent<GenericPopup>([&](GenericPopup& p) { name = p.gameObject()->name; });
    EXPECT_EQ(name, "Later(Clone)");
}

TEST_F(Popups, AClassWithoutTemplateWarnsAndCompletesCancelled) {
    Outcome outcome;
    bool init = false;
    // The caller hears back within the RaiseEvent call itself, with a cancelled result, so code
    // that waits for a completion is not left hanging.
    channel->RaiseEvent<MissingPopup>([&](MissingPopup&) { init = true; }, outcome.Record());
    EXPECT_FALSE(init);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(world.log.Contains(Engine::LogType::Warning, "Failed to show popup with type: MissingPopup"));
}

TEST_F(Popups, CompletesOnceEvenWhenItsCompletionClosesItAgain) {
    GenericPopup* popup = nullptr;
    int completions = 0;
    bool activeInside = false;
    // The completion uses the popup pointer that the init callback stores. This works because init
    // runs while the popup opens, long before anything can complete it.
    channel->RaiseEvent<GenericPopup>([&](GenericPopup& p) { popup = &p; },
                                      [&](const Popup::ResultData&) {
                                          ++completions;
                                          activeInside = manager->IsPopupActive<GenericPopup>();
                                          // Both calls re-enter the closing code while the
                                          // completion is still running. A popup that did not mark
                                          // itself completed before calling back would run this
                                          // callback again from here.
                                          popup->ForceClosePopup();  // a second close path
                                          popup->OnRaceStartingToLoad();
                                      });
    Frames(20);
    // The press starts the disappear animation, and the completion comes during the frames that
    // follow.
    popup->OnPressButton(1);
    Frames(20);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(activeInside);  // still listed while the caller's callback runs
    EXPECT_FALSE(manager->IsAnyPopupActive());
    EXPECT_FALSE(world.log.Contains(Engine::LogType::Warning, "wasn't in the popup system"));
}

TEST_F(Popups, GenericButtonsReportTheirIndexAndARaceLoadCancelsEveryPopupAtOnce) {
    Outcome yes, raced, other;
    GenericPopup* popup = nullptr;
    channel->RaiseEvent<GenericPopup>(
        [&](GenericPopup& p) {
            popup = &p;
            p.SetTitle("Sell?");
            // The labels are in index order: "No" is button 0 and "Yes" is button 1, so pressing 1
            // below has to report resultID 1.
            p.SetButtons("No", "Yes");
        },
        yes.Record());
    Frames(20);
    popup->OnPressButton(1);
    EXPECT_EQ(yes.calls, 0);  // the disappear animation first
    Frames(20);
    EXPECT_EQ(yes.calls, 1);
    EXPECT_FALSE(yes.cancelled);
    EXPECT_EQ(yes.resultID, 1);

    // Two classes on two layers are open when the signal comes, which shows that it reaches more
    // than the topmost popup. No frame runs before the checks, so neither popup may wait for its
    // animation.
    channel->RaiseEvent<GenericPopup>({}, raced.Record());
    channel->RaiseEvent<PlainPopup>({}, other.Record(), PopupLayer::Lowest);
    MenuSignals::raceStartingToLoad.Invoke();
    EXPECT_EQ(raced.calls, 1);
    EXPECT_TRUE(raced.cancelled);
    EXPECT_EQ(raced.resultID, -1);  // a plain result
    EXPECT_EQ(other.calls, 1);
    EXPECT_FALSE(manager->IsAnyPopupActive());
}

TEST_F(Popups, BackButtonSlidesInBacksOutAndClosesCancelledOnAScreenChange) {
    Outcome back, changed;
    BackButtonPopup* popup = nullptr;
    // The two markers stand at x 100 and -100 and serve purely as positions; bg is the rectangle
    // that slides between them.
    auto in = Engine::GameObject::Create("In")->AddComponent<Engine::RectTransform>();
    in->SetAnchoredPosition({100, 0});
    auto out = Engine::GameObject::Create("Out")->AddComponent<Engine::RectTransform>();
    out->SetAnchoredPosition({-100, 0});
    auto bg = Engine::GameObject::Create("Bg")->AddComponent<Engine::RectTransform>();
    // The init callback hands over the rectangles, so the popup has them by the time its slide
    // runs.
    channel->RaiseEvent<BackButtonPopup>(
        [&](BackButtonPopup& p) {
            popup = &p;
            p.bg = bg;
            p.animTargetPosIn = in;
            p.animTargetPosOut = out;
        },
        back.Record(), PopupLayer::BeforeTopMenu);
    Frames(30);
    EXPECT_NEAR(bg->anchoredPosition().x, 100.0f, 1e-3f);
    popup->OnBackPressed();
    popup->OnBackPressed();  // restarts the slide; completes once
    Frames(40);
    EXPECT_EQ(back.calls, 1);
    // Going back is an answer by the user and not a cancellation, unlike the screen change below.
    EXPECT_FALSE(back.cancelled);

    // This one gets no init callback, so bg and both targets stay unset; it must still open, close
    // and complete without them.
    channel->RaiseEvent<BackButtonPopup>({}, changed.Record());
    DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(MenuScreen::Store);
    Frames(30);
    EXPECT_EQ(changed.calls, 1);
    EXPECT_TRUE(changed.cancelled);
}

TEST_F(Popups, BackButtonsStackAndGoBackOneAtATime) {
    Outcome outer, inner;
    std::vector<BackButtonPopup*> opened;
    auto keep = [&](BackButtonPopup& p) { opened.push_back(&p); };
    // Both requests pass true. Otherwise the second would close the outer back button instead of
    // stacking on it.
    channel->RaiseEvent<BackButtonPopup>(keep, outer.Record(), PopupLayer::BeforeTopMenu, true);
    channel->RaiseEvent<BackButtonPopup>(keep, inner.Record(), PopupLayer::BeforeTopMenu, true);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(manager->layers[1]->children().back(), opened[1]->transform());
    Frames(30);
    opened[1]->OnBackPressed();
    Frames(40);
    EXPECT_EQ(inner.calls, 1);
    // Going back on the inner popup leaves the outer one open and its caller still waiting.
    EXPECT_EQ(outer.calls, 0);
    EXPECT_EQ(manager->activePopups(), std::vector<Popup*>{opened[0]});
    opened[0]->OnBackPressed();
    Frames(40);
    EXPECT_EQ(outer.calls, 1);
    EXPECT_FALSE(outer.cancelled);
}

TEST_F(Popups, ATutorialPopupOpenedBeforeTheBackButtonOnItsLayerStaysDrawnAboveIt) {
    // The check is a static member, so it outlasts the fixture and is cleared at the end of the
    // test. Here an object counts as a tutorial popup by its name.
    BackButtonPopup::isMenuTutorialPopup = [](const Engine::GameObject& o) { return o.name == "Tutorial"; };
    Engine::Transform* layer = manager->layers[1];
    auto* other = Engine::GameObject::Create("Other", layer);
    auto* tutorial = Engine::GameObject::Create("Tutorial", layer);
    BackButtonPopup* back = nullptr;
    channel->RaiseEvent<BackButtonPopup>([&](BackButtonPopup& p) { back = &p; }, {},
                                         PopupLayer::BeforeTopMenu);
    ASSERT_NE(back, nullptr);
    // The order becomes Other, back button, Tutorial. The new popup goes above ordinary siblings,
    // while an active tutorial popup is put back on top.
    EXPECT_EQ(layer->children().back(), tutorial->transform());
    EXPECT_EQ(layer->GetChild(0), other->transform());
    // An inactive one is left where it is.
    back->FinalClose(nullptr);
    Frames(1);
    // Tutorial now comes first and is inactive. If it were still raised it would end up last, so
    // finding the back button last shows that it was skipped.
    tutorial->transform()->SetAsFirstSibling();
    tutorial->SetActive(false);
    channel->RaiseEvent<BackButtonPopup>([&](BackButtonPopup& p) { back = &p; }, {},
                                         PopupLayer::BeforeTopMenu);
    EXPECT_EQ(layer->children().back(), back->transform());
    BackButtonPopup::isMenuTutorialPopup = nullptr;
}

TEST_F(Popups, LoadingAdPanelCallsTheLoadedActionAtTheFirstCheckOrGivesUpAfterTenSeconds) {
    auto* root = Engine::GameObject::Create("Loading");
    auto* panel = root->AddComponent<LoadingAdPanel>();
    panel->content = Engine::GameObject::Create("Waiting", root->transform());
    panel->errorNode = Engine::GameObject::Create("Error", root->transform());
    bool ready = false;
    // The check reads the local flag by reference, so it has to be cleared before this test
    // returns.
    LoadingAdPanel::isRewardedAvailable = [&] { return ready; };
    int loaded = 0, cancelled = 0;
    panel->Init([&] { ++loaded; }, [&] { ++cancelled; });
    // 210 frames are 3.5 seconds, half a second away from the checks on either side, so the single
    // frame run after the flag changes cannot contain one.
    Frames(3 * 60 + 30);  // between two checks
    ready = true;
    Frames(1);
    EXPECT_EQ(loaded, 0);  // checks come once a second
    world.runtime->RunUntil([&] { return loaded > 0; }, 120);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(panel->content->activeSelf());

    ready = false;
    // The same panel is started again after a success, so Init has to restart the wait and its
    // time limit.
    panel->Init([&] { ++loaded; }, [&] { ++cancelled; });
    Frames(11 * 60);
    EXPECT_TRUE(panel->errorNode->activeSelf());
    EXPECT_FALSE(panel->isLoadingAd());
    // An ad that becomes available after the panel has given up is ignored: two more seconds bring
    // no further loaded call.
    ready = true;
    Frames(120);
    EXPECT_EQ(loaded, 1);
    panel->OnClickClose();
    // Over the timeout and the click together, the cancel action runs once.
    EXPECT_EQ(cancelled, 1);
    LoadingAdPanel::isRewardedAvailable = nullptr;
}

}  // namespace
}  // namespace Pellucor::Quarnvane::UI::Popups
