#pragma once
// The message box: a title, a text and one or two buttons. A button press closes it with a Result
// whose resultID is the button's index (0 or 1); a forced close hands a plain cancelled result.
#include <string>

#include "ui/framework/Popup.h"

namespace Engine {
class Text;
}
namespace Pellucor::Quarnvane::UI::Common {
class ResponsiveButton;
}

namespace Pellucor::Quarnvane::UI::Popups {

class GenericPopup : public Popup {
public:
    static constexpr const char* TypeName = "GenericPopup";

    class Result : public ResultData {
    public:
        int resultID = 0;
    };

    Engine::Text* title = nullptr;
    Engine::Text* text = nullptr;
    Common::ResponsiveButton* buttonOne = nullptr;
    Common::ResponsiveButton* buttonTwo = nullptr;

    // Hides both buttons: a caller that sets none gets a popup without buttons.
    void InitPopup(Completion onComplete) override;
    void SetTitle(const std::string& value);
    void SetText(const std::string& theText);
    void SetButtons(const std::string& buttonOneText);
    void SetButtons(const std::string& buttonOneText, const std::string& buttonTwoText);
    void OnPressButton(int buttonIndex);

    void Start() override;
};

}  // namespace Pellucor::Quarnvane::UI::Popups
