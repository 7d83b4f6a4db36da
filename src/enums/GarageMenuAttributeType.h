#pragma once
// The car attributes in the order the garage's attribute bars list them (not CarAttributeType's).
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

enum class GarageMenuAttributeType {
    Speed = 0,
    Traction = 1,
    Acceleration = 2,
    Recovery = 3,
    Handling = 4,
    Suspension = 5
};
ENGINE_ENUM(GarageMenuAttributeType, Speed, Traction, Acceleration, Recovery, Handling, Suspension)

}  // namespace Pellucor::Quarnvane
