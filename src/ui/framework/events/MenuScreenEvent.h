#pragma once
// Channel: a menu screen.
#include "core/events/EventChannel.h"
#include "ui/framework/MenuScreen.h"

namespace Pellucor::Quarnvane {

class MenuScreenEvent : public EventChannel<MenuScreenEvent, UI::MenuScreen> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(UI::MenuScreen screen);
};

}  // namespace Pellucor::Quarnvane
