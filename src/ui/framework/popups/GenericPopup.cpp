/*
 * Runs a reusable message box whose buttons report which of them was pressed. InitPopup starts
 * with both buttons hidden, so the SetButtons calls must come after it. Start binds each button to
 * its index, and a press travels through OnPressButton to ClosePopup with that index in the
 * result.
 */
#include "ui/framework/popups/GenericPopup.h"

#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/framework/buttons/ResponsiveButton.h"

namespace Pellucor::Quarnvane::UI::Popups {

namespace {
// Accepts a null button, so a layout that leaves one unassigned still works with every call here.
void Show(Common::ResponsiveButton* button, bool visible) {
    if (button) button->gameObject()->SetActive(visible);
}
}  // namespace

void GenericPopup::Start() {
    if (buttonOne) buttonOne->onClick.AddListener([this] { OnPressButton(0); });
    if (buttonTwo) buttonTwo->onClick.AddListener([this] { OnPressButton(1); });
}

void GenericPopup::InitPopup(Completion onComplete) {
    Popup::InitPopup(std::move(onComplete));
    Show(buttonOne, false);
    Show(buttonTwo, false);
}

void GenericPopup::SetTitle(const std::string& value) {
    Log::CrashReport("GenericPopup.SetTitle: " + value);
    if (title) title->SetText(value);
}

void GenericPopup::SetText(const std::string& theText) {
    Log::CrashReport("GenericPopup.SetText: " + theText);
    if (text) text->SetText(theText);
}

void GenericPopup::SetButtons(const std::string& buttonOneText) {
    Show(buttonOne, true);
    if (buttonOne) buttonOne->SetButtonText(buttonOneText);
    Show(buttonTwo, false);
}

void GenericPopup::SetButtons(const std::string& buttonOneText, const std::string& buttonTwoText) {
    // The one-button form hides buttonTwo, so it has to run before the line that shows it.
    SetButtons(buttonOneText);
    Show(buttonTwo, true);
    if (buttonTwo) buttonTwo->SetButtonText(buttonTwoText);
}

void GenericPopup::OnPressButton(int buttonIndex) {
    // Each press builds its own Result, so no index carries over from an earlier press.
    auto result = std::make_shared<Result>();
    result->resultID = buttonIndex;
    ClosePopup(result);
}

}  // namespace Pellucor::Quarnvane::UI::Popups
