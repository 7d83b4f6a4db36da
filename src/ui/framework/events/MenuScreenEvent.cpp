/*
 * Puts the screen's name into the breadcrumb's argument array first, then passes the screen value
 * on to the subscribers.
 */
#include "ui/framework/events/MenuScreenEvent.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void MenuScreenEvent::RaiseEvent(UI::MenuScreen screen) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(Breadcrumb::Name(screen));
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(screen);
}

}  // namespace Pellucor::Quarnvane
