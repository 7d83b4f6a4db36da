/*
 * Passes the car's requests on to whatever sound and look are installed. Sound calls go through
 * the function pointers in soundHooks, look calls through one shared CarLook pointer, and a call
 * whose target is null does nothing. The remaining functions compute a collision's strength and
 * read difficulty values.
 */
#include "race/car/CarCompanions.h"

#include "engine/physics/Collision.h"
#include "profile/records/PlayerProfileRecords.h"
#include "race/bots/BotSkillManager.h"
#include "race/car/CarController.h"
#include "race/car/CarLook.h"
#include "remoteconfig/RemoteConfig.h"

namespace Pellucor::Quarnvane::Game {

// The effect spawner, haptics, spawn effect, material controller and body kit join the car with its
// presentation; until a car carries them these calls have nothing to do. The sound controller
// registers itself with its car and answers through soundHooks, which the root sets.
void CarCompanions::FindCompanions(CarController&) {}
void CarCompanions::DidResetCar(CarSoundController& sound) {
    if (soundHooks.didResetCar) soundHooks.didResetCar(sound);
}
void CarCompanions::SetSoundObjectActive(CarSoundController& sound, bool active) {
    if (soundHooks.setActive) soundHooks.setActive(sound, active);
}
void CarCompanions::SetIsCameraTarget(CarSoundController& sound, bool isTarget) {
    if (soundHooks.setCameraTarget) soundHooks.setCameraTarget(sound, isTarget);
}
void CarCompanions::SetCurrentTrackMaterial(CarSoundController& sound, SurfaceType surface) {
    if (soundHooks.setSurface) soundHooks.setSurface(sound, surface);
}
void CarCompanions::ReportImpact(CarController& car, const Engine::Collision& collision) {
    // The car's sound controller is checked as well as the hook, because it is dereferenced for
    // the call.
    if (car.soundController && soundHooks.collision) soundHooks.collision(*car.soundController, collision);
}
namespace {
// Returns a reference to the pointer, so that Install can write what Installed reads.
CarLook*& InstalledLook() {
    static CarLook* look = nullptr;
    return look;
}
}  // namespace

CarLook* CarLook::Installed() {
    return InstalledLook();
}
void CarLook::Install(CarLook* look) {
    // The look is not owned: it has to outlive its use here or be replaced first. Installing null
    // turns the look calls off.
    InstalledLook() = look;
}

void CarCompanions::ActivateSpawnEffect(CarController& car, float delay) {
    if (CarLook* look = CarLook::Installed()) look->ActivateSpawnEffect(car, delay);
}
void CarCompanions::SetupLineupLook(CarController& car, const PlayerProfileRecords::Lineup& lineup,
                                    const std::string& decalName, int raceNumber) {
    if (CarLook* look = CarLook::Installed()) look->SetupLineupLook(car, lineup, decalName, raceNumber);
}
void CarCompanions::SetupRandomLook(CarController& car, const std::string& decalName, int raceNumber) {
    if (CarLook* look = CarLook::Installed()) look->SetupRandomLook(car, decalName, raceNumber);
}

float CarCompanions::ForceOfCollision(const Engine::Collision& collision) {
    if (collision.contacts.empty()) return 0.0f;
    Engine::Vector3 sum;
    for (const Engine::ContactPoint& contact : collision.contacts) sum = sum + contact.normal;
    // The mean is not brought back to length 1, so contacts facing different ways weaken the
    // result. With a relative velocity of (10, 0, 0) and the normals (1, 0, 0) and (0, 1, 0), the
    // mean is (0.5, 0.5, 0) and the strength 5. The sign follows the direction of the velocity.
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
