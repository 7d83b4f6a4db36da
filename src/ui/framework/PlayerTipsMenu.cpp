#include "ui/framework/PlayerTipsMenu.h"

#include "core/events/VoidEventChannel.h"
#include "hub/DV.h"

namespace Pellucor::Quarnvane::UI {

void PlayerTipsMenu::OnShow() {
    if (auto* channel = DV::OpenGarageDoorChannel()) channel->RaiseEvent();
}

}  // namespace Pellucor::Quarnvane::UI
