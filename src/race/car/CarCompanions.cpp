#include "race/car/CarCompanions.h"

#include "engine/physics/Collision.h"
#include "online/config/RemoteConfig.h"
#include "profile/records/PlayerProfileRecords.h"
#include "race/bots/BotSkillManager.h"
#include "race/car/CarController.h"

namespace Pellucor::Quarnvane::Game {

// The sound controller, effect spawner, haptics, spawn effect, material controller and body kit
// join the car with its presentation; until a car carries them these calls have nothing to do.
void CarCompanions::FindCompanions(CarController&) {}
void CarCompanions::DidResetCar(CarSoundController&) {}
void CarCompanions::SetSoundObjectActive(CarSoundController&, bool) {}
void CarCompanions::SetIsCameraTarget(CarSoundController&, bool) {}
void CarCompanions::SetCurrentTrackMaterial(CarSoundController&, SurfaceType) {}
void CarCompanions::ReportImpact(CarController&, const Engine::Collision&) {}
void CarCompanions::ActivateSpawnEffect(CarController&, float) {}
void CarCompanions::SetupLineupLook(CarController&, const PlayerProfileRecords::Lineup&, const std::string&,
                                    int) {}
void CarCompanions::SetupRandomLook(CarController&, const std::string&, int) {}

float CarCompanions::ForceOfCollision(const Engine::Collision& collision) {
    if (collision.contacts.empty()) return 0.0f;
    Engine::Vector3 sum;
    for (const Engine::ContactPoint& contact : collision.contacts) sum = sum + contact.normal;
    const Engine::Vector3 mean = sum / static_cast<float>(collision.contacts.size());
    return Engine::Vector3::Dot(collision.relativeVelocity, mean);
}

float CarCompanions::BotSkillMaxGap() {
    return Analytics::RemoteConfig::Difficulty::botSkillMaxGap();
}

float CarCompanions::PlayerSkill() {
    const auto* statistics = Race::BotSkillManager::Statistics();
    return statistics ? statistics->playerSkill : 0.0f;
}

}  // namespace Pellucor::Quarnvane::Game
