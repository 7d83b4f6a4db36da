// The consent routine with the menus' consent popup served by the popup framework and the local
// consent stand-in's drawn form.
#include <string>
#include <vector>

#include "AdvertTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "hub/assets/Variables.h"
#include "platform/LocalAdMediation.h"
#include "platform/LocalOverlays.h"
#include "ui/framework/PopupManager.h"
#include "ui/menus/ConsentPopup.h"

namespace AdvertTests {
namespace {

using UI::Popups::ConsentPopup;

// The overlay setting makes the consent service put up a ConsentFormOverlay in the scene, which
// the tests can answer or destroy like a player would.
Platform::LocalConsentSdk::Settings DrawnForm() {
    Platform::LocalConsentSdk::Settings settings;
    settings.overlay = true;
    return settings;
}

class ConsentFlow : public AdvertWorld {
protected:
    ConsentFlow() {
        // The base fixture is constructed before this body runs, so this choice replaces any
        // service it made current. From here the routine talks to the drawn form and not to a
        // scripted answer.
        Platform::ConsentSdk::SetCurrent(&local);
        auto* root = Engine::GameObject::Create("Popups");
        popups = root->AddComponent<UI::Popups::PopupManager>();
        for (const char* name : {"Lowest", "BeforeTopMenu", "AboveAll"})
            popups->layers.push_back(Engine::GameObject::Create(name, root->transform())->transform());
        // The template wires just the parts these tests look at: the content node and the two
        // pages below it, terms and waiting.
        popups->AddTemplate<ConsentPopup>([](Engine::Transform* parent) {
            auto* object = Engine::GameObject::Create("ConsentPopup(Clone)", parent);
            auto* popup = object->AddComponent<ConsentPopup>();
            popup->content = Engine::GameObject::Create("Content", object->transform())->transform();
            popup->termsPage = Engine::GameObject::Create("Terms", popup->content);
            popup->waitingPage = Engine::GameObject::Create("Waiting", popup->content);
            return popup;
        });
    }
    // Each call makes a new host, so a test can start the routine a second time. Completions are
    // counted, not flagged, which lets the second end be told from the first.
    void Resolve() {
        host = Engine::GameObject::Create("ConsentHost")->AddComponent<Engine::Behaviour>();
        ConsentManager::ResolveConsent(*host, [this] { ++completions; });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step(1.0 / 60);
    }
    // Looked up anew on each call, because the routine opens and closes the popup by itself. Null
    // when no consent popup is up.
    ConsentPopup* Popup() const {
        return dynamic_cast<ConsentPopup*>(popups->GetPopupOfType(PopupType::Of<ConsentPopup>()));
    }
    static Platform::ConsentFormOverlay* Form() {
        return Engine::FindObjectOfType<Platform::ConsentFormOverlay>();
    }

    Platform::LocalConsentSdk local{DrawnForm()};
    UI::Popups::PopupManager* popups = nullptr;
    Engine::Behaviour* host = nullptr;
    int completions = 0;
};

// Walks the whole path of a new player: terms and age, server check, form, then SDK start. The
// final level of All also needs kFirstAge to be old enough, since ConsentTest gets None at age 12
// even with every purpose granted.
TEST_F(ConsentFlow, ThePlayersTermsAgeAndFormAnswerResolveConsentAndOnlyThenStartTheSdks) {
    Resolve();
    Frames(2);
    ConsentPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->termsPage->activeSelf());
    popup->OnContinue();  // no age chosen yet: nothing happens
    EXPECT_FALSE(ConsentManager::agreedToTos());
    popup->StepAge(-1);  // the first step lands on the first age, whichever way
    EXPECT_EQ(popup->age(), ConsentPopup::kFirstAge);
    popup->OnContinue();
    EXPECT_TRUE(ConsentManager::agreedToTos());
    EXPECT_EQ(ConsentManager::playerAge(), ConsentPopup::kFirstAge);
    EXPECT_TRUE(popup->waitingPage->activeSelf());

    Frames(4);  // the server check, then the form
    ASSERT_NE(Form(), nullptr);
    EXPECT_TRUE(ConsentManager::isBusy());
    EXPECT_EQ(sdk.initializeCalls, 0) << "nothing starts before the player answers the form";
    Form()->Answer(true);
    // Thirty frames are half a second of game time, room for the routine to take the answer, close
    // its popup and call back.
    Frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ConsentManager::isBusy());
    EXPECT_TRUE(ConsentManager::hasResolvedConsent());
    EXPECT_EQ(ConsentManager::GetGDPRConsentLevel(), ConsentManager::ConsentLevel::All);
    EXPECT_EQ(sdk.initializeCalls, 1);
    EXPECT_FALSE(popups->IsAnyPopupActive()) << "the routine closed its popup";
}

// Both halves run in one fixture, so the completion count goes from 1 to 2 and the zero SDK starts
// at the end cover both.
TEST_F(ConsentFlow, DecliningTheTermsOrClosingTheFormEndsTheRoutineWithoutConsent) {
    Resolve();
    Frames(2);
    ASSERT_NE(Popup(), nullptr);
    Popup()->OnDecline();
    Frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ConsentManager::isBusy());
    EXPECT_FALSE(ConsentManager::agreedToTos());

    // Terms given before: the popup comes only as the form's backdrop; a form that goes away
    // unanswered is a form that could not be shown.
    DVAssets::PlayerProfile()->setHasAgreedToTermsOfService(true);
    // The age has to be stored as well as the agreement; with both present the routine has nothing
    // left to ask and leaves the terms page off.
    Engine::PreferenceStore::Current().SetInt(ConsentManager::kPlayerAgeKey, 30);
    Resolve();
    Frames(4);
    ASSERT_NE(Form(), nullptr);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_FALSE(Popup()->termsPage->activeSelf());
    // Destroying the form's object without calling Answer is how the form goes away unanswered.
    Engine::Destroy(Form()->gameObject());
    Frames(30);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(ConsentManager::isBusy());
    EXPECT_FALSE(ConsentManager::hasResolvedConsent());
    EXPECT_EQ(sdk.initializeCalls, 0);
}

}  // namespace
}  // namespace AdvertTests
