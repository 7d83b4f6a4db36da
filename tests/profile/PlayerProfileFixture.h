#pragma once
// A world for the profile rules: the test world (shipped data, a started hub, so the registry's
// player profile is subscribed to its channels), a transaction log behind the wallet, and
// counters for the channels the rules raise.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/IntEventChannel.h"
#include "core/events/VoidEventChannel.h"
#include "core/util/TimeUtil.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/Wallet.h"
#include "profile/definitions/CarCard.h"
#include "profile/storage/TransactionLogStorageObject.h"
#include "support/TestWorld.h"

namespace ProfileTests {

using namespace Pellucor::Quarnvane;

class ProfileWorld : public ::testing::Test {
protected:
    void SetUp() override {
        profile = DVAssets::PlayerProfile();
        ASSERT_NE(profile, nullptr);

        transactions.value = std::make_unique<TransactionLog>();
        Wallet::Hooks hooks = Wallet::hooks();
        hooks.transactionLog = [this] { return &transactions; };
        Wallet::SetHooks(std::move(hooks));
        world.log.Dispatch();
        world.log.Clear();
    }

    void TearDown() override {
        PlayerProfile::SetLinks({});
        Wallet::SetHooks({});
    }

    ProfileData& data() { return *profile->profileData(); }
    UserSettings& settings() { return *profile->userSettings(); }
    PlayerProfile::Inventory& inventory() { return *profile->inventory(); }

    // Clears both upload marks, so that a test can see which record an operation saved.
    void ForgetSaves() {
        profile->profileDataObject->needsUpload = false;
        profile->userSettingsObject->needsUpload = false;
    }
    bool ProfileSaved() const { return profile->profileDataObject->needsUpload; }
    bool SettingsSaved() const { return profile->userSettingsObject->needsUpload; }

    // Counts the raises of a channel without arguments.
    template <class Channel>
    std::shared_ptr<int> Count(Channel* channel) {
        auto count = std::make_shared<int>(0);
        if (channel) channel->OnEventRaised.Add({count.get(), "count", [count] { ++*count; }});
        return count;
    }

    const std::vector<std::string>& Errors() {
        world.log.Dispatch();
        return errors;
    }
    const std::vector<std::string>& Warnings() {
        world.log.Dispatch();
        return warnings;
    }

    // The shipped data with a started hub: the registry's profile is subscribed to its channels.
    TestSupport::TestWorld world{{.tag = "qv-profile-rules"}};
    Engine::Runtime& runtime = *world.runtime;
    PlayerProfile* profile = nullptr;
    TransactionLogStorageObject transactions;
    std::vector<std::string>& errors = world.log.errors;
    std::vector<std::string>& warnings = world.log.warnings;
};

}  // namespace ProfileTests
