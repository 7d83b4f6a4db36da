#pragma once
// The popup templates of the menu scene: the message box, the loading-advert popup, the back
// button and the consent popup, each built under the layer it opens on.
namespace Pellucor::Quarnvane::UI::Popups {
class PopupManager;
}

namespace Pellucor::Quarnvane::Content::Menus {

void AddPopupTemplates(UI::Popups::PopupManager& manager);

}  // namespace Pellucor::Quarnvane::Content::Menus
