/*
 * Checks which analytics events reach the service and with what parameters. Tests raise event
 * channels, call the event helpers or fire SDK callbacks; the analytics component turns these into
 * events, which a fake service records by name and parameter. The component drops events until its
 * init channel has been raised, so nearly every test calls Init first. Its static state is reset
 * around each test.
 */
#include <string>
#include <variant>
#include <vector>

#include "AdvertTestSupport.h"
#include "composition/links/Links.h"
#include "core/events/BoolEventChannel.h"
#include "core/events/Callback.h"
#include "core/events/VoidEventChannel.h"
#include "core/variables/StringVariable.h"
#include "engine/core/GameObject.h"
#include "hub/assets/Events/Analytics.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "hub/assets/Variables/Player.h"
#include "services/AnalyticsEvents.h"
#include "services/FPSCounter.h"
#include "services/SendAnalyticsEventChannel.h"
#include "ui/framework/MenuManager.h"
#include "ui/framework/events/ShowPopupEventChannel.h"

namespace AdvertTests {
namespace {

using Event = Analytics::Analytics::Event;
using Analytics::AnalyticsParameter;
using Param = Platform::AnalyticsService::Parameter;

class AnalyticsTest : public AdvertWorld {
protected:
    // The base constructor has already made the fake service current, and old static state is
    // cleared before the new component is created.
    AnalyticsTest() {
        Analytics::AnalyticsComponent::ResetForTests();
        component = Engine::GameObject::Create("Analytics")->AddComponent<Analytics::AnalyticsComponent>();
    }
    // This runs before the base destructor, so the component is gone while the fakes are still
    // current.
    ~AnalyticsTest() override {
        Engine::DestroyImmediate(component->gameObject());
        Analytics::AnalyticsComponent::ResetForTests();
    }
    void Init() { DVAssets::InitAnalyticsChannel()->RaiseEvent(); }
    void Send(Event event, std::vector<AnalyticsParameter> parameters) {
        DVAssets::SendAnalyticsEventChannel()->RaiseEvent(event, parameters);
    }
    // Keeps the order of the parameters, which lets tests check the order as well as the names.
    static std::vector<std::string> Names(const std::vector<Param>& parameters) {
        std::vector<std::string> names;
        for (const Param& p : parameters) names.push_back(p.name);
        return names;
    }
    Analytics::AnalyticsComponent* component = nullptr;
};

TEST_F(AnalyticsTest, EventsBeforeTheInitAnswerAreDroppedAndOtherKindsOfValueNeverReachTheService) {
    // This event is lost, not queued: after Init exactly one event is found, the one sent later.
    Send(Event::open_lootbox, {AnalyticsParameter("type", "early")});
    EXPECT_TRUE(analytics.events.empty());
    bool done = false;
    Pellucor::Quarnvane::Callback<bool> onDone(component, "done", [&](bool ok) { done = ok; });
    // The listener is subscribed before Init because the answer arrives within that call; done is
    // already true when Init returns.
    auto subscription = DVAssets::InitAnalyticsDoneChannel()->OnEventRaised.Subscribe(onDone);
    Init();
    EXPECT_TRUE(done);
    // No age has been stored in this test, and -1 is what is reported in that case.
    EXPECT_EQ(analytics.userProperties.at("player_age"), "-1");
    EXPECT_EQ(analytics.userProperties.at("race_number"), "0");

    // Text, integer and floating values pass. The bool and the parameter without a value are left
    // out, and the rest keep their order.
    Send(Event::open_lootbox, {AnalyticsParameter("type", "Bronze"), AnalyticsParameter("flag", true),
                               AnalyticsParameter("missing"), AnalyticsParameter("amount", std::int64_t{7}),
                               AnalyticsParameter("ratio", 0.5)});
    ASSERT_EQ(analytics.events.size(), 1u);
    const auto& sent = analytics.events[0];
    EXPECT_EQ(sent.name, "open_lootbox");
    EXPECT_EQ(Names(sent.parameters), (std::vector<std::string>{"type", "amount", "ratio"}));
    EXPECT_EQ(std::get<std::int64_t>(sent.Find("amount")->value), 7);
    EXPECT_EQ(std::get<double>(sent.Find("ratio")->value), 0.5);
}

TEST_F(AnalyticsTest, DefaultsFollowTheSendersParametersAndARaceStartResetsTheSampler) {
    Init();
    DVAssets::TrackName()->SetValue("Zone1_NewZealand_01");
    FPSCounter* fps = DVAssets::IngameFPSCounter();
    ASSERT_NE(fps, nullptr);
    // Twelve equal samples give an average of 30. The race start moves it into the session list
    // and sets the sample count back to 0.
    for (int i = 0; i < 12; ++i) fps->SaveResult(30);
    Analytics::AnalyticsEvents::RaceStarted(2, "LowTest");
    Analytics::AnalyticsEvents::ResetCarPosition();
    ASSERT_EQ(analytics.events.size(), 2u);
    // The vector comparison fixes the order too: what the sender gives comes first and the
    // defaults are appended behind it.
    EXPECT_EQ(Names(analytics.events[0].parameters),
              (std::vector<std::string>{"grid_position", "fuel_equipped", "track_id", "race_type", "race_id",
                                        "car", "random_track", "num_opponents", "speed", "acceleration",
                                        "traction", "suspension", "recovery", "handling"}));
    // The grid position goes in as the number 2 but is sent as text.
    EXPECT_EQ(std::get<std::string>(analytics.events[0].Find("grid_position")->value), "2");
    // The track name set above becomes part of the race id, so it has to be set before the race
    // starts.
    EXPECT_EQ(std::get<std::string>(analytics.events[0].Find("race_id")->value),
              "normal_race_Zone1_NewZealand_01_0");
    EXPECT_EQ(std::get<std::string>(analytics.events[1].Find("track_name")->value), "Zone1_NewZealand_01");
    EXPECT_EQ(fps->lsSessionAverage, std::vector<int>{30});
    EXPECT_EQ(fps->iMeasurePoints, 0);
}

TEST_F(AnalyticsTest, OnlyTheStoreAndLoadingScreensAreReportedWhenTheMenuScreenChanges) {
    Init();
    Pellucor::Quarnvane::MenuLinks::Install();
    auto* menus = Engine::GameObject::Create("Menus")->AddComponent<Pellucor::Quarnvane::UI::MenuManager>();
    using Pellucor::Quarnvane::UI::MenuScreen;
    // Four changes of screen give two events. Garage and MainMenu surround Store, so an event for
    // either would change the count or the order.
    for (MenuScreen screen :
         {MenuScreen::Garage, MenuScreen::Store, MenuScreen::MainMenu, MenuScreen::Loading})
        menus->ChangeScreen(screen);
    const auto entered = analytics.Named("menu_screen_enter");
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_EQ(std::get<std::string>(entered[0].Find("menu")->value), "Store");
    EXPECT_EQ(std::get<std::string>(entered[1].Find("menu")->value), "Loading");
    // The hooks are static and would outlive this test's menu manager, so they are emptied here.
    Pellucor::Quarnvane::UI::MenuManager::hooks = {};
}

TEST_F(AnalyticsTest, RevenueIsCountedOnceHoweverOftenTheSdkInitialises) {
    Init();
    // The SDK answers its start three times, once with a failure. If each answer added a revenue
    // listener, the single payment below would be counted more than once.
    sdk.Answer(false);
    sdk.Answer(true);
    sdk.Answer(true);
    Platform::AdInfo paid{"rewarded", "after_race", "FakeNetwork", 0.25, ""};
    sdk.Raise(Platform::AdKind::Rewarded, [&](Platform::AdListeners& l) {
        // Not every listener set has to handle revenue, so an empty callback is skipped.
        if (l.revenuePaid) l.revenuePaid("rewarded", paid);
    });
    EXPECT_EQ(analytics.Named("custom_ad_impression").size(), 1u);
    ASSERT_EQ(analytics.Named("ad_impression").size(), 1u);
    const auto impression = analytics.Named("ad_impression")[0];
    // The ad_format value carries the placement, after_race, and not the kind of advert.
    EXPECT_EQ(std::get<std::string>(impression.Find("ad_format")->value), "after_race");
    EXPECT_EQ(std::get<double>(impression.Find("value")->value), 0.25);
    // No revenue, no event; a disabled component hears none.
    paid.revenue = 0;
    sdk.Raise(Platform::AdKind::Interstitial, [&](Platform::AdListeners& l) {
        if (l.revenuePaid) l.revenuePaid("interstitial", paid);
    });
    // The revenue is 1 this time, so the disabled component is what keeps the count at one.
    component->SetEnabled(false);
    paid.revenue = 1;
    sdk.Raise(Platform::AdKind::Rewarded, [&](Platform::AdListeners& l) {
        if (l.revenuePaid) l.revenuePaid("rewarded", paid);
    });
    EXPECT_EQ(analytics.Named("custom_ad_impression").size(), 1u);
}

TEST_F(AnalyticsTest, TheShowPopupHookSendsItsEvent) {
    Init();
    // The popup type is int here, so the reported name has to come from the text beside it.
    DVAssets::ShowPopupEventChannel()->RaiseEvent(PopupType{typeid(int), "LoadingAdPopup"}, {}, {},
                                                  UI::Popups::PopupLayer::AboveAll, false);
    ASSERT_EQ(analytics.Named("show_popup").size(), 1u);
    EXPECT_EQ(std::get<std::string>(analytics.Named("show_popup")[0].Find("popup")->value), "LoadingAdPopup");
}

}  // namespace
}  // namespace AdvertTests
