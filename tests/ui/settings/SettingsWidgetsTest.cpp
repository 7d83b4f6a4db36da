// The settings screen's widgets over the shipped string table and the registry's player profile:
// each choice changes the saved settings and saves them with the upload mark; texts follow the
// language.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/localization/LocalizationSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Shader.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hub/assets/Variables.h"
#include "localization/LocalizedStrings.h"
#include "profile/PlayerProfile.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"
#include "ui/framework/UIDeckView.h"
#include "ui/settings/SettingsWidgets.h"

namespace Pellucor::Quarnvane {
namespace {

using Engine::LocalizationSystem;
using Strings = Localization::LocalizedStrings;

// Runs the settings widgets on small hand-built screens and checks that a choice reaches the saved
// settings, the upload mark, the engine and the labels. The fixture loads the string table, starts
// in English and clears the upload mark, so a mark seen later comes from a widget. Screens are
// built inactive, wired up and then activated, because the widgets fill their labels and lists
// when they wake. Clicks go in through the buttons or their handlers. Locale, quality names and
// profile are shared beyond one widget, so the tests set them to known values first.
class SettingsWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizationSystem::Reset();
        LocalizationSystem::Load(TestSupport::DataDir() + "/localization");
        LocalizationSystem::SetSelectedLocale("en");
        profile = DVAssets::PlayerProfile();
        ASSERT_NE(profile, nullptr);
        profile->userSettingsObject->needsUpload = false;
    }
    // The localization system is static, so a language chosen in one test would otherwise carry
    // over into the next.
    void TearDown() override { LocalizationSystem::Reset(); }

    UserSettings& settings() { return *profile->userSettings(); }
    bool SavedWithUpload() const { return profile->userSettingsObject->needsUpload; }

    static Engine::Text* LabelUnder(Engine::GameObject* parent) {
        auto* object = Engine::GameObject::Create("label", parent->transform());
        object->AddComponent<Engine::RectTransform>();
        return object->AddComponent<Engine::Text>();
    }
    // A language button as the screen's template builds it: a label and a "marker".
    static Engine::Button* BuildLanguageButton(Engine::Transform* parent) {
        // Left inactive so that the button is complete before it wakes; whoever uses it decides
        // when to show it.
        auto* object = Engine::GameObject::CreateInactive("language", parent);
        object->AddComponent<Engine::RectTransform>();
        auto* button = object->AddComponent<Engine::Button>();
        LabelUnder(object);
        Engine::GameObject::Create("marker", object->transform());
        return button;
    }
    static bool MarkerOn(Engine::Transform* button) {
        // Reads the marker's own flag, so the answer does not depend on whether the button or its
        // screen is shown. The button must have a child named "marker".
        return button->Find("marker")->gameObject()->activeSelf();
    }

    TestSupport::TestWorld world{{.tag = "qv-settings-widgets"}};
    PlayerProfile* profile = nullptr;
};

TEST(LanguageNames, DisplayNameBeforeItsBracketNamesTheEntry) {
    const struct {
        const char* displayName;
        const char* key;
    } cases[] = {{"Français (fr)", "Language/Français"},
                 {"Deutsch", "Language/Deutsch"},
                 {"English  (en) (UK)", "Language/English"}};
    // The name is cut at the first bracket and loses the blanks before it: "English  (en) (UK)"
    // gives "English". A name without a bracket, such as "Deutsch", is used whole.
    for (const auto& c : cases) EXPECT_EQ(LanguageKey({"xx", c.displayName}), c.key) << c.displayName;
}

