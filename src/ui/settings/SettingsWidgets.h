#pragma once
// The settings screen's choices: the language (a list with one button per available locale, and a
// title naming the current language), the control scheme and the graphics quality (a button each
// that cycles). A choice is applied at once, written into the saved UserSettings and saved with the
// upload mark; every text naming a choice follows the selected language.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/localization/LocalizationSystem.h"

namespace Engine {
class Button;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane {

class UIDeckView;

// A locale's display name up to its first "(" without trailing blanks: "Français (fr)" gives
// "Français". The string table names each language under "Language/" + that name.
std::string LanguageName(const Engine::Locale& locale);
std::string LanguageKey(const Engine::Locale& locale);

class LanguageList : public Engine::Behaviour {
public:
    Engine::RectTransform* content = nullptr;  // holds the buttons
    Engine::Button* buttonTemplate = nullptr;  // kept hidden under content
    UIDeckView* contentDeck = nullptr;         // the settings sections, the list among them
    // Builds one button like the template under the parent: a text label among its children and a
    // direct child named "marker" (the screen's templates are builder functions, not clones).
    std::function<Engine::Button*(Engine::Transform* parent)> buildButton;

    // Removes the old buttons (the template stays) and makes one per available locale.
    void CreateList();
    // A button showing the locale's name in its own language, with its marker on when selected.
    Engine::Button* CreateButton(const Engine::Locale& locale, bool selected, std::function<void()> onClick);
    // Selects the locale, saves it in the settings with upload and goes back to the settings section.
    void OnSelectLanguage(const Engine::Locale& locale);

    void Awake() override;
    void OnEnable() override { CreateList(); }
};

// Widgets that rewrite their label on every locale change while they exist (also while hidden).
class LocaleFollower : public Engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

protected:
    virtual void OnLocaleChanged(const Engine::Locale& locale) = 0;

private:
    Engine::LocalizationSystem::SubscriptionId subscription_ = 0;
};

class LanguageTitle : public LocaleFollower {
public:
    // When unset, the label on this object is taken on first use.
    Engine::Text* text = nullptr;

    // Names the locale in the selected language.
    void RefreshLang(const Engine::Locale& locale);

protected:
    void OnLocaleChanged(const Engine::Locale& locale) override { RefreshLang(locale); }
};

// A button that cycles one setting and shows its current option in the selected language.
class SettingOptionButton : public LocaleFollower {
public:
    Engine::Text* selectedOptionText = nullptr;

    virtual void OnButtonClick() = 0;
    virtual void RefreshText() = 0;
    void OnLanguageWasChanged(const Engine::Locale&) { RefreshText(); }

protected:
    void OnLocaleChanged(const Engine::Locale& locale) override { OnLanguageWasChanged(locale); }
};

class ControlsButton : public SettingOptionButton {
public:
    // Swipe steering and button steering in turn; any other stored type goes to swipe steering.
    void OnButtonClick() override;
    void RefreshText() override;
};

class GraphicQualityButton : public SettingOptionButton {
public:
    // LOW and NORMAL in turn, applied to the engine's quality level at once.
    void OnButtonClick() override;
    void RefreshText() override;
};

}  // namespace Pellucor::Quarnvane
