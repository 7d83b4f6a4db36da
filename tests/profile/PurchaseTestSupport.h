/*
 * Sets up what a store purchase needs and turns its effects into plain lists that a test can
 * compare. The shared assets are loaded first, the hub starts on them, and only then is the
 * profile looked up and are the log, fakes and listeners attached. A test raises a channel, the
 * purchase changes the profile's records, and the listeners write down statuses, sounds and
 * analytics as they are told of them. Several hooks are static and point into the fixture, so they
 * are cleared again before the base class takes its world down.
 */
#pragma once
// A purchase test world: the storage world (virtual clock, save folder, log capture, server clock
// set by hand), a hub with a small registry of the purchase channels, sheets, store items and
// products, the registered player profile, a transaction log, fake adverts, popups and real-money
// store, and a recording of what the purchase channels and the menu sounds were told.
#include <memory>
#include <string>
#include <vector>

#include "composition/registry/EventAssetTypes.h"
#include "composition/registry/RegistryAssetTypes.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/PreferenceStore.h"
#include "engine/serialization/Enum.h"
#include "hub/DV.h"
#include "hub/assets/Events/Analytics.h"
#include "hub/assets/Events/Store.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfilePopups.h"
#include "profile/Wallet.h"
#include "profile/events/QuarnStashEventChannel.h"
#include "profile/storage/StorageTestSupport.h"
#include "profile/storage/TransactionLogStorageObject.h"
#include "services/SendAnalyticsEventChannel.h"
#include "store/events/PurchaseUpdatedChannel.h"
#include "support/fakes/FakeAdManager.h"
#include "support/fakes/FakeIapStore.h"
#include "support/fakes/FakeProfilePopups.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

namespace PurchaseTests {

using namespace Pellucor::Quarnvane;

// The registry and the assets every purchase test shares; a test adds its own assets with Add().
inline const char* kRegistry = R"({"assets": [
    {"type": "PlayerProfile", "name": "PlayerProfile"},
    {"type": "TrackInfoVariable", "name": "CurrentTrack"},
    {"type": "VoidEventChannel", "name": "BootstrapDoneChannel"},
    {"type": "PurchaseUpdatedChannel", "name": "PurchaseUpdatedChannel"},
    {"type": "SoftPurchaseStartedChannel", "name": "SoftPurchaseStartedChannel"},
    {"type": "VideoPurchaseStartedChannel", "name": "VideoPurchaseStartedChannel"},
    {"type": "DynamicSoftPurchaseStartedChannel", "name": "DynamicSoftPurchaseStartedChannel"},
    {"type": "MenuSoundEventChannel", "name": "MenuSoundEventChannel"},
    {"type": "QuarnStashEventChannel", "name": "QuarnStashEventChannel"},
    {"type": "SendAnalyticsEventChannel", "name": "SendAnalyticsEventChannel"},
    {"type": "CardPackAwardedEventChannel", "name": "CardPackAwardedChannel"},
    {"type": "RemoteQuarnStashTiers", "name": "RemoteQuarnStashTiers", "quarnStashTiers": [
        {"index": 0, "startTokens": 0, "maxTokens": 100, "savePercent": 40, "product": "StashTier0",
         "availableMinutes": 1440},
        {"index": 1, "startTokens": 20, "maxTokens": 200, "savePercent": 0, "availableMinutes": -1}]},
    {"type": "RemoteStoreOffers", "name": "RemoteStoreOffers", "offers": [
        {"id": "Trio", "contents": [{"id": "Trio", "gemsAmount": 10}, {"id": "Trio", "goldAmount": 200},
                                    {"id": "Trio", "podiumPointsAmount": 30}]},
        {"id": "WelcomeOffer", "contents": [{"id": "WelcomeOffer", "gemsAmount": 50, "fuelType": "Juice",
                                             "fuelAmount": 2, "avatarSpins": 1}]}]},
    {"type": "RemoteStartPackage", "name": "RemoteStartPackage",
     "paidStreak": {"product": "StreakProduct", "availableHours": 48}},
    {"type": "RemoteDailyDeals", "name": "RemoteDailyDeals"},
    {"type": "Fuel", "name": "Pronto", "fuelType": "Pronto"},
    {"type": "Fuel", "name": "Juice", "fuelType": "Juice"},
    {"type": "Fuel", "name": "Torpedo", "fuelType": "Torpedo"},
    {"type": "CardPackRewards", "name": "FuelRewards", "lootCardList": [
        {"name": "Pronto", "cardType": "Fuel", "amount": 1, "definitionAsset": "Pronto"},
        {"name": "Juice", "cardType": "Fuel", "amount": 1, "definitionAsset": "Juice"},
        {"name": "Torpedo", "cardType": "Fuel", "amount": 1, "definitionAsset": "Torpedo"}]},
    {"type": "CardPackRewards", "name": "CarPartRewards"},
    {"type": "IapProduct", "name": "StashTier0", "id": "stash.tier0"},
    {"type": "IapProduct", "name": "StreakProduct", "id": "start.package2"},
    {"type": "StoreItem", "name": "GoldItem", "rewardType": "Gold", "rewardAmount": {"amountPerZone": [1000]}},
    {"type": "StoreItem", "name": "GemsItem", "rewardType": "Gems", "rewardAmount": {"amountPerZone": [80]}},
    {"type": "AssetRegistry", "name": "AssetRegistry",
     "Variables": {"PlayerProfile": "PlayerProfile", "CurrentTrack": "CurrentTrack"},
     "Economy": {"RemoteQuarnStashTiers": "RemoteQuarnStashTiers", "RemoteStoreOffers": "RemoteStoreOffers",
                 "RemoteStartPackage": "RemoteStartPackage", "RemoteDailyDeals": "RemoteDailyDeals"},
     "Rewards": {"FuelRewards": "FuelRewards", "CarPartRewards": "CarPartRewards"},
     "Events": {"BootstrapDoneChannel": "BootstrapDoneChannel",
                "Store": {"PurchaseUpdatedChannel": "PurchaseUpdatedChannel",
                          "SoftPurchaseStartedChannel": "SoftPurchaseStartedChannel",
                          "VideoPurchaseStartedChannel": "VideoPurchaseStartedChannel",
                          "DynamicSoftPurchaseStartedChannel": "DynamicSoftPurchaseStartedChannel"},
                "UI": {"MenuSoundEventChannel": "MenuSoundEventChannel",
                       "QuarnStashEventChannel": "QuarnStashEventChannel"},
                "Analytics": {"SendAnalyticsEventChannel": "SendAnalyticsEventChannel"},
                "Profile": {"CardPackAwardedChannel": "CardPackAwardedChannel"}}}
]})";

