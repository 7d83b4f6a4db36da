/*
 * Forwards a channel and its JSON arguments to the crash-report log.
 */
#include "core/events/EventChannelBase.h"

#include "core/logging/Log.h"

namespace Pellucor::Quarnvane {

void EventChannelBase::WriteBreadcrumb(const Engine::JsonValue& arguments) const {
    Log::CrashReportEvent(*this, arguments);
}

}  // namespace Pellucor::Quarnvane
