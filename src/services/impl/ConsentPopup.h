#pragma once
// The consent popup as the consent routine uses it: its terms-of-service page (where the player
// accepts the terms and gives an age) and closing it. The menus provide the popup through the
// show-popup channel; this is the part the routine calls.
#include "engine/core/GameObject.h"
#include "ui/framework/Popup.h"

namespace Pellucor::Quarnvane::UI::Popups {

class ConsentPopup : public Popup {
public:
    static constexpr const char* TypeName = "ConsentPopup";
    virtual void ShowTOSScreen() {}
    // Removes the popup.
    virtual void Close() { Engine::Destroy(gameObject()); }
};

}  // namespace Pellucor::Quarnvane::UI::Popups