TEST_F(SettingsWidgets, LanguageListShowsEachLanguageInItsOwnAndSavesTheChoice) {
    auto* screen = Engine::GameObject::CreateInactive("settings");
    auto* deck = screen->AddComponent<UIDeckView>();
    // The object names double as deck states: SetState with a section's name shows that section
    // and hides the other.
    auto* section = Engine::GameObject::Create("SettingsSection", screen->transform());
    auto* languages = Engine::GameObject::Create("LanguageSection", screen->transform());
    auto* content = Engine::RectTransform::Create("content", languages->transform());
    Engine::Button* templateButton = BuildLanguageButton(content);
    // Switched on deliberately, so that the check below proves the list hides its template itself.
    templateButton->gameObject()->SetActive(true);
    auto* list = languages->AddComponent<LanguageList>();
    list->content = content;
    list->buttonTemplate = templateButton;
    list->contentDeck = deck;
    // The list calls this function to make its entries, which is why they have the label and
    // marker that the helpers here look for.
    list->buildButton = &BuildLanguageButton;
    auto* title = LabelUnder(section)->gameObject()->AddComponent<LanguageTitle>();
    // The state is chosen before the screen wakes, so the language list is the section that opens
    // first.
    deck->SetState("LanguageSection");
    screen->SetActive(true);

    ASSERT_EQ(content->childCount(), 11);  // the hidden template and ten languages
    EXPECT_FALSE(templateButton->gameObject()->activeSelf());
    // Child 0 is the template, so the languages count from 1.
    auto ButtonText = [content](int i) {
        return content->GetChild(i)->gameObject()->GetComponentInChildren<Engine::Text>()->text();
    };
    EXPECT_EQ(ButtonText(1), "English");
    EXPECT_EQ(ButtonText(2), "Deutsch");
    EXPECT_EQ(ButtonText(4), "日本語");
    EXPECT_EQ(ButtonText(7), "Русский");
    EXPECT_TRUE(MarkerOn(content->GetChild(1)));
    EXPECT_FALSE(MarkerOn(content->GetChild(2)));

    // A click on German does the whole job: it switches the locale, stores the code, marks the
    // profile for upload and returns the deck to the main section.
    content->GetChild(2)->gameObject()->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(LocalizationSystem::SelectedLocale()->code, "de");
    EXPECT_EQ(settings().language, "de");
    EXPECT_TRUE(SavedWithUpload());
    EXPECT_EQ(deck->state(), "SettingsSection");
    EXPECT_TRUE(section->activeSelf());
    EXPECT_FALSE(languages->activeSelf());
    EXPECT_EQ(title->GetComponent<Engine::Text>()->text(), "Deutsch");  // woken with its section

    // Opened again: the old buttons go, the template stays, the marker moved to German.
    world.runtime->RunFrames(1);
    deck->SetState("LanguageSection");
    // Entries that piled up on reopening would give 1 + 10 + 10 = 21 children.
    ASSERT_EQ(content->childCount(), 11);
    EXPECT_EQ(content->GetChild(0)->gameObject(), templateButton->gameObject());
    EXPECT_FALSE(MarkerOn(content->GetChild(1)));
    EXPECT_TRUE(MarkerOn(content->GetChild(2)));
    // This change does not come from the list, so the title must follow the locale itself and not
    // the click.
    LocalizationSystem::SetSelectedLocale("ja");
    EXPECT_EQ(title->GetComponent<Engine::Text>()->text(), "日本語");
}

TEST_F(SettingsWidgets, ControlsAndQualityButtonsCycleSaveAndFollowTheLanguage) {
    auto* screen = Engine::GameObject::CreateInactive("settings");
    auto* controls = screen->AddComponent<ControlsButton>();
    controls->selectedOptionText = LabelUnder(screen);
    auto* quality = screen->AddComponent<GraphicQualityButton>();
    quality->selectedOptionText = LabelUnder(screen);
    // Both settings get their starting values before the screen is activated, since the labels are
    // first filled then.
    settings().controlSettings.controlType = UserSettings::ControlType::Default;
    settings().setGraphicQuality(UserSettings::GraphicQuality::NORMAL);
    screen->SetActive(true);
    EXPECT_EQ(controls->selectedOptionText->text(), "Default");
    EXPECT_EQ(quality->selectedOptionText->text(), Strings::GraphicQuality::NORMAL());

    // The quality names are static. They are replaced with two known levels for the clicks and put
    // back after the last one, so that other tests find the original list.
    const std::vector<std::string> levels = Engine::QualitySettings::names();
    Engine::QualitySettings::SetNames({"LowQuality", "Baseline"});
    using CT = UserSettings::ControlType;
    // From Default, the clicks alternate between the two other types; Default is a starting value
    // that the cycle does not return to.
    for (CT expected : {CT::VirtualJoystick, CT::ButtonSteering, CT::VirtualJoystick}) {
        // Cleared before the click, so that each pass has to set the mark again.
        profile->userSettingsObject->needsUpload = false;
        controls->OnButtonClick();
        EXPECT_EQ(settings().controlSettings.controlType, expected);
        EXPECT_TRUE(SavedWithUpload());
    }
    // The third click ended on VirtualJoystick, whose label is the swipe steering text.
    EXPECT_EQ(controls->selectedOptionText->text(), Strings::Settings::SWIPESTEERING());

    profile->userSettingsObject->needsUpload = false;
    quality->OnButtonClick();
    EXPECT_EQ(settings().graphicQuality(), UserSettings::GraphicQuality::LOW);
    EXPECT_TRUE(SavedWithUpload());
    // The choice reaches the renderer as well: LOW selects the level by its name and turns on the
    // shader keyword checked next.
    EXPECT_EQ(Engine::QualitySettings::currentName(), "LowQuality");
    EXPECT_TRUE(Engine::Shader::IsKeywordEnabled("PERFORMANCEMODE_ON"));
    quality->OnButtonClick();
    EXPECT_EQ(settings().graphicQuality(), UserSettings::GraphicQuality::NORMAL);
    EXPECT_EQ(Engine::QualitySettings::currentName(), "Baseline");
    // The third click goes from NORMAL back to LOW, so the texts below are those for low quality.
    quality->OnButtonClick();
    Engine::QualitySettings::SetNames(levels);
    EXPECT_EQ(quality->selectedOptionText->text(), "Low");

    LocalizationSystem::SetSelectedLocale("de");
    // Both labels are translated anew on the locale change alone, with no click and no frame in
    // between.
    EXPECT_EQ(controls->selectedOptionText->text(), "Wischlenkung");
    EXPECT_EQ(quality->selectedOptionText->text(), "Niedrig");
}

}  // namespace
}  // namespace Pellucor::Quarnvane
