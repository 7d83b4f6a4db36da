#pragma once
// The popup templates of the menu scene: the message box, the loading-advert popup and the back
// button, each built under the layer it opens on.
namespace Pellucor::Quarnvane::UI::Popups {
class PopupManager;
}

namespace Pellucor::Quarnvane::Content::Menus {

void AddPopupTemplates(UI::Popups::PopupManager& manager);

}  // namespace Pellucor::Quarnvane::Content::Menus
