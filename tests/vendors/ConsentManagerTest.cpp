/*
 * Checks how stored consent strings and the player's age turn into a consent level, and how the
 * consent routine ends in good and bad cases. The strings and the age go in through the preference
 * store, which ConsentManager reads back. The routine runs against a scripted consent service
 * whose fields choose its status, its errors and whether it waits for an explicit Answer call.
 * Step moves time on so that the routine can resume, and the tests then compare the completion
 * count, the busy flag and the number of SDK starts.
 */
#include <string>
#include <vector>

#include "AdvertTestSupport.h"
#include "engine/core/GameObject.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "support/LogCapture.h"
#include "ui/framework/events/ShowPopupEventChannel.h"
#include "ui/menus/ConsentPopup.h"

namespace AdvertTests {
namespace {

using Level = ConsentManager::ConsentLevel;
using Vendor = ConsentManager::TCFVendor;
using Status = Platform::ConsentSdk::Status;
using UI::Popups::ConsentPopup;

class ConsentTest : public AdvertWorld {
protected:
    // Character n of the purpose strings, counted from 1, is purpose n, so "1110111111" refuses
    // purpose 4. Each call overwrites all three keys; leaving out the vendors clears those of an
    // earlier call.
    void Tcf(const std::string& purposes, const std::string& interests, const std::string& vendors = "") {
        Engine::PreferenceStore& prefs = Engine::PreferenceStore::Current();
        prefs.SetString(Platform::ConsentSdk::kPurposeConsentsKey, purposes);
        prefs.SetString(Platform::ConsentSdk::kPurposeLegitimateInterestsKey, interests);
        prefs.SetString(Platform::ConsentSdk::kVendorConsentsKey, vendors);
    }
    void Age(int age) { Engine::PreferenceStore::Current().SetInt(ConsentManager::kPlayerAgeKey, age); }
    // Resolves on a host of its own; true once the routine has ended.
    void Resolve() {
        host = Engine::GameObject::Create("ConsentHost")->AddComponent<Engine::Behaviour>();
        ConsentManager::ResolveConsent(*host, [this] { ++completions; });
    }
    Engine::Behaviour* host = nullptr;
    // Never reset within a test, so expectations are running totals over all Resolve calls so far.
    int completions = 0;
};

TEST_F(ConsentTest, TcfStringsGiveTheConsentLevel) {
    TestSupport::LogCapture log;
    struct Case {
        const char* name;
        int age;
        std::string purposes, interests;
        Level level;
    };
    // Refusing purpose 1 leaves Limited and refusing purpose 4 leaves NonPersonalized, while a gap
    // among the later purposes gives None. Purpose 7 may be covered by either string: "1111110111"
    // has a 0 in seventh place, but "0000001000" has its 1 there, so the level stays All. A
    // seven-character string lacks purposes 8 to 10, and those count as refused.
    const Case cases[] = {
        {"all ten purposes", 30, "1111111111", "", Level::All},
        {"purpose 4 refused", 30, "1110111111", "", Level::NonPersonalized},
        {"purpose 1 refused", 30, "0111111111", "", Level::Limited},
        {"purpose 7 only as legitimate interest", 30, "1111110111", "0000001000", Level::All},
        {"purpose 9 in neither", 30, "1111111101", "0000000000", Level::None},
        {"too short: missing purposes are refused", 30, "1111111", "", Level::None},
        {"other characters: not given", 30, "11111111x1", "", Level::None},
        {"age 12 is under age", 12, "1111111111", "", Level::None},
        {"age 13 is not", 13, "1111111111", "", Level::All},
        {"no age counts as under age", -1, "1111111111", "", Level::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Age(c.age);
        Tcf(c.purposes, c.interests);
        EXPECT_EQ(ConsentManager::GetGDPRConsentLevel(), c.level);
    }
    // No frame is stepped in this test, so the pending log messages are delivered by hand before
    // the capture is read.
    TestSupport::LogCapture::Dispatch();
    EXPECT_FALSE(log.warnings.empty()) << "the bad string is reported";

    // The last row of the table left the age at -1, which counts as under age, so an adult age is
    // restored first.
    Age(30);
    // When consent is not required, empty strings still give full consent and the vendor check
    // passes too.
    consent.status = Status::NotRequired;
    Tcf("", "");
    EXPECT_EQ(ConsentManager::GetGDPRConsentLevel(), Level::All);
    EXPECT_TRUE(ConsentManager::HasVendorConsent(Vendor::Google));
    consent.status = Status::Required;
    // Vendor ids count from 1, so id 755 is read at index 754 and the string must be at least 755
    // characters long. Here that single character is the only 1.
    std::string vendors(755, '0');
    vendors[754] = '1';
    Tcf("1111111111", "", vendors);
    EXPECT_TRUE(ConsentManager::HasVendorConsent(Vendor::Google));
    Tcf("1111111111", "", std::string(700, '1'));
    EXPECT_FALSE(ConsentManager::HasVendorConsent(Vendor::Google)) << "string shorter than the vendor id";
    EXPECT_TRUE(ConsentManager::HasVendorConsent(Vendor::SocialNetwork)) << "follows the level";
}

TEST_F(ConsentTest, TheRoutineEndsAndIsNotLeftBusyWhenItsPopupIsMissingOrClosed) {
    // Nobody serves the popup channel: the routine ends at once.
    Resolve();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ConsentManager::isBusy());

    // A popup that comes and is then closed by a scene load ends the wait for the terms.
    ConsentPopup* shown = nullptr;
    // Stands in for the popup manager. Running init on the new popup is what hands it to the
    // routine; the completion callback is dropped, so only the popup's disappearance can end the
    // wait.
    Pellucor::Quarnvane::Callback<const PopupType&, const ShowPopupEventChannel::PopupInit&,
                                  const ShowPopupEventChannel::PopupComplete&,
                                  ShowPopupEventChannel::Behaviour>
        serve(this, "serve",
              [&](const PopupType&, const ShowPopupEventChannel::PopupInit& init, const auto&, auto) {
                  shown = Engine::GameObject::Create("ConsentPopup")->AddComponent<ConsentPopup>();
                  if (init) init(*shown);
              });
    auto subscription = DVAssets::ShowPopupEventChannel()->OnEventRaised.Subscribe(serve);
    Resolve();
    Step(0.1);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(ConsentManager::isBusy());
    // The refused start still calls its own callback at once, which takes the count from 1 to 2
    // while the first routine goes on waiting on its earlier host.
    Resolve();  // a second start leaves the running one alone
    EXPECT_EQ(completions, 2);
    Engine::Destroy(shown->gameObject());
    Step(0.1);
    Step(0.1);
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(ConsentManager::isBusy());

    // A popup that never comes is given up after its wait.
    subscription.Reset();
    Pellucor::Quarnvane::Callback<const PopupType&, const ShowPopupEventChannel::PopupInit&,
                                  const ShowPopupEventChannel::PopupComplete&,
                                  ShowPopupEventChannel::Behaviour>
        ignore(this, "ignore", [](const PopupType&, const auto&, const auto&, auto) {});
    // With a listener on the channel the request counts as served, unlike the first case, so the
    // routine waits for a popup and only its time limit can end it.
    auto ignoring = DVAssets::ShowPopupEventChannel()->OnEventRaised.Subscribe(ignore);
    Resolve();
    // At most twelve seconds pass, and the loop stops early at the fourth completion; a longer
    // popup wait in the routine would fail here.
    for (int i = 0; i < 12 && completions < 4; ++i) Step(1.0);
    EXPECT_EQ(completions, 4);
    EXPECT_FALSE(ConsentManager::isBusy());
}

TEST_F(ConsentTest, APlayerWithTermsAndAgeGoesStraightToTheFormAndStartsTheSdks) {
    DVAssets::PlayerProfile()->setHasAgreedToTermsOfService(true);
    Age(30);
    // Holds back each reply until Answer is called, so the state between the server check and the
    // form can be examined.
    consent.answerLater = true;
    Resolve();
    // No step has run yet: the routine gets as far as the server request within the ResolveConsent
    // call itself.
    EXPECT_EQ(consent.updateCalls, 1);
    EXPECT_FALSE(consent.lastUnderAgeTag);
    consent.Answer();  // the server answers
    Step(0.1);
    EXPECT_EQ(consent.formCalls, 1);
    EXPECT_EQ(sdk.initializeCalls, 0) << "nothing starts before consent resolves";
    // The strings are stored before the form reports back, because the routine works out the
    // consent from them once the answer arrives. A thousand vendor characters reach past id 755.
    Tcf("1111111111", "1111111111", std::string(1000, '1'));
    consent.Answer();  // the form answers
    Step(0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ConsentManager::isBusy());
    EXPECT_TRUE(ConsentManager::hasResolvedConsent());
    EXPECT_TRUE(ConsentManager::canShowDirectedAds());
    EXPECT_EQ(sdk.initializeCalls, 1);
    EXPECT_TRUE(sdk.hasUserConsent);
    EXPECT_FALSE(sdk.ageRestricted);
    EXPECT_TRUE(Pellucor::Attribution::isInitialized());
}

TEST_F(ConsentTest, AnUnreachableServerOrAFailedFormEndsTheFlowUnresolved) {
    DVAssets::PlayerProfile()->setHasAgreedToTermsOfService(true);
    Age(30);
    consent.serverError = Platform::ConsentSdk::Error{2, "offline"};
    Resolve();
    Step(0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(consent.formCalls, 0);
    // The second run has to pass the server check to reach the failing form.
    consent.serverError.reset();
    // Permission to request adverts is separate from the form's success. The next test shows the
    // SDKs starting after a form that never completes, so it is switched off here to expect no
    // start.
    consent.formGrantsAds = false;
    consent.formError = Platform::ConsentSdk::Error{3, "no form"};
    Resolve();
    Step(0.1);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(ConsentManager::isBusy());
    EXPECT_FALSE(ConsentManager::hasResolvedConsent());
    EXPECT_EQ(sdk.initializeCalls, 0);
}

// A consent service that never answers holds neither the race start nor the adverts for good:
// each wait ends after its real-time limit, with a warning, and the flow goes on to UpdateConsent.
TEST_F(ConsentTest, AConsentServiceThatNeverAnswersIsGivenUpAfterEachWaitsLimit) {
    DVAssets::PlayerProfile()->setHasAgreedToTermsOfService(true);
    Age(30);
    consent.answerLater = true;
    struct Case {
        const char* wait;
        double limit;
        bool serverAnswers;
        const char* warning;
    };
    const Case cases[] = {
        {"the server check", ConsentManager::kServerWaitSeconds, false, "consent server did not answer"},
        {"the form", ConsentManager::kFormWaitSeconds, true, "consent form did not complete"},
    };
    for (const Case& c : cases) {
        // A capture per case, so a warning from the server wait cannot satisfy the form case.
        TestSupport::LogCapture log;
        const int before = completions;
        Resolve();
        // Answering the server check moves the routine on to the form, whose own wait is then the
        // one measured.
        if (c.serverAnswers) consent.Answer();
        // Stops about a second short of the limit: were it 10, t would run from 0 to 8, nine
        // steps. The three further steps below then pass the limit with some slack for a wait that
        // began a frame late.
        for (double t = 0; t < c.limit - 1; t += 1.0) Step(1.0);
        EXPECT_EQ(completions, before) << c.wait << " is still awaited within its limit";
        EXPECT_TRUE(ConsentManager::isBusy()) << c.wait;
        for (int i = 0; i < 3; ++i) Step(1.0);
        EXPECT_EQ(completions, before + 1) << c.wait;
        EXPECT_FALSE(ConsentManager::isBusy()) << c.wait;
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, c.warning)) << c.wait;
    }
    EXPECT_EQ(consent.formCalls, 1) << "no form without the server's answer";
    // The form had let adverts be requested before it went quiet: the flow's UpdateConsent
    // started the SDKs all the same.
    EXPECT_EQ(sdk.initializeCalls, 1);
    EXPECT_TRUE(Pellucor::Attribution::isInitialized());
}

}  // namespace
}  // namespace AdvertTests
