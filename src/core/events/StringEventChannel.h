#pragma once
// Channel: a text.
#include <string>

#include "core/events/EventChannel.h"

namespace Pellucor::Quarnvane {

class StringEventChannel : public PlainEventChannel<StringEventChannel, const std::string&> {
public:
    // OnEventRaised(const std::string& value); RaiseEvent calls the listeners and nothing else.
};

}  // namespace Pellucor::Quarnvane