// Base fixture for purchase tests. It owns the transaction log, the popups and the real-money
// store, while the profile and the ad manager are owned elsewhere and only pointed to.
class PurchaseWorld : public StorageTests::StorageWorld {
protected:
    // The order matters throughout: each step uses what the one before it put in place. A failed
    // assertion here ends SetUp, and the test body is then not run, though TearDown still is.
    void SetUp() override {
        StorageWorld::SetUp();
        // LoadText returns something that tests as true when loading failed, hence the
        // ASSERT_FALSE. This has to come before the hub starts, which looks up its channels and
        // sheets among these assets.
        ASSERT_FALSE(Engine::AssetStore::Current().LoadText(kRegistry, "registry.json"));
        auto adManager = std::make_unique<Platform::FakeAdManager>();
        // The plain pointer is taken before the move, because afterwards adManager is empty and
        // the test could no longer steer the fake.
        adverts = adManager.get();
        DV::SetAdManager(std::move(adManager));
        // The hub registers the profile's channels when it starts, in its first frame.
        world.StartHub();
        // Looked up once the hub is running, so this is the same profile whose channel handlers
        // are registered. An unset profile stops the test here and not at the first access.
        profile = DVAssets::PlayerProfile();
        ASSERT_NE(profile, nullptr);

        transactionLog = TransactionLogStorageObject::RestoreTransactionLog();
        // Takes the hooks as they are and changes a single one, so the others that are already set
        // keep working. Building a new Hooks object here would drop them.
        Wallet::Hooks hooks = Wallet::hooks();
        // Asks for the pointer at each call, so the hook follows the member, and the fixture keeps
        // ownership of the log.
        hooks.transactionLog = [this] { return transactionLog.get(); };
        Wallet::SetHooks(hooks);
        // The popups and the store are members passed by address, so they must be unregistered
        // before the fixture goes away.
        UI::Popups::IProfilePopups::SetCurrent(&popups);
        Store::IIapStore::SetCurrent(&iapStore);

        // Stores the status as the name of its enum value, so tests compare with words such as
        // Completed.
        DVAssets::PurchaseUpdatedChannel()->OnEventRaised.Add(
            Callback<const PurchaseUpdatedChannel::Purchase&>(
                this, "status", [this](const PurchaseUpdatedChannel::Purchase& p) {
                    events.push_back(std::string(Engine::EnumName(p.status)));
                }));
        // Writes to the same list as the statuses, so the list also shows whether a sound came
        // before or after a status. The float argument is ignored.
        DVAssets::MenuSoundEventChannel()->OnEventRaised.Add(
            Callback<UI::MenuSoundID, float>(this, "sound", [this](UI::MenuSoundID id, float) {
                events.push_back("sound " + std::string(Engine::EnumName(id)));
            }));
        DVAssets::SendAnalyticsEventChannel()->OnEventRaised.Add(
            Callback<Analytics::Analytics::Event, std::vector<Analytics::AnalyticsParameter>&>(
                this, "analytics",
                [this](Analytics::Analytics::Event e, std::vector<Analytics::AnalyticsParameter>& p) {
                    // Builds a line such as "ad_rewarded_requested ad_format=daily_deals": the
                    // event name, then name=value for each text parameter.
                    std::string line = std::string(Engine::EnumName(e));
                    // Parameters of other types are left out without a trace, so a test cannot
                    // learn from this list that a number was sent.
                    for (const auto& parameter : p)
                        if (const auto* text = std::get_if<std::string>(&parameter.value))
                            line += " " + parameter.name + "=" + *text;
                    analytics.push_back(line);
                }));
    }

