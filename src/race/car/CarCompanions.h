#pragma once
// What the car controller asks of the optional companions on a car: its sound, effects, haptics,
// spawn effect, paint and body kit. A car drives without any of them; each call here skips what
// the car does not carry. Also the two difficulty values the bots' grip reads.
#include <string>

#include "race/SurfaceType.h"

namespace Engine {
struct Collision;
}

namespace Pellucor::Quarnvane {
class CarSoundController;
namespace PlayerProfileRecords {
struct Lineup;
}
}  // namespace Pellucor::Quarnvane

namespace Pellucor::Quarnvane::Game {

class CarController;

// The car sound answers the car controller's calls through these (set by the root,
// composition/links/CarLinks.cpp).
struct CarSoundHooks {
    void (*didResetCar)(CarSoundController&) = nullptr;
    void (*setActive)(CarSoundController&, bool) = nullptr;
    void (*setCameraTarget)(CarSoundController&, bool) = nullptr;
    void (*setSurface)(CarSoundController&, SurfaceType) = nullptr;
    void (*collision)(CarSoundController&, const Engine::Collision&) = nullptr;
};

struct CarCompanions {
    static inline CarSoundHooks soundHooks;

    // Fills the car's soundController, effectSpawner and hapticEffects from its object and children.
    static void FindCompanions(CarController& car);

    static void DidResetCar(CarSoundController& sound);
    static void SetSoundObjectActive(CarSoundController& sound, bool active);
    static void SetIsCameraTarget(CarSoundController& sound, bool isTarget);
    static void SetCurrentTrackMaterial(CarSoundController& sound, SurfaceType surface);

    // Collision sound, impact effect and impact haptics of a new contact.
    static void ReportImpact(CarController& car, const Engine::Collision& collision);
    // Strength of a collision: the relative velocity along the mean contact normal (0 without contacts).
    static float ForceOfCollision(const Engine::Collision& collision);

    // The respawn reveal on the car's children, lasting `delay` seconds.
    static void ActivateSpawnEffect(CarController& car, float delay);
    // Window decal, paint and body kit of the player's lineup.
    static void SetupLineupLook(CarController& car, const PlayerProfileRecords::Lineup& lineup,
                                const std::string& decalName, int raceNumber);
    // Random window decal, paint and body kit for a bot.
    static void SetupRandomLook(CarController& car, const std::string& decalName, int raceNumber);

    // Remote difficulty: the bot skill gap over which strong bots gain full asphalt grip (x 3).
    static float BotSkillMaxGap();
    // The player's estimated skill (0 before any race).
    static float PlayerSkill();
};

}  // namespace Pellucor::Quarnvane::Game
