#pragma once
// The consent popup: the terms page, where the player gives an age and accepts the terms, and a
// waiting page shown while the consent form is pending behind it. Continue (with an age chosen)
// sets the profile's terms flag and writes the age preference; "No, thanks" closes the popup as
// cancelled, which ends the consent routine without consent.
#include "ui/framework/Popup.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine
namespace Pellucor::Quarnvane::UI::Common {
class ResponsiveButton;
}

namespace Pellucor::Quarnvane::UI::Popups {

class ConsentPopup : public Popup {
public:
    static constexpr const char* TypeName = "ConsentPopup";
    static constexpr const char* kPlayerAgeKey = "PlayerAge";
    static constexpr int kMinAge = 1;
    static constexpr int kMaxAge = 99;
    static constexpr int kFirstAge = 16;  // where the first step from "no age" lands

    class Result : public ResultData {
    public:
        bool accepted = false;
    };

    Engine::GameObject* termsPage = nullptr;
    Engine::GameObject* waitingPage = nullptr;
    Engine::Text* ageText = nullptr;
    Common::ResponsiveButton* continueButton = nullptr;
    Common::ResponsiveButton* noButton = nullptr;
    Common::ResponsiveButton* youngerButton = nullptr;
    Common::ResponsiveButton* olderButton = nullptr;

    // Opens on the waiting page; the terms page waits for ShowTOSScreen.
    void InitPopup(Completion onComplete) override;
    void ShowTOSScreen();
    // The chosen age, -1 while none is; kept within kMinAge..kMaxAge.
    int age() const { return age_; }
    void SetAge(int age);
    void StepAge(int delta);
    // Accepts the terms with the chosen age (nothing without one) and shows the waiting page.
    void OnContinue();
    void OnDecline();
    void Close();

    void Start() override;

private:
    void ShowPage(bool terms);
    void Refresh();
    int age_ = -1;
    bool accepted_ = false;
};

}  // namespace Pellucor::Quarnvane::UI::Popups
