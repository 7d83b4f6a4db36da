#pragma once
// Base of the shared-variable assets: a value of a fixed type that everybody holding the asset can
// read, with a callback that tells its listeners when the value really changes.
#include <string>
#include <string_view>

#include "core/events/MulticastCallback.h"
#include "core/text/Format.h"
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class IVariable : public Engine::Asset {
public:
    // Called after each change of the value; listeners read the value themselves. Same listener rules
    // as a channel's callback.
    MulticastCallback<> OnValueChanged;

    // The value's text by format and culture.
    virtual std::string ToString(std::string_view format, const FormatProvider& provider) const = 0;
};

}  // namespace Pellucor::Quarnvane
