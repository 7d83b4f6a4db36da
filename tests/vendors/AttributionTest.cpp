/*
 * Checks what the attribution wrapper passes on to its SDK: first-day events, the custom user id
 * and data sharing after consent is withdrawn. A recording SDK stands in for the platform one and
 * stores calls, event names and user ids in separate lists, which the tests compare in order or
 * search. The fixture installs it before each test, and tests shape the outcome through the
 * profile's install date and race count, the stored preferences and the device platform.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "AdvertTestSupport.h"
#include "hub/assets/Variables.h"
#include "platform/AttributionSdk.h"
#include "platform/DevicePlatform.h"
#include "profile/storage/TransactionLogStorageObject.h"

namespace AdvertTests {
namespace {

// Records what the wrapper tells the attribution SDK.
class RecordingAttributionSdk : public Platform::AttributionSdk {
public:
    void Initialize() override { calls.push_back("init"); }
    // Tracking always counts as running, so the wrapper never sees a stopped SDK.
    bool IsTrackingStopped() const override { return false; }
    void ResumeTracking() override { calls.push_back("resume"); }
    void TrackingOptIn() override { calls.push_back("opt_in"); }
    void LimitDataSharing(bool limited) override { calls.push_back(limited ? "limit" : "share"); }
    // Only the name is kept; the event's parameters are ignored by these tests.
    void SendEvent(std::string_view name, const std::map<std::string, std::string>&) override {
        events.emplace_back(name);
    }
    void SendAdRevenue(const Platform::AttributionAdRevenue&) override { calls.push_back("revenue"); }
    void SetMessagingDeviceToken(std::string_view) override {}
    void RegisterDeviceTokenForUninstall(std::string_view) override {}
    void SetCustomUserId(std::string_view id) override { userIds.emplace_back(id); }
    std::vector<std::string> calls, events, userIds;
};

class AttributionTest : public AdvertWorld {
protected:
    AttributionTest() {
        Platform::AttributionSdk::SetCurrent(&attribution);
        DV::SetTransactionLogObject(std::make_unique<TransactionLogStorageObject>());
    }
    // Clears the pointer before the recorder is destroyed and puts back the platform, which a test
    // may have changed. The base destructor then resets the wrapper's own state.
    ~AttributionTest() override {
        Platform::AttributionSdk::SetCurrent(nullptr);
        Platform::Device::SetPlatform(platform_);
    }
    ProfileData& Data() { return *DVAssets::PlayerProfile()->profileData(); }
    // Counts back from the device's UTC clock, the one the install date is kept in.
    void InstalledHoursAgo(double hours) {
        const Engine::DateTime now =
            Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros());
        Data().firstInstallDateUTC = now - Engine::TimeSpan::FromHours(hours);
    }
    RecordingAttributionSdk attribution;
    // Read when the fixture is built, before a test can change the platform.
    Platform::DevicePlatform platform_ = Platform::Device::platform();
};

TEST_F(AttributionTest, TheFirstDayFunnel) {
    InstalledHoursAgo(23);
    Data().inventory.wallet.gems = 100;
    // Two purchases of 10 gems each, yet the expected list holds a single spend event: only the
    // first is reported.
    ASSERT_TRUE(Data().inventory.wallet.SpendCurrency(0, 10, 0, "test", "item"));
    ASSERT_TRUE(Data().inventory.wallet.SpendCurrency(0, 10, 0, "test", "item"));
    // The event number is the count of finished races plus one. With 0 finished, a first place
    // sends race 1 and its win; with 1 finished, a second place sends race 2 without a win; with 3
    // finished, even a first place sends nothing.
    Data().totalRacesFinished = 0;
    Pellucor::Attribution::FinishRace(1);
    Data().totalRacesFinished = 1;
    Pellucor::Attribution::FinishRace(2);
    Data().totalRacesFinished = 3;
    Pellucor::Attribution::FinishRace(1);
    EXPECT_EQ(attribution.events,
              (std::vector<std::string>{"pellu_day0_spend_gems_1", "pellu_day0_race_finished_1",
                                        "pellu_day0_race_finished_1_win", "pellu_day0_race_finished_2"}));

    attribution.events.clear();
    // At 25 hours the first day is over, so the same race result that sent two events at 23 hours
    // now sends none.
    InstalledHoursAgo(25);
    Data().totalRacesFinished = 0;
    Pellucor::Attribution::FinishRace(1);
    Pellucor::Attribution::SpendGems(5);
    EXPECT_TRUE(attribution.events.empty());
}

TEST_F(AttributionTest, TheSameCustomUserIdIsWrittenAndSentOnce) {
    Pellucor::Attribution::SetCustomUserId("player-1");
    Pellucor::Attribution::SetCustomUserId("player-1");
    // An empty id is neither sent nor stored, so the earlier id is still there below.
    Pellucor::Attribution::SetCustomUserId("");
    EXPECT_EQ(attribution.userIds, std::vector<std::string>{"player-1"});
    EXPECT_EQ(Pellucor::Attribution::customUserId(), "player-1");
}

TEST_F(AttributionTest, WithdrawnConsentLimitsSharingOnAndroidAndOnIosOnlyAfterEarlierConsent) {
    struct Case {
        Platform::DevicePlatform platform;
        int hadConsentBefore;
        bool limits;
    };
    for (const Case& c :
         {Case{Platform::DevicePlatform::Android, 0, true}, Case{Platform::DevicePlatform::IPhone, 0, false},
          Case{Platform::DevicePlatform::IPhone, 1, true}}) {
        // The platform times ten plus the flag gives the two iPhone cases different trace numbers.
        SCOPED_TRACE(static_cast<int>(c.platform) * 10 + c.hadConsentBefore);
        Platform::Device::SetPlatform(c.platform);
        Engine::PreferenceStore::Current().SetInt(Pellucor::Attribution::didHaveConsentOnceKey,
                                                  c.hadConsentBefore);
        // The list is shared by the cases, so a limit recorded by the one before would otherwise
        // be found again.
        attribution.calls.clear();
        Pellucor::Attribution::Initialize();
        Pellucor::Attribution::UpdateConsent(false);
        // Initialize records calls as well, so the list is searched for the limit instead of
        // compared as a whole.
        const bool limited =
            std::find(attribution.calls.begin(), attribution.calls.end(), "limit") != attribution.calls.end();
        EXPECT_EQ(limited, c.limits);
        // Undoes Initialize so that the next case starts the wrapper afresh with its own platform
        // and stored flag.
        Pellucor::Attribution::ResetForTests();
    }
}

}  // namespace
}  // namespace AdvertTests
