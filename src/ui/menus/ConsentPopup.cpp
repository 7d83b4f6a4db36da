/*
 * Runs the consent dialog, switching between a waiting page and a terms page. The popup opens on
 * the waiting page, and ShowTOSScreen brings up the terms, where Continue stays disabled until an
 * age is chosen. Accepting saves the age, sets the profile's flag and returns to the waiting page
 * with the popup still open. Close later hands the stored acceptance to the completion, while
 * declining closes at once as cancelled.
 */
#include "ui/menus/ConsentPopup.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "engine/io/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "ui/framework/buttons/ResponsiveButton.h"

namespace Pellucor::Quarnvane::UI::Popups {

void ConsentPopup::Start() {
    if (continueButton) continueButton->onClick.AddListener([this] { OnContinue(); });
    if (noButton) noButton->onClick.AddListener([this] { OnDecline(); });
    if (youngerButton) youngerButton->onClick.AddListener([this] { StepAge(-1); });
    if (olderButton) olderButton->onClick.AddListener([this] { StepAge(1); });
}

void ConsentPopup::InitPopup(Completion onComplete) {
    Popup::InitPopup(std::move(onComplete));
    ShowPage(false);
    Refresh();
}

void ConsentPopup::ShowTOSScreen() {
    Log::CrashReport("ConsentPopup.ShowTOSScreen");
    ShowPage(true);
    Refresh();
}

void ConsentPopup::SetAge(int age) {
    // The clamp turns -1 into 1, so an age once set cannot go back to "none".
    age_ = std::clamp(age, kMinAge, kMaxAge);
    Refresh();
}

void ConsentPopup::StepAge(int delta) {
    // The first press of either button gives 16, whatever its direction; after that 16 steps to 15
    // or 17.
    SetAge(age_ == -1 ? kFirstAge : age_ + delta);
}

void ConsentPopup::OnContinue() {
    // Repeats the button's age condition for direct calls, and lets acceptance happen only once.
    if (age_ == -1 || accepted_ || isClosing()) return;
    accepted_ = true;
    Engine::PreferenceStore& prefs = Engine::PreferenceStore::Current();
    prefs.SetInt(kPlayerAgeKey, age_);
    prefs.Save();
    if (PlayerProfile* profile = DVAssets::PlayerProfile()) profile->setHasAgreedToTermsOfService(true);
    ShowPage(false);
}

void ConsentPopup::OnDecline() {
    auto result = std::make_shared<Result>();
    result->wasCancelled = true;
    ClosePopup(result);
}

void ConsentPopup::Close() {
    auto result = std::make_shared<Result>();
    result->accepted = accepted_;
    ClosePopup(result);
}

void ConsentPopup::ShowPage(bool terms) {
    if (termsPage) termsPage->SetActive(terms);
    if (waitingPage) waitingPage->SetActive(!terms);
}

void ConsentPopup::Refresh() {
    if (ageText) ageText->SetText(age_ == -1 ? std::string("–") : std::to_string(age_));
    if (continueButton) continueButton->setInteractable(age_ != -1);
}

}  // namespace Pellucor::Quarnvane::UI::Popups
