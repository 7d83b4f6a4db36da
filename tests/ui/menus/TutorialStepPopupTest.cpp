// Tutorial steps shown through the show-popup channel, with a stand-in popup manager that opens a
// popup per request and lets the test close them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hub/assets/Events/UI.h"
#include "hub/assets/Tutorial.h"
#include "profile/PlayerProfileFixture.h"
#include "profile/TutorialStepsList.h"
#include "ui/framework/events/ShowPopupEventChannel.h"
#include "ui/menus/MenuTutorialPopup.h"

namespace ProfileTests {
namespace {

using Step = TutorialStep::Step;
using UI::Popups::MenuTutorialPopup;
using UI::Popups::Popup;
using UI::Popups::PopupLayer;

// Shows tutorial steps through the real popup channel while the fixture plays the popup manager. A
// raised request lands in Open, which creates a popup, lets the requester initialise it and stores
// its completion callback in a list. CloseOldest runs that callback, which may mark steps as
// completed in the profile and raise the next request, so Open can run again before CloseOldest
// returns. The tests then read the list and the profile data. The last test needs no channel and
// drives a popup directly.
struct OpenPopup {
    Engine::GameObject* object = nullptr;
    Popup* popup = nullptr;
    ShowPopupEventChannel::PopupComplete onComplete;
    PopupLayer layer = PopupLayer::Lowest;
    bool allowSeveral = false;
};

class TutorialStepPopupTest : public ProfileWorld {
protected:
    void SetUp() override {
        ProfileWorld::SetUp();
        channel = DVAssets::ShowPopupEventChannel();
        ASSERT_NE(channel, nullptr);
        channel->OnEventRaised.Add(this, &TutorialStepPopupTest::Open);
        steps = DVAssets::TutorialStepsList();
        ASSERT_NE(steps, nullptr);
    }
    void TearDown() override {
        // Removes the same object and method pair that SetUp added. Left in place, the channel
        // would keep calling a fixture that gtest destroys after the test.
        channel->OnEventRaised.Remove(this, &TutorialStepPopupTest::Open);
        ProfileWorld::TearDown();
    }

    void Open(const PopupType& type, const ShowPopupEventChannel::PopupInit& onInit,
              const ShowPopupEventChannel::PopupComplete& onComplete,
              ShowPopupEventChannel::Behaviour behaviour) {
        // A fatal assertion leaves the function, so an unexpected popup type creates nothing and
        // adds nothing to the list.
        ASSERT_EQ(type.name, "MenuTutorialPopup");
        OpenPopup open;
        open.object = Engine::GameObject::Create("Popup");
        open.popup = open.object->AddComponent<MenuTutorialPopup>();
        open.onComplete = onComplete;
        open.layer = behaviour.first;
        open.allowSeveral = behaviour.second;
        // Runs before the popup is stored, so a listed popup already has the step it was opened
        // for.
        if (onInit) onInit(*open.popup);
        popups.push_back(open);
    }
    // Closes the oldest open popup as cancelled: the result must not matter.
    void CloseOldest() {
        // The entry is copied and erased before its callback runs. The callback may open the next
        // step, and that push_back could move the vector's storage and invalidate a reference into
        // it. The list must not be empty here.
        OpenPopup open = popups.front();
        popups.erase(popups.begin());
        Popup::ResultData result;
        result.popup = open.popup;
        result.wasCancelled = true;
        if (open.onComplete) open.onComplete(result);
    }
    bool Completed(Step step) {
        auto& done = data().completedMenuTutorialSteps;
        // Looks the step up without inserting it; a missing entry and a stored false both count as
        // not completed.
        auto it = done.find(step);
        return it != done.end() && it->second;
    }

    ShowPopupEventChannel* channel = nullptr;
    const TutorialStepsList* steps = nullptr;
    std::vector<OpenPopup> popups;
};

TEST_F(TutorialStepPopupTest, ClosingAStepsPopupCompletesItAndOpensTheNextStepOfTheChain) {
    // The store chain: GoToStore opens AboutStore, which ends the chain.
    MenuTutorialPopup::ShowStep(*steps->GetTutorialStep(Step::GoToStore));
    ASSERT_EQ(popups.size(), 1u);
    // The cast holds because Open creates no other kind of popup.
    EXPECT_EQ(static_cast<MenuTutorialPopup*>(popups[0].popup)->shownStep(), Step::GoToStore);
    EXPECT_EQ(popups[0].layer, PopupLayer::AboveAll);
    EXPECT_TRUE(popups[0].allowSeveral);
    EXPECT_FALSE(Completed(Step::GoToStore));

    // Clears the saves noted so far, so that the check below speaks for the close alone.
    ForgetSaves();
    CloseOldest();
    EXPECT_TRUE(Completed(Step::GoToStore));
    EXPECT_TRUE(ProfileSaved());
    ASSERT_EQ(popups.size(), 1u) << "the next step of the chain";
    EXPECT_EQ(static_cast<MenuTutorialPopup*>(popups[0].popup)->shownStep(), Step::AboutStore);

    CloseOldest();
    EXPECT_TRUE(Completed(Step::AboutStore));
    EXPECT_TRUE(popups.empty()) << "None ends the chain";
}

TEST_F(TutorialStepPopupTest, AStepCompletesTheStepsWaitingForItNotItselfWhenItNamesAnother) {
    // GoToFuel completes with GoToFuel_part2, so closing its own popup leaves it open.
    MenuTutorialPopup::ShowStep(*steps->GetTutorialStep(Step::GoToFuel));
    // Closing completes nothing under this step's own name and opens no follow-up, so the list
    // stays empty.
    CloseOldest();
    EXPECT_FALSE(Completed(Step::GoToFuel));
    EXPECT_TRUE(popups.empty());

    MenuTutorialPopup::ShowStep(*steps->GetTutorialStep(Step::GoToFuel_part2));
    // One close has three effects: the waiting step and part 2 are both completed, and part 3
    // opens.
    CloseOldest();
    EXPECT_TRUE(Completed(Step::GoToFuel));
    EXPECT_TRUE(Completed(Step::GoToFuel_part2));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(static_cast<MenuTutorialPopup*>(popups[0].popup)->shownStep(), Step::GoToFuel_part3);
}

TEST(MenuTutorialPopupTest, NoStepClosesThePopup) {
    Engine::Runtime runtime{std::make_unique<Engine::VirtualClock>()};
    auto* popup = Engine::GameObject::Create("Popup")->AddComponent<MenuTutorialPopup>();
    TutorialStep step;
    // The step is built by hand with just its ID, so no steps list or profile is needed.
    step.stepID = Step::LootSlots;
    popup->ActivateStep(&step);
    EXPECT_EQ(popup->shownStep(), Step::LootSlots);
    EXPECT_FALSE(popup->isClosing());
    // A null step means there is nothing to show: the popup starts closing and forgets the step it
    // had.
    popup->ActivateStep(nullptr);
    EXPECT_TRUE(popup->isClosing());
    EXPECT_EQ(popup->shownStep(), Step::None);
}

}  // namespace
}  // namespace ProfileTests
