/*
 * Raises event channels of many types and compares the breadcrumb each leaves with a fake crash
 * reporter: the level, the channel's name, then its arguments as a JSON array. The fixture
 * captures the engine log as well, so the echo of breadcrumbs can be checked beside the record.
 * Further tests cover what happens around the breadcrumb: its place before the listeners, channels
 * that write none, how a purchase is put together, the popup analytics and the parameter list
 * given to listeners. Channels are made directly, with no hub or registry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BuildInfo.h"
#include "core/events/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "profile/events/CardPackAwardedEventChannel.h"
#include "profile/events/CardPackEventChannel.h"
#include "profile/events/DidReceiveCurrencyEventChannel.h"
#include "profile/events/SelectedCarPartChangedEvent.h"
#include "race/car/CarController.h"
#include "race/events/CarFinishedEventChannel.h"
#include "race/events/LoadRaceEventChannel.h"
#include "services/SendAnalyticsEventChannel.h"
#include "store/events/PurchaseUpdatedChannel.h"
#include "store/events/VideoPurchaseStartedChannel.h"
#include "support/LogCapture.h"
#include "support/fakes/FakeCrashReporter.h"
#include "ui/framework/events/MenuCameraLoadedEvent.h"
#include "ui/framework/events/MenuScreenEvent.h"
#include "ui/framework/events/ShowPopupEventChannel.h"

using namespace Pellucor::Quarnvane;
using Engine::LogType;

namespace {

class UnlockCardPackPopup : public UI::Popups::Popup {
public:
    // The channel takes the popup's name from this constant, for the breadcrumb as well as for the
    // analytics, so an otherwise empty class is enough.
    static constexpr const char* TypeName = "UnlockCardPackPopup";
};
// Serves as the popup that sends no analytics, in contrast to the class above.
class GenericPopup : public UI::Popups::Popup {
public:
    static constexpr const char* TypeName = "GenericPopup";
};

// Builds a channel outside the asset store. The name has to be set by hand because breadcrumbs
// begin with it. The caller owns the result; when it is used as a temporary, it lives until the
// end of the statement and so through the whole RaiseEvent call.
template <class C>
std::unique_ptr<C> Channel(const std::string& name) {
    auto c = std::make_unique<C>();
    c->name = name;
    return c;
}

class BreadcrumbChannelTest : public ::testing::Test {
protected:
    // The hook is static, and one test stores a lambda in it that refers to a local vector.
    // Clearing it here, even after a failed test, keeps later raises from calling into a dead
    // object.
    void TearDown() override { ShowPopupEventChannel::showPopupAnalytics = nullptr; }
    // Returns the fake's own list and not a copy, so clearing it through this reference resets
    // what the reporter has recorded.
    std::vector<std::string>& crumbs() { return reporter.fake.breadcrumbs; }

    // Members are built in this order and destroyed in reverse. The runtime comes first, so it is
    // there for the game objects the tests create and outlasts both the log capture and the
    // reporter.
    Engine::Runtime rt;
    TestSupport::LogCapture log;
    Platform::ScopedFakeCrashReporter reporter;
};

TEST_F(BreadcrumbChannelTest, BreadcrumbTextsOfTheChannelTypes) {
    // The objects from here on are captured by reference in the table below, so they have to live
    // until its last case has been raised.
    auto pack = std::make_unique<CardPack>();
    pack->packId = CardPackId::GoldPack;  // 7
    Game::CarController* car = Engine::GameObject::Create("car")->AddComponent<Game::CarController>();
    car->profile.playerName = "Ana";
    car->profile.isLocalPlayer = true;
    TrackInfo track;
    track.sceneName = "Zone1_Japan";
    CarPart wolf;
    wolf.name = "Wolf";
    StoreItem dealsItem;
    dealsItem.name = "DailyDealsItem";
    VideoProduct video;
    video.item = &dealsItem;
    // The camera's breadcrumb shows the name of its game object, "MenuCamera".
    Engine::Camera* camera = Engine::GameObject::Create("MenuCamera")->AddComponent<Engine::Camera>();

    // A case stores the raise as a function, so that it runs inside the loop, after the list of
    // breadcrumbs has been cleared, and not while the table is built.
    struct Case {
        std::function<void()> raise;
        std::string breadcrumb;
    };
    const std::vector<Case> cases = {
        {[] {
             Channel<MenuScreenEvent>("MenuScreenVisibilityChannel")->RaiseEvent(UI::MenuScreen::MainMenu);
         },
         "(Log): MenuScreenVisibilityChannel: [\"MainMenu\"]"},
        // The awarded channel writes the pack id as a number, the pack channel as its name.
        {[&] {
             Channel<CardPackAwardedEventChannel>("CardPackAwardedChannel")
                 ->RaiseEvent(pack.get(), "race", Zone::Japan);
         },
         "(Log): CardPackAwardedChannel: [7,\"race\",\"Japan\"]"},
        {[&] {
             Channel<CardPackEventChannel>("CardPackConsumedChannel")->RaiseEvent(pack.get(), Zone::Spain);
         },
         "(Log): CardPackConsumedChannel: [\"GoldPack\",\"Spain\"]"},
        {[&] { Channel<CarFinishedEventChannel>("CarFinishedChannel")->RaiseEvent(car, nullptr); },
         "(Log): CarFinishedChannel: [\"Ana\",true]"},
        {[] {
             Channel<DidReceiveCurrencyEventChannel>("DidReceiveCurrencyEventChannel")
                 ->RaiseEvent(Wallet::Currency::GEMS, 5, 105);
         },
         "(Log): DidReceiveCurrencyEventChannel: [\"GEMS\",5,105]"},
        {[&] {
             Channel<LoadRaceEventChannel>("LoadRaceEventChannel")->RaiseEvent(&track, GameMode::Practice);
         },
         "(Log): LoadRaceEventChannel: [\"Zone1_Japan\",\"Practice\"]"},
        // A missing part is written as null.
        {[&] {
             Channel<SelectedCarPartChangedEvent>("SelectedCarPartChangedEvent")->RaiseEvent(&wolf, nullptr);
         },
         "(Log): SelectedCarPartChangedEvent: [\"Wolf\",null]"},
        {[&] { Channel<MenuCameraLoadedEvent>("MenuCameraLoadedEvent")->RaiseEvent(camera); },
         "(Log): MenuCameraLoadedEvent: [\"MenuCamera\"]"},
        {[&] {
             // The breadcrumb names the product by its item, here "DailyDealsItem"; the video
             // product itself is given no name.
             Channel<VideoPurchaseStartedChannel>("VideoPurchaseStartedChannel")
                 ->RaiseEvent(Ads::AdManager::Placements::AdPlacement::daily_deals, &video);
         },
         "(Log): VideoPurchaseStartedChannel: [\"daily_deals\",\"DailyDealsItem\"]"},
        // The layer as a number.
        {[] {
             // The two empty braces are the init and completion callbacks. They leave no trace in
             // the breadcrumb, which holds the popup's name, the layer BeforeTopMenu as 1 and the
             // final flag.
             Channel<ShowPopupEventChannel>("ShowPopupEventChannel")
                 ->RaiseEvent<GenericPopup>({}, {}, UI::Popups::PopupLayer::BeforeTopMenu, true);
         },
         "(Log): ShowPopupEventChannel: [\"GenericPopup\",1,true]"},
    };
    for (const auto& c : cases) {
        // Emptied before each raise, so a size of 1 means that this raise wrote exactly one
        // breadcrumb.
        crumbs().clear();
        c.raise();  // no listeners: the breadcrumb is written all the same
        // An assertion, because the next line reads element 0, which would be out of range in an
        // empty list.
        ASSERT_EQ(crumbs().size(), 1u) << c.breadcrumb;
        EXPECT_EQ(crumbs()[0], c.breadcrumb);
    }
    // Alpha and Beta builds echo breadcrumbs at plain level; Release builds do not.
    const std::vector<TestSupport::LogCapture::Entry> echo{{LogType::Log, cases.back().breadcrumb, ""}};
    // Unlike the breadcrumbs, the log is not cleared between cases, so it holds the echoes of the
    // whole table: ten for the ten cases in an Alpha or Beta build and none in a Release build.
    const size_t echoed = Pellucor::BuildInfo::IsAlphaOrBeta() ? cases.size() : 0;
    EXPECT_EQ(log.entries.size(), echoed);
    // With no echo the log is empty, and calling back() on an empty vector is undefined.
    if (echoed > 0) {
        EXPECT_EQ(log.entries.back(), echo.back());
    }
}

TEST_F(BreadcrumbChannelTest, ListenersGetTheArgumentsAfterTheBreadcrumb) {
    auto channel = Channel<MenuScreenEvent>("LoadGarageWithMenuChannel");
    std::vector<std::string> seen;
    int owner = 0;
    channel->OnEventRaised.Add(Callback<UI::MenuScreen>(&owner, "k", [&](UI::MenuScreen s) {
        // The order is read from the number of breadcrumbs at the moment of the call: 1 means that
        // the channel has already written its own, 0 would mean that the listener came first.
        seen.push_back(reporter.fake.breadcrumbs.size() == 1 ? "after breadcrumb" : "before breadcrumb");
        seen.push_back(std::string(Engine::EnumName(s)));
    }));
    channel->RaiseEvent(UI::MenuScreen::Store);
    EXPECT_EQ(seen, (std::vector<std::string>{"after breadcrumb", "Store"}));
}

TEST_F(BreadcrumbChannelTest, PlainChannelsWriteNoBreadcrumb) {
    auto channel = Channel<VoidEventChannel>("BootstrapDoneChannel");
    channel->RaiseEvent();
    EXPECT_TRUE(crumbs().empty());
    // The log is checked too, so a message that went past the crash reporter would also be
    // noticed.
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(BreadcrumbChannelTest, PurchaseUpdatedTakesTheItemOfTheFirstProductPresent) {
    auto channel = Channel<PurchaseUpdatedChannel>("PurchaseUpdatedChannel");
    // Purchases are stored by value because the listener gets a reference that need not outlive
    // the call.
    std::vector<PurchaseUpdatedChannel::Purchase> received;
    int owner = 0;
    channel->OnEventRaised.Add(Callback<const PurchaseUpdatedChannel::Purchase&>(
        &owner, "k", [&](const PurchaseUpdatedChannel::Purchase& p) { received.push_back(p); }));

    // With no product at all there is no item to name, so the breadcrumb holds null, yet the
    // listener is still called and gets the status.
    channel->RaiseEvent(nullptr, nullptr, nullptr, nullptr, PurchaseUpdatedChannel::Status::UserCancelled);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(crumbs().back(), "(Log): PurchaseUpdatedChannel: [null,\"UserCancelled\"]");
    EXPECT_EQ(received[0].item, nullptr);
    EXPECT_EQ(received[0].hardProduct, nullptr);
    EXPECT_EQ(received[0].softProduct, nullptr);
    EXPECT_EQ(received[0].videoProduct, nullptr);
    EXPECT_EQ(received[0].dynamicSoftProduct, nullptr);
    EXPECT_EQ(received[0].status, PurchaseUpdatedChannel::Status::UserCancelled);

    StoreItem gems, gold;
    gems.name = "GemsCurrencyPack";
    gold.name = "GoldCoins1";
    IapProduct hard;
    hard.item = &gems;
    SoftProduct soft;
    soft.item = &gold;
    // Both a hard and a soft product are given, and the hard one comes first in the argument
    // order. Its item, GemsCurrencyPack, is therefore taken and GoldCoins1 is passed over.
    channel->RaiseEvent(&hard, &soft, nullptr, nullptr, PurchaseUpdatedChannel::Status::Completed);
    EXPECT_EQ(crumbs().back(), "(Log): PurchaseUpdatedChannel: [\"GemsCurrencyPack\",\"Completed\"]");
    EXPECT_EQ(received.back().item, &gems);

    // The short overload puts the product into the field that fits its type and leaves the others
    // null. The null hardProduct also shows that nothing remains from the purchase before.
    channel->RaiseEvent(&soft, PurchaseUpdatedChannel::Status::NotEnoughSoftCurrency);
    EXPECT_EQ(received.back().item, &gold);
    EXPECT_EQ(received.back().softProduct, &soft);
    EXPECT_EQ(received.back().hardProduct, nullptr);
}

TEST_F(BreadcrumbChannelTest, ShowPopupSendsAnalyticsForItsThreePopupsEvenWithoutListeners) {
    std::vector<std::string> analytics;
    // Installed before the first raise and without any listener on the channel, so the name can
    // reach the vector only through this hook.
    ShowPopupEventChannel::showPopupAnalytics = [&](const std::string& name) { analytics.push_back(name); };
    auto channel = Channel<ShowPopupEventChannel>("ShowPopupEventChannel");

    // Called without arguments to pin the defaults, which appear in the breadcrumb as layer 2 and
    // false.
    channel->RaiseEvent<UnlockCardPackPopup>();
    EXPECT_EQ(analytics, (std::vector<std::string>{"UnlockCardPackPopup"}));
    EXPECT_EQ(crumbs().back(), "(Log): ShowPopupEventChannel: [\"UnlockCardPackPopup\",2,false]");

    // Other popups send nothing; listeners get the class, the callbacks and the behaviour pair.
    PopupType seenType;
    ShowPopupEventChannel::Behaviour seenBehaviour{};
    bool initCalled = false;
    int owner = 0;
    // The listener plays the part of the popup manager: it creates the popup and runs the init
    // callback on it. It notes the type and the behaviour for the checks after the raise.
    channel->OnEventRaised.Add(
        Callback<const PopupType&, const ShowPopupEventChannel::PopupInit&,
                 const ShowPopupEventChannel::PopupComplete&, ShowPopupEventChannel::Behaviour>(
            &owner, "manager",
            [&](const PopupType& type, const ShowPopupEventChannel::PopupInit& init,
                const ShowPopupEventChannel::PopupComplete&, ShowPopupEventChannel::Behaviour behaviour) {
                seenType = type;
                seenBehaviour = behaviour;
                // The init callback is optional, as the raise without arguments above shows, so it
                // is tested before it is called.
                if (init) init(*Engine::GameObject::Create("popup")->AddComponent<GenericPopup>());
            }));
    // The callback takes a GenericPopup, while the channel passes it on as its general PopupInit.
    // That initCalled becomes true shows that the typed callback survives this conversion.
    channel->RaiseEvent<GenericPopup>([&](GenericPopup&) { initCalled = true; }, {},
                                      UI::Popups::PopupLayer::Lowest, true);
    // Still the single entry from UnlockCardPackPopup: GenericPopup has added none.
    EXPECT_EQ(analytics.size(), 1u);
    EXPECT_EQ(seenType, PopupType::Of<GenericPopup>());
    EXPECT_EQ(seenType.name, "GenericPopup");
    EXPECT_EQ(seenBehaviour, (ShowPopupEventChannel::Behaviour{UI::Popups::PopupLayer::Lowest, true}));
    EXPECT_TRUE(initCalled);
}

// Listeners may change the list they are given, so the channel has to shield the caller's list and
// later raises from those changes.
TEST_F(BreadcrumbChannelTest, SendAnalyticsHandsListenersTheirOwnList) {
    using Analytics::AnalyticsParameter;
    using Event = Analytics::Analytics::Event;
    auto channel = Channel<SendAnalyticsEventChannel>("SendAnalyticsEventChannel");
    std::vector<size_t> sizes;
    int owner = 0;
    channel->OnEventRaised.Add(Callback<Event, std::vector<AnalyticsParameter>&>(
        &owner, "k", [&](Event e, std::vector<AnalyticsParameter>& list) {
            EXPECT_EQ(e, Event::show_popup);
            // Appending through the non-const reference is what would reveal a shared list.
            list.emplace_back("extra", std::int64_t{1});  // the analytics component adds defaults
            sizes.push_back(list.size());
        }));
    std::vector<AnalyticsParameter> parameters{{"popup", "UnlockCardPackPopup"}};
    channel->RaiseEvent(Event::show_popup, parameters);
    // Raised twice with the same list: each call starts from one parameter and the listener adds
    // one, giving 2 and 2. If the first addition had stuck, the second size would be 3.
    channel->RaiseEvent(Event::show_popup, parameters);
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 2}));
    // The caller's own list keeps its single parameter.
    EXPECT_EQ(parameters.size(), 1u);
    // This channel leaves no breadcrumb, although it carries arguments.
    EXPECT_TRUE(crumbs().empty());
}

}  // namespace
