// What the real boot takes from the save folder and tells the crash reporter: the saved language
// over the device's, and the crash-report keys at every remote-configuration activation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "composition/boot/Bootstrap.h"
#include "content/GameContent.h"
#include "core/util/PathUtil.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataDir.h"
#include "engine/localization/LocalizationSystem.h"
#include "localization/LocalizationStartup.h"
#include "localization/LocalizedStrings.h"
#include "profile/records/UserSettings.h"
#include "profile/records/UserSettingsStorageObject.h"
#include "remoteconfig/RemoteConfig.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"
#include "support/fakes/FakeCrashReporter.h"

using namespace Pellucor::Quarnvane;

namespace {

using Engine::LocalizationSystem;
using Strings = Localization::LocalizedStrings::Bootstrap;

// Sets an environment variable for its life (unset with no value) and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied into a string before the variable changes, because setenv may
    // invalidate the pointer that getenv returned. If the variable was not set, old_ stays empty.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty old_ means the variable did not exist before, so it is removed again instead of
    // being set to an empty text.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // The pointer is kept without a copy, so the name must outlive this object; the string
    // literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

// Boots the real boot scene over an empty test world, with a German device language and a fake
// crash reporter that tests can read afterwards.
class BootSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reporter has to be in place and answering Available before a boot starts, since the
        // boot runs its dependency check against it.
        Platform::CrashReporter::SetCurrent(&reporter);
        reporter.dependencyAnswer = Platform::DependencyStatus::Available;
        Engine::AssetStore& store = Engine::AssetStore::Current();
        Content::RegisterAssetTypes(store);
        Engine::AssetLoadError err = store.LoadFolder(std::string(Engine::DefaultDataDir()) + "/assets");
        ASSERT_FALSE(err) << err.ToString();
        // The string table and the device's language, as the program starts them.
        Localization::LocalizationStartup::Start(std::string(Engine::DefaultDataDir()) + "/localization");
        Content::RegisterScenes(runtime->scenes(), Engine::DefaultDataDir());
    }
    void TearDown() override {
        // The runtime goes first, while the reporter it may still use is installed. The global
        // pointer is cleared last, before the reporter member itself is destroyed.
        runtime.reset();
        LocalizationSystem::Reset();
        Platform::CrashReporter::SetCurrent(nullptr);
    }

    // A save folder whose settings were saved with this language.
    static void SaveLanguage(const std::string& code) {
        UserSettingsStorageObject object;
        object.value = std::make_unique<UserSettings>(UserSettings::DefaultSettings());
        object.value->language = code;
        object.Save(::Pellucor::Utils::PathUtil::userSettingsSavePath(), false);
        // The file must be fully written before the boot that follows reads it.
        Engine::BackgroundWriter::WaitForAll();
    }
    // Gives the boot up to 2000 frames. A missing Bootstrap or a boot that does not finish is
    // recorded as a failure but still returns, so callers check the pointer before using it.
    Bootstrap* Boot() {
        runtime->scenes().LoadScene(Content::kBootSceneName);
        Bootstrap* boot = Engine::FindObjectOfType<Bootstrap>();
        EXPECT_TRUE(runtime->RunUntil([boot] { return boot && boot->bootCompleted(); }, 2000));
        return boot;
    }
    // Evaluates a string-table getter in another language and then restores the selected one, so
    // building an expected text does not disturb later checks of the selected locale.
    static std::string In(const char* code, std::string (*text)()) {
        const std::string selected = LocalizationSystem::SelectedLocale()->code;
        LocalizationSystem::SetSelectedLocale(code);
        std::string value = text();
        LocalizationSystem::SetSelectedLocale(selected);
        return value;
    }

    // The device speaks German.
    ScopedEnv lcAll{"LC_ALL", nullptr}, lcMessages{"LC_MESSAGES", nullptr}, lang{"LANG", "de_DE.UTF-8"};
    // Declared after the environment variables, so the world is built with the German setting
    // already in force and destroyed before the old values come back.
    TestSupport::TestWorld world{
        {.tag = "qv-boot-settings", .data = TestSupport::WorldOptions::Data::Empty, .hub = false}};
    // A reference to the world's own pointer: resetting it in TearDown destroys the runtime that
    // the world holds.
    std::unique_ptr<Engine::Runtime>& runtime = world.runtime;
    Platform::FakeCrashReporter reporter;
};

// The saved language, and the language the texts are in once the profile has loaded.
struct SavedLanguage {
    const char* saved;
    const char* shown;
    bool warns;
};

class BootLanguageTest : public BootSettingsTest, public ::testing::WithParamInterface<SavedLanguage> {};

// Text 0 is shown before the profile is read and so is German in each case; text 4 comes after it
// and follows the saved language. For the save "sv" the boot starts in German and ends in Swedish.
TEST_P(BootLanguageTest, TheSavedLanguageWinsOverTheDevicesAndAnUnknownOneKeepsTheDevicesWithAWarning) {
    const SavedLanguage& c = GetParam();
    SaveLanguage(c.saved);
    // Capturing starts before the boot, because the warning is logged while the boot runs.
    TestSupport::LogCapture log;
    Bootstrap* boot = Boot();
    ASSERT_NE(boot, nullptr);
    ASSERT_EQ(boot->shownTexts.size(), 5u);
    EXPECT_EQ(boot->shownTexts[0], In("de", Strings::LOADINGMESSAGE_1)) << "before the profile loads";
    EXPECT_EQ(boot->shownTexts[4], In(c.shown, Strings::LOADINGMESSAGE_5));
    EXPECT_EQ(LocalizationSystem::SelectedLocale()->code, c.shown);
    EXPECT_EQ(log.Contains(Engine::LogType::Warning, "The saved language '" + std::string(c.saved) + "'"),
              c.warns);
}

// "sv" is in the string table, so it replaces German without a warning; "xx" is not, so German
// stays and the warning names "xx".
INSTANTIATE_TEST_SUITE_P(Saves, BootLanguageTest,
                         ::testing::Values(SavedLanguage{"sv", "sv", false}, SavedLanguage{"xx", "de", true},
                                           SavedLanguage{"", "de", false}));

TEST_F(BootSettingsTest, EveryRemoteConfigActivationSetsAllCrashReportKeysWithoutASignIn) {
    ASSERT_NE(Boot(), nullptr);
    // Presence is tested with count before the values are read, because operator[] would insert a
    // missing key.
    for (const char* key : {"locale", "remote-config", "remote-economy", "logged-in"})
        EXPECT_EQ(reporter.customKeys.count(key), 1u) << key;
    EXPECT_EQ(reporter.customKeys["locale"], "Deutsch (de)");
    EXPECT_EQ(reporter.customKeys["logged-in"], "False");
    EXPECT_FALSE(reporter.customKeys["remote-economy"].empty());

    // A later activation (as a screen change makes) sets them again, in the language now selected.
    reporter.customKeys.clear();
    LocalizationSystem::SetSelectedLocale("sv");
    RemoteConfig* config = DV::RemoteConfig();
    config->FetchNow();
    config->ActivateConfigNow();
    // The activation's effects are checked after a few frames; the keys were cleared above, so
    // values left from the boot cannot satisfy these checks.
    runtime->RunFrames(5);
    EXPECT_EQ(reporter.customKeys["locale"], "Svenska (sv)");
    for (const char* key : {"remote-config", "remote-economy", "logged-in"})
        EXPECT_EQ(reporter.customKeys.count(key), 1u) << key;
}

}  // namespace
