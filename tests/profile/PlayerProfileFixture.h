#pragma once
// A world for the profile rules: the shipped designer data in the asset store, a started hub (so
// the registry's player profile is subscribed to its channels), a fresh save folder and preference
// store, a transaction log behind the wallet, and counters for the channels the rules raise.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/IntEventChannel.h"
#include "core/events/VoidEventChannel.h"
#include "core/hub/DV.h"
#include "core/registry/EventAssetTypes.h"
#include "core/registry/RegistryAssetTypes.h"
#include "core/util/TimeUtil.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/io/PreferenceStore.h"
#include "engine/time/Clock.h"
#include "profile/CarCard.h"
#include "profile/PlayerProfile.h"
#include "profile/Wallet.h"
#include "profile/storage/TransactionLogStorageObject.h"
#include "support/ShippedData.h"

namespace ProfileTests {

using namespace Pellucor::Quarnvane;

class ProfileWorld : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-profile-rules-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Engine::Files::SetSaveFolder(root_.string());
        Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>(root_ / "prefs.json"));
        Engine::Debug::SetSink({});
        logId_ =
            Engine::Debug::Subscribe([this](const std::string& m, const std::string&, Engine::LogType t) {
                if (t == Engine::LogType::Error || t == Engine::LogType::Exception) errors.push_back(m);
                if (t == Engine::LogType::Warning) warnings.push_back(m);
            });
        Utils::TimeUtil::Reset();

        Engine::AssetLoadError error = TestSupport::LoadShippedAssets();
        ASSERT_FALSE(error) << error.ToString();
        DV::ResetForTests();
        Engine::GameObject::Create("Hub")->AddComponent<DV>();
        runtime.StepFrame();  // the hub starts and subscribes the profile
        profile = DV::PlayerProfile();
        ASSERT_NE(profile, nullptr);

        transactions.value = std::make_unique<TransactionLog>();
        Wallet::Hooks hooks = Wallet::hooks();
        hooks.transactionLog = [this] { return &transactions; };
        Wallet::SetHooks(std::move(hooks));
        Engine::Debug::DispatchPending();
        errors.clear();
        warnings.clear();
    }

    void TearDown() override {
        PlayerProfile::SetLinks({});
        Wallet::SetHooks({});
        DV::ResetForTests();
        Engine::AssetStore::Current().Clear();
        Utils::TimeUtil::Reset();
        Engine::Debug::Unsubscribe(logId_);
        Engine::Debug::SetSink(Engine::Debug::StderrSink());
        Engine::PreferenceStore::SetCurrent(nullptr);
        Engine::Files::SetSaveFolder({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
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
        Engine::Debug::DispatchPending();
        return errors;
    }
    const std::vector<std::string>& Warnings() {
        Engine::Debug::DispatchPending();
        return warnings;
    }

    Engine::Runtime runtime{std::make_unique<Engine::VirtualClock>()};
    PlayerProfile* profile = nullptr;
    TransactionLogStorageObject transactions;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

private:
    std::filesystem::path root_;
    Engine::Debug::SubscriptionId logId_ = 0;
};

}  // namespace ProfileTests
