/*
 * Applies and stores the player's choices of language, controls and graphics quality, and keeps
 * their labels current. A click changes the stored UserSettings through the profile, saves them
 * and passes the value to the system that uses it. Labels are then read back from the stored
 * settings, so a change has to be stored before its label is refreshed. A language change reaches
 * the labels through the locale subscription that the title and both option buttons share.
 */
#include "ui/settings/SettingsWidgets.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hub/assets/Input.h"
#include "hub/assets/Variables.h"
#include "localization/LocalizationFunctions.h"
#include "profile/PlayerProfile.h"
#include "race/input/InputReader.h"
#include "ui/framework/UIDeckView.h"

namespace Pellucor::Quarnvane {

using Engine::LocalizationSystem;
using Localization::LocalizationFunctions;

namespace {

// The saved settings and their envelope; null before the profile exists.
UserSettings* Settings() {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    return profile ? profile->userSettings() : nullptr;
}

// Does nothing before the profile and its settings object exist, so callers need no check of their
// own.
void SaveSettings() {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    if (profile && profile->userSettingsObject) profile->userSettingsObject->Save(true);
}

}  // namespace

std::string LanguageName(const Engine::Locale& locale) {
    // Without a "(" find gives npos and substr keeps the whole name.
    std::string name = locale.displayName.substr(0, locale.displayName.find('('));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    return name;
}

std::string LanguageKey(const Engine::Locale& locale) {
    return "Language/" + LanguageName(locale);
}

void LanguageList::Awake() {
    if (buttonTemplate) buttonTemplate->gameObject()->SetActive(false);
}

void LanguageList::CreateList() {
    if (!content) return;
    const Engine::GameObject* keep = buttonTemplate ? buttonTemplate->gameObject() : nullptr;
    // Counts down because detaching a child moves the later ones forward; going up would skip the
    // neighbour of each removed button.
    for (int i = content->childCount(); i-- > 0;) {
        Engine::GameObject* child = content->GetChild(i)->gameObject();
        if (child == keep) continue;
        // Destroyed objects go at the end of the frame; detached now, the new list never meets them.
        child->transform()->SetParent(nullptr);
        Engine::Destroy(child);
    }
    const Engine::Locale* selected = LocalizationSystem::SelectedLocale();
    for (const Engine::Locale& locale : LocalizationSystem::AvailableLocales()) {
        // The click handler captures the locale by value, since it runs long after this loop's
        // reference is gone.
        CreateButton(locale, selected && selected->code == locale.code,
                     [this, locale] { OnSelectLanguage(locale); });
    }
}

Engine::Button* LanguageList::CreateButton(const Engine::Locale& locale, bool selected,
                                           std::function<void()> onClick) {
    if (!buildButton || !content) return nullptr;
    Engine::Button* button = buildButton(content);
    if (!button) return nullptr;
    button->onClick.AddListener(std::move(onClick));
    button->gameObject()->SetActive(true);
    // The first label on an active object (the list may be building while its screen activates).
    for (Engine::Text* label : button->GetComponentsInChildren<Engine::Text>(true)) {
        // activeSelf reads the label object's own flag, so a label under a still inactive parent
        // counts too.
        if (!label->gameObject()->activeSelf()) continue;
        // Passing the locale's own index shows each name in that language, whatever language is
        // selected; LanguageTitle leaves the index out and follows the selection.
        const int own = LocalizationSystem::Database().LocaleIndex(locale.code);
        label->SetText(Engine::LocalizedTextByKey(LanguageKey(locale), own));
        break;
    }
    Engine::Transform* t = button->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Engine::GameObject* child = t->GetChild(i)->gameObject();
        // Set both ways, so a marker that the builder left on is switched off for the other
        // languages.
        if (child->name == "marker") child->SetActive(selected);
    }
    return button;
}

void LanguageList::OnSelectLanguage(const Engine::Locale& locale) {
    // The copy keeps the code independent of the caller's reference while the locale change
    // notifies its listeners.
    const std::string code = locale.code;
    LocalizationSystem::SetSelectedLocale(code);
    // Without a profile the language still changes for this session, but nothing is saved.
    if (UserSettings* settings = Settings()) {
        settings->language = code;
        SaveSettings();
    }
    if (contentDeck) contentDeck->SetState("SettingsSection");
}

void LocaleFollower::Awake() {
    // Subscribing alone would leave the label as it is until the next change, so the handler is
    // also called once here with the selected locale, or the fallback when none is selected.
    subscription_ =
        LocalizationSystem::SubscribeLocaleChanged([this](const Engine::Locale& l) { OnLocaleChanged(l); });
    const Engine::Locale* selected = LocalizationSystem::SelectedLocale();
    OnLocaleChanged(selected ? *selected : LocalizationSystem::FallbackLocale());
}

void LocaleFollower::OnDestroy() {
    // The subscribed lambda holds a plain this pointer, so it must be removed before the object
    // goes. Doing this here and not on disable keeps hidden widgets up to date.
    LocalizationSystem::UnsubscribeLocaleChanged(subscription_);
    subscription_ = 0;
}

void LanguageTitle::RefreshLang(const Engine::Locale& locale) {
    if (!text) text = GetComponent<Engine::Text>();
    if (text) text->SetText(Engine::LocalizedTextByKey(LanguageKey(locale)));
}

void ControlsButton::OnButtonClick() {
    UserSettings* settings = Settings();
    if (!settings) return;
    const ControlType next = settings->controlSettings.controlType == ControlType::VirtualJoystick
                                 ? ControlType::ButtonSteering
                                 : ControlType::VirtualJoystick;
    settings->SetControlType(next);
    SaveSettings();
    // The input reader gets the new type directly, so the running controls change without
    // reloading the settings.
    if (InputReader* input = DVAssets::InputReader()) input->SetControlType(next);
    RefreshText();
}

void ControlsButton::RefreshText() {
    const UserSettings* settings = Settings();
    // Reads the stored type instead of taking a parameter, so a click and a locale change can
    // share this method. Without settings the label keeps its text.
    if (selectedOptionText && settings)
        selectedOptionText->SetText(
            LocalizationFunctions::ControlTypeName(settings->controlSettings.controlType));
}

void GraphicQualityButton::OnButtonClick() {
    UserSettings* settings = Settings();
    if (!settings) return;
    using GraphicQuality = UserSettings::GraphicQuality;
    // LOW becomes NORMAL, and any other stored level becomes LOW.
    settings->setGraphicQuality(settings->graphicQuality() == GraphicQuality::LOW ? GraphicQuality::NORMAL
                                                                                  : GraphicQuality::LOW);
    // This call takes no value, so the new quality has to be in the settings first.
    settings->ApplyQualitySettings();
    SaveSettings();
    RefreshText();
}

void GraphicQualityButton::RefreshText() {
    const UserSettings* settings = Settings();
    if (selectedOptionText && settings)
        selectedOptionText->SetText(LocalizationFunctions::GraphicsQuality(settings->graphicQuality()));
}

}  // namespace Pellucor::Quarnvane
