/*
 * Raises the garage-door channel on each OnShow call and does nothing when the lookup returns
 * null.
 */
#include "ui/framework/PlayerTipsMenu.h"

#include "core/events/VoidEventChannel.h"
#include "hub/assets/Events/UI.h"

namespace Pellucor::Quarnvane::UI {

void PlayerTipsMenu::OnShow() {
    if (auto* channel = DVAssets::OpenGarageDoorChannel()) channel->RaiseEvent();
}

}  // namespace Pellucor::Quarnvane::UI
