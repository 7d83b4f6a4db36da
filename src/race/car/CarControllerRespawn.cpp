// The respawn the track assist asks for: back to the given place, a wait that grows with the
// respawn's penalty, or else a speed bonus straight away.
#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "race/ai/CarAssist.h"
#include "race/car/CarCompanions.h"
#include "race/car/CarController.h"

namespace Pellucor::Quarnvane::Game {

void CarController::OnRepositionCar(CarController* car, Engine::Vector3 position, Engine::Quaternion rotation,
                                    float teleportPenalty) {
    if (car != this) return;
    const RuntimeCarPhysicsSettings& s = *runtimeCarPhysicsSettings;
    startPosition = position;
    startRotation = rotation;
    ResetCar();
    acceleration = 1.0f;

    raceStatistics.IncreaseRespawns();
    if (PlayerProfile* player = DVAssets::PlayerProfile())
        if (ProfileData* data = player->profileData()) ++data->respawnCount;

    afterCollisionOutOfControlTimer = 0.0f;
    remainingTorquePenalty = Engine::Vector3::zero();

    // A penalty value of 0.07 or more costs the full extra wait.
    const float basePenalty = std::max(s.RespawnPenaltyTime.current, 0.0f);
    if (basePenalty + teleportPenalty > 0.0f) {
        penaltySeconds =
            basePenalty + std::clamp(teleportPenalty / 0.07f, 0.0f, 1.0f) * maxTeleportPenaltySeconds;
        SetEnablePhysics(false);
        CarCompanions::ActivateSpawnEffect(*this, penaltySeconds);
    }
    // Only a car that does not wait gets the bonus.
    if (rigidbody && s.RespawnBonusSpeed.current > 0.0f && penaltySeconds <= 0.0f)
        rigidbody->AddForce(transform()->forward() * s.RespawnBonusSpeed.current,
                            Engine::ForceMode::VelocityChange);
}

void CarController::TriggerManualRespawn() {
    if (auto* assist = GetComponent<CarAssist>()) assist->TriggerManualRespawn();
}

}  // namespace Pellucor::Quarnvane::Game
