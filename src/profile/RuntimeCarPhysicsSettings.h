#pragma once
// The handling values a car drives with in a race: a copy of its car's settings whose ranges are
// set from the attribute levels, with a notice for the car when the values change.
#include "core/events/MulticastCallback.h"
#include "profile/definitions/CarPhysicsSettings.h"

namespace Pellucor::Quarnvane {

class RuntimeCarPhysicsSettings : public Engine::AssetOf<RuntimeCarPhysicsSettings, CarPhysicsSettings> {
public:
    // Raised by whoever refilled the values (never by CopyFrom itself).
    MulticastCallback<> ValuesChanged;

    // Takes every value of the car's settings except the runtime object's own off-track
    // penalties, bot boost values and barrier collision settings. Does not raise ValuesChanged.
    void CopyFrom(const CarPhysicsSettings& source);
    void RaiseValuesChanged() { ValuesChanged.Invoke(); }
};

}  // namespace Pellucor::Quarnvane
