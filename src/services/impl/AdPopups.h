#pragma once
// The message popup that the advert rules open through the show-popup channel: a title, a text and
// one button. The menus provide it; this is the part the advert manager fills.
#include <string>

#include "ui/framework/Popup.h"

namespace Pellucor::Quarnvane::Ads {

class GenericPopup : public UI::Popups::Popup {
public:
    static constexpr const char* TypeName = "GenericPopup";
    std::string title;
    std::string text;
    std::string buttonOne;
    virtual void SetTexts(std::string newTitle, std::string newText, std::string button) {
        title = std::move(newTitle);
        text = std::move(newText);
        buttonOne = std::move(button);
    }
};

}  // namespace Pellucor::Quarnvane::Ads
