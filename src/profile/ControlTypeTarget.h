#pragma once
// What the player's control settings tell the race's input: the control type chosen. The input
// reader implements it; the hub hands it out (DV::ControlTypeTarget), null while there is none.
#include "profile/records/RecordEnums.h"

namespace Pellucor::Quarnvane {

class ControlTypeTarget {
public:
    virtual ~ControlTypeTarget() = default;
    virtual void SetControlType(PlayerProfileRecords::ControlType type) = 0;
};

}  // namespace Pellucor::Quarnvane
