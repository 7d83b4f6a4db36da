#include "profile/RuntimeCarPhysicsSettings.h"

#include <utility>

namespace Pellucor::Quarnvane {

void RuntimeCarPhysicsSettings::CopyFrom(const CarPhysicsSettings& source) {
    // Keep the values that belong to this runtime object, copy the handling over them, then put
    // them back. The asset's own name and the listeners stay as they are.
    const float keepOffTrackMinSpeed = offTrackPenaltyMinSpeedFactor;
    const float keepOffTrackFactor = offTrackPenaltyFactor;
    const float keepBotBonus = botBoostAccumulationBonusMultiplier;
    const float keepBotBase = botBaseBoostAccumulation;
    BarrierCollision keepBarrier = barrierCollision;
    std::string keepName = name;

    static_cast<CarPhysicsSettings&>(*this) = source;

    name = std::move(keepName);
    offTrackPenaltyMinSpeedFactor = keepOffTrackMinSpeed;
    offTrackPenaltyFactor = keepOffTrackFactor;
    botBoostAccumulationBonusMultiplier = keepBotBonus;
    botBaseBoostAccumulation = keepBotBase;
    barrierCollision = keepBarrier;
}

}  // namespace Pellucor::Quarnvane