    // Undoes the static registrations first, because they would otherwise still point at this
    // fixture's members in the next test. The base class comes last, as it takes down the world
    // they were used in.
    void TearDown() override {
        Store::IIapStore::SetCurrent(nullptr);
        UI::Popups::IProfilePopups::SetCurrent(nullptr);
        PlayerProfile::SetPurchaseLinks({});
        // Empties all the hooks and not just the log one, which also drops the copies that SetUp
        // carried over.
        Wallet::SetHooks({});
        StorageWorld::TearDown();
    }

    // Loads further assets ({"assets": [...]}).
    void Add(const std::string& assets) {
        // A failed load is reported as a failure but ends only this helper; the calling test runs
        // on and may then find no asset.
        ASSERT_FALSE(Engine::AssetStore::Current().LoadText(assets, "more.json"));
    }
    // Looks an asset up by type and name among everything loaded so far, the shared registry as
    // well as what Add brought in. The store keeps ownership.
    template <class T>
    static T* Find(const std::string& name) {
        return Engine::AssetStore::Current().Find<T>(name);
    }

    // Sets the device clock (the virtual clock of the engine).
    void SetDeviceTime(Engine::DateTime utc) {
        // The cast is unchecked and holds only as long as the runtime is driven by a virtual
        // clock.
        static_cast<Engine::VirtualClock&>(rt.clock()).SetDeviceTime(utc.ToUnixTimeMicroseconds());
    }
    // Reads the engine's own time and not the server time, so it moves with SetDeviceTime and with
    // the clock of the runtime. Whole microseconds are used both here and when setting.
    static Engine::DateTime DeviceNow() {
        return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros());
    }

    // Follows the pointers anew at each call, so it gives the current record even if that was
    // replaced. It must not be called while the profile has no record.
    ProfileData& data() const { return *profile->profileData(); }
    Wallet& wallet() const { return profile->inventory()->wallet; }
    const std::vector<TransactionLogEntry>& logEntries() const { return transactionLog->value->entries; }
    // The profile and the transaction log are due for upload at the next backend pass.
    bool forcedUpload() const {
        // Both records have to be marked; a purchase that forced only one of them counts as not
        // forced.
        return profile->profileDataObject->forceUpload && transactionLog->forceUpload;
    }
    // Resets just the force flags, so that the next purchase has to set them again to be noticed.
    // Whether the records need an upload at all is left as it was.
    void ClearForcedUpload() const {
        profile->profileDataObject->forceUpload = false;
        transactionLog->forceUpload = false;
    }

    // Not owned; valid from the middle of SetUp until the base class tears down.
    PlayerProfile* profile = nullptr;
    std::unique_ptr<TransactionLogStorageObject> transactionLog;
    // Points to the fake handed over in SetUp and is valid only while that ad manager is
    // installed.
    Platform::FakeAdManager* adverts = nullptr;
    Platform::FakeProfilePopups popups;
    Platform::FakeIapStore iapStore;
    // Never cleared by the fixture during a test, so a test that checks several purchases empties
    // it in between or expects the entries to add up.
    std::vector<std::string> events;     // purchase statuses and menu sounds, in order
    std::vector<std::string> analytics;  // event name and text parameters
};

}  // namespace PurchaseTests
