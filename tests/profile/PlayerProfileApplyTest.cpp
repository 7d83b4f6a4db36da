// Applying loaded records (car, avatars, repairs of older records) and resetting them, on the
// shipped data and the real channels.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/events/IntEventChannel.h"
#include "engine/io/PlayerPrefs.h"
#include "hub/assets/Avatars.h"
#include "hub/assets/CarCards.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Profile.h"
#include "online/RemoteRaceRewards.h"
#include "profile/PlayerProfileFixture.h"
#include "profile/definitions/Avatars.h"
#include "profile/definitions/CarPartList.h"
#include "profile/events/WalletChangedEventChannel.h"
#include "remoteconfig/RemoteConfig.h"

namespace ProfileTests {
namespace {

// The fixture adds nothing to its base. The tests damage or age the record through data(),
// inventory() and settings(), run one profile method, and then check the record, the events and
// whether a save was made.
class PlayerProfileApplyTest : public ProfileWorld {};

// A backend session that knows when the backend first saw the player.
class SessionWithFirstSeen : public IBackendClient {
public:
    explicit SessionWithFirstSeen(Engine::DateTime seen) : seen_(seen) {}
    void Enable() override {}
    // The session reports itself ready and connected from the start, so the first-seen date can be
    // used without running a login.
    bool isInitialized() const override { return true; }
    ClientStatus clientStatus() const override { return ClientStatus::Connected; }
    Engine::DateTime firstSeen() const override { return seen_; }
    void Update() override {}
    Engine::Task<> RefreshLogin() override { co_return; }
    // No server time is offered, so this session supplies nothing but its first-seen date.
    Engine::Task<std::optional<Engine::DateTime>> GetServerTime() override { co_return std::nullopt; }

private:
    Engine::DateTime seen_;
};

// The lineup names a car the player does not own and no avatar is equipped. Applying the profile
// must mend both, since it may meet such records when they are loaded.
TEST_F(PlayerProfileApplyTest, ACarNotOwnedFallsBackToFalconAndAPlayerWithoutAvatarGetsAStarterOne) {
    profile->GetCurrentLineup()->car = CarName::Orion;
    inventory().equippedAvatar = AvatarId::Invalid;
    std::vector<int> avatarEvents;
    // The avatar numbers are collected in order, so the list shows both how often the event came
    // and with which avatar.
    DVAssets::PlayerAvatarChangedChannel()->OnEventRaised.Add({this, "avatar", [&](int avatar, bool force) {
                                                                   avatarEvents.push_back(avatar);
                                                                   EXPECT_FALSE(force);
                                                               }});

    profile->ApplyProfile();
    EXPECT_EQ(profile->CurrentCar(), CarName::Falcon);
    const std::vector<AvatarId>& starters = DVAssets::Avatars()->starterAvatars;
    ASSERT_FALSE(starters.empty());
    for (AvatarId avatar : starters) EXPECT_TRUE(inventory().IsAvatarUnlocked(avatar));
    const AvatarId equipped = inventory().equippedAvatar;
    // Any of the starters may be equipped, so the test checks membership and not a fixed avatar.
    // The chosen one is also no longer marked as new.
    EXPECT_NE(std::find(starters.begin(), starters.end(), equipped), starters.end());
    EXPECT_FALSE(inventory().IsAvatarNew(equipped));
    EXPECT_EQ(avatarEvents, std::vector<int>{static_cast<int>(equipped)});

    // Applied again, the equipped avatar is announced as it is.
    profile->ApplyProfile();
    EXPECT_EQ(inventory().equippedAvatar, equipped);
    EXPECT_EQ(avatarEvents.size(), 2u);
    // The size equals the number of starters after two runs, so the second did not unlock them
    // again as duplicates.
    EXPECT_EQ(inventory().unlockedAvatars.size(), starters.size());
}

// The two flags say that the record was saved before the counters existed, and the win streak
// shows that the player has raced. Together they bring the flat count of 1000 for races and for
// card packs.
TEST_F(PlayerProfileApplyTest, RepairGivesOldPlayersTheirCountsAndUnlocksTheirZones) {
    data().longestWinStreak = 3;
    data().savedWithoutRacesFinished = true;  // read from a file older than the counters
    data().savedWithoutCardPacksOpened = true;
    data().playerProgression.level = 0;
    // The trophies are exactly the number required for Japan, so reaching the requirement is
    // enough to unlock the zone.
    data().trophyCountPerZone = {DVAssets::RaceCostsAndRewards()->GetRequiredTrophies(Zone::Japan, 0)};
    // Earlier saves are forgotten so that the later check can only see a save made by the repair.
    ForgetSaves();
    profile->RepairStatisticsFromOldUsers();
    EXPECT_EQ(data().totalRacesFinished, 1000);
    EXPECT_EQ(data().totalCardPacksOpened, 1000);
    // The flag is cleared so that a later repair does not judge the same record again.
    EXPECT_FALSE(data().savedWithoutRacesFinished) << "considered once";
    EXPECT_EQ(data().playerProgression.level, 1);
    EXPECT_EQ(data().unlockedZone, Zone::Japan);
    EXPECT_TRUE(ProfileSaved());
    EXPECT_NE(data().firstInstallDateUTC.dateTime.Ticks(), 0);
    // The owned cars are marked seen once, when the starting car's mark is missing.
    EXPECT_TRUE(DVAssets::FalconCard()->isSeenByPlayer());

    // A player who has agreed to the terms keeps a missing install date; all-zero counters stay.
    data() = ProfileData::DefaultProfile();
    // The record was just replaced by the default one, which has no install date. Agreement to the
    // terms marks a player who is not new, so the present time would be a wrong install date and
    // the field stays zero.
    settings().hasAgreedToTermsOfService = true;
    ForgetSaves();
    profile->RepairStatisticsFromOldUsers();
    EXPECT_EQ(data().totalRacesFinished, 0);
    EXPECT_EQ(data().totalCardPacksOpened, 0);
    EXPECT_EQ(data().firstInstallDateUTC.dateTime.Ticks(), 0);
    // Nothing was changed, so nothing is saved.
    EXPECT_FALSE(ProfileSaved());

    // With a backend session that knows the first-seen date, that date becomes the install date.
    const Engine::DateTime seen = Engine::DateTime::FromUnixTimeMilliseconds(1'700'000'000'000);
    // The client is handed over by unique_ptr. The same player, who kept a missing date above, now
    // gets one because the session knows it.
    DV::SetBackendClient(std::make_unique<SessionWithFirstSeen>(seen));
    profile->RepairStatisticsFromOldUsers();
    EXPECT_EQ(data().firstInstallDateUTC.dateTime.Ticks(), seen.Ticks());
    EXPECT_TRUE(ProfileSaved());
    // The client is set outside the fixture's record, so it is removed again to keep it from
    // reaching later tests.
    DV::SetBackendClient(nullptr);
}

TEST_F(PlayerProfileApplyTest, ResetGivesDefaultRecordsAndClearsTheDeviceMarks) {
    // The part is held by its own pointer, so its key can still be asked for after the inventory
    // has been emptied.
    std::unique_ptr<CarPart> cobra = DVAssets::CarPartList()->GetPart(CarPartType::Engine, "Cobra");
    profile->AddCarPartToInventory(*cobra, 1);
    DVAssets::CapriCard()->SetIsSeenByPlayer(true);
    inventory().wallet.gold = 500;
    // Counting starts after the gold was set directly, so the single event expected below belongs
    // to the reset.
    auto walletChanges = Count(DVAssets::WalletChangedEventChannel());
    ForgetSaves();

    profile->ResetProfileData();
    EXPECT_EQ(inventory().wallet.gold, 0);
    EXPECT_TRUE(inventory().carParts.empty());
    EXPECT_EQ(*walletChanges, 1);
    EXPECT_TRUE(ProfileSaved());
    EXPECT_TRUE(SettingsSaved());
    // This mark is kept in PlayerPrefs, outside the record. Replacing the record alone would leave
    // it behind.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(cobra->key()));
    EXPECT_FALSE(DVAssets::CapriCard()->isSeenByPlayer());
}

TEST_F(PlayerProfileApplyTest, APlayerWithoutControlsGetsTheRemoteDefaultWhenItNamesAType) {
    using ControlType = PlayerProfile::ControlType;
    Analytics::RemoteConfig* config = DV::RemoteConfig();
    ASSERT_NE(config, nullptr);
    struct Case {
        const char* remote;  // nullptr: no remote value
        ControlType expected;
    };
    // The values 2 and 4 name usable types and are taken over. A missing value, 0, 5 and -1 all
    // end at the virtual joystick, so a bad remote value cannot leave the player without controls.
    const Case cases[] = {{nullptr, ControlType::VirtualJoystick}, {"0", ControlType::VirtualJoystick},
                          {"5", ControlType::VirtualJoystick},     {"-1", ControlType::VirtualJoystick},
                          {"2", ControlType::ButtonSteering},      {"4", ControlType::LeftHanded}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote ? c.remote : "none");
        // The values are cleared in each round, or the row without a remote value would still see
        // the one before it.
        config->values.clear();
        if (c.remote)
            config->values["settings_default_controls_override"] = Platform::RemoteConfigValue(c.remote);
        // Default stands for a player who has not chosen. The call replaces it, so it has to be
        // set again for each row.
        settings().controlSettings.controlType = ControlType::Default;
        ForgetSaves();
        profile->UpdateControls();
        EXPECT_EQ(settings().controlSettings.controlType, c.expected);
        // The choice is made in memory without asking for a save.
        EXPECT_FALSE(SettingsSaved());
    }
    // A chosen control type stays.
    config->values["settings_default_controls_override"] = Platform::RemoteConfigValue("2");
    // The remote value 2 would give button steering, but it applies only while the type is
    // Default.
    settings().controlSettings.controlType = ControlType::RightHanded;
    profile->UpdateControls();
    EXPECT_EQ(settings().controlSettings.controlType, ControlType::RightHanded);
}

}  // namespace
}  // namespace ProfileTests
