// The car sound driven by a scripted motion state into the recording back end: gears from the
// averaged speed, the surface loops and their transition, air time with wind and a landing,
// impacts by strength, the boost and its pitch, the lower volume of other cars, the fade after the
// finish and a second race with the same car.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "hub/assets/Events/Race.h"
#include "presentation/sound/CarSoundWorld.h"
#include "race/car/CarCompanions.h"

namespace SoundTests {
namespace {

using Game::CarCompanions;
using Game::SurfaceType;

// Checks the car sound from the outside: a test writes motion fields on a car, steps frames so
// that the controller reads them, and compares the recorded voices or the sources with volumes
// worked out from the car's pack, the surface design and the player's settings. Spawn comes first
// and the race start after it, since the controller is not racing until then. Impacts, surface
// changes and resets are reported by direct calls. A negative volume from the log is read as "not
// heard", which differs from a voice at volume zero.
const TrackSoundMaterial& Material(const CarSoundController& sound, SurfaceType surface) {
    const TrackSoundMaterial* found = nullptr;
    for (const TrackSoundMaterial& m : sound.design.trackSoundMaterials)
        if (m.surface == surface) found = &m;
    // The surface must have an entry in the design; if several match, the last one is taken.
    return *found;
}

// A hit from straight ahead on a plain obstacle: the strength is the closing speed.
Engine::Collision Hit(Engine::GameObject* obstacle, float strength) {
    Engine::Collision c;
    c.gameObject = obstacle;
    Engine::ContactPoint contact;
    contact.point = {0, 0, 1};
    // Unit length and parallel to the velocity, so the speed along the normal is exactly the given
    // strength.
    contact.normal = {0, 0, 1};
    c.contacts.push_back(contact);
    c.relativeVelocity = {0, 0, strength};
    return c;
}

// Pool sources stay in the pool when they fall idle, so the pool's size says nothing about how
// many impacts are sounding.
std::vector<Engine::AudioSource*> Playing(const AudioSourcePool3D& pool) {
    std::vector<Engine::AudioSource*> out;
    for (Engine::AudioSource* s : pool.pool())
        if (s->isPlaying()) out.push_back(s);
    return out;
}

TEST(CarSound, AScriptedDriveSoundsTheGearsSurfacesAirTimeImpactsAndBoost) {
    CarSoundWorld w;
    Game::CarController* car = w.Car(CarName::Falcon, true);
    CarSoundController& sound = w.Sound(car);
    const CarSfxPackSO& pack = w.Pack(car);
    const float effects = w.Effects();
    w.Spawn(car);
    car->SetIsCameraTarget(true);
    w.StartRace();

    SCOPED_TRACE("speed ramp through the gears");
    std::vector<std::string> gears;
    // The speed rises over about 4 s, slowly enough for its average to pass through every gear.
    for (int i = 0; i <= 240; ++i) {
        car->speedFactor = car->velocityFactor = static_cast<float>(i) / 240.0f;
        w.Frames(1);
        const std::string clip = w.EngineClip();
        // Notes changes only and skips silent frames, so a gear that flickered back would appear
        // as an extra entry and fail the comparison.
        if (!clip.empty() && (gears.empty() || gears.back() != clip)) gears.push_back(clip);
    }
    EXPECT_EQ(gears, (std::vector<std::string>{"Idle", "First", "Second", "Third"}));
    // Another second at full speed lets the average and the volume settle before exact values are
    // compared.
    w.Frames(60);
    EXPECT_NEAR(w.heard().VolumeOf("Sound", "Third"), pack.third.volume * pack.mainVolume * effects, 1e-4f);
    EXPECT_FLOAT_EQ(w.heard().Voice("Sound", "Third")->pitch, 1.0f);
    const TrackSoundMaterial& dirt = Material(sound, SurfaceType::Dirt);
    // At full speed the rolling loop plays at 1.5 times its normal volume, capped at 1.
    EXPECT_NEAR(w.heard().VolumeOf("Sound", "DirtRolling"),
                std::min(1.0f, dirt.normalVolume * 1.5f * effects), 1e-4f);
    EXPECT_NEAR(w.heard().Voice("Sound", "DirtRolling")->pitch, dirt.normalPitch * 1.6f, 1e-4f);

    SCOPED_TRACE("a surface change mutes the loops for 0.2 s and brings them back over 0.3 s");
    CarCompanions::SetCurrentTrackMaterial(sound, SurfaceType::Gravel);
    // 0.1 s after the change, inside the mute, neither the old nor the new surface may be heard.
    w.Frames(6);
    EXPECT_LT(w.heard().VolumeOf("Sound", "DirtRolling"), 0.0f);
    EXPECT_LT(w.heard().VolumeOf("Sound", "GravelRolling"), 0.0f);
    w.Frames(10);  // 0.25 s after the change before this frame: a sixth of the way back
    const TrackSoundMaterial& gravel = Material(sound, SurfaceType::Gravel);
    const float gravelFull = std::min(1.0f, gravel.normalVolume * 1.5f * effects);
    EXPECT_GT(w.heard().VolumeOf("Sound", "GravelRolling"), 0.0f);
    // A sixth of full volume is expected; half leaves room for a frame's difference while still
    // ruling out a jump to full.
    EXPECT_LT(w.heard().VolumeOf("Sound", "GravelRolling"), gravelFull * 0.5f);
    // 34 frames, about 0.57 s, have now passed since the change, more than the 0.5 s of mute and
    // return together.
    w.Frames(18);
    EXPECT_NEAR(w.heard().VolumeOf("Sound", "GravelRolling"), gravelFull, 1e-4f);

    SCOPED_TRACE("one second in the air: jump loop, wind rising at 3 per second, then a landing");
    car->speedFactor = car->velocityFactor = 0.5f;
    w.Frames(30);  // the speed wind dies down
    // The wind must start from silence, or the first airborne frame would not measure the rise
    // alone.
    ASSERT_LT(w.heard().VolumeOf("Sound", "Wind"), 0.0f);
    car->isGrounded = false;
    w.Frames(1);
    const float dt = Engine::Time::deltaTime();
    // At 60 frames per second the first step is 3 / 60 = 0.05, which the factor 0.1 turns into
    // 0.005 before the effects volume.
    EXPECT_NEAR(w.heard().VolumeOf("Sound", "Wind"), 3.0f * dt * 0.1f * effects, 1e-5f);
    w.Frames(59);
    EXPECT_EQ(w.EngineClip(), "Jump");
    // Rising at 3 per second the wind reaches 0.6 after 0.2 s and stays there; without a limit it
    // would be at 3 by now.
    EXPECT_NEAR(w.heard().VolumeOf("Sound", "Wind"), 0.6f * 0.1f * effects, 1e-5f);
    EXPECT_NEAR(w.heard().Voice("Sound", "Wind")->pitch, 0.9f + 0.4f * 0.6f, 1e-5f);
    car->isGrounded = true;
    w.Frames(1);
    const CarAudioSourcePack& s = sound.audioSources();
    // Each landing source plays at the volume of the entry paired with it.
    const std::pair<Engine::AudioSource*, const CarSfx*> landings[] = {
        {s.Landing1, &pack.landing3}, {s.Landing2, &pack.landing1}, {s.Landing3, &pack.landing2}};
    int landed = 0;
    // Which of the three plays is left open, so the one found playing is checked against its own
    // entry. Its volume is scaled by the air time in seconds, here 60 frames or about 1.
    for (auto [source, entry] : landings)
        if (source->isPlaying()) {
            ++landed;
            EXPECT_NEAR(source->volume(), 60 * dt * entry->volume * pack.mainVolume * effects, 1e-4f);
        }
    EXPECT_EQ(landed, 1);

    SCOPED_TRACE("impacts by strength");
    Engine::GameObject* wall = Engine::GameObject::Create("Wall");
    struct Case {
        float strength;
        const char* clip;  // null: no sound
        float volume;      // of the design, before the car's volume
    };
    // 18.0 is silent although the weaker 1.5 and the stronger 19.0 are both heard, so the border
    // value belongs to neither impact sound.
    for (const Case& c : {Case{1.0f, nullptr, 0}, Case{1.5f, "ImpactMedium", 0.09375f},
                          Case{18.0f, nullptr, 0}, Case{19.0f, "ImpactHard", 1.0f}}) {
        SCOPED_TRACE(c.strength);
        w.Frames(60);  // the last impact has ended
        // A source still playing would be counted with the new impact and break the checks on the
        // number of sources.
        ASSERT_TRUE(Playing(sound.audioSourcePool()).empty());
        CarCompanions::ReportImpact(*car, Hit(wall, c.strength));
        const auto playing = Playing(sound.audioSourcePool());
        if (!c.clip) {
            EXPECT_TRUE(playing.empty());
            continue;
        }
        ASSERT_EQ(playing.size(), 1u);
        EXPECT_EQ(playing[0]->clip->name, c.clip);
        EXPECT_NEAR(playing[0]->volume(), c.volume * effects, 1e-5f);
        EXPECT_FLOAT_EQ(playing[0]->spatialBlend(), 1.0f);
        // A hard impact keeps its pitch, while the medium one's is only held to a range.
        if (c.strength > 18.0f)
            EXPECT_FLOAT_EQ(playing[0]->pitch(), 1.0f);
        else
            EXPECT_TRUE(playing[0]->pitch() >= 0.6f && playing[0]->pitch() <= 1.5f);
    }
    // The road itself makes no impact sound.
    w.Frames(60);
    Engine::GameObject* road = Engine::GameObject::Create("Road");
    road->SetLayer(Engine::Layers::NameToLayer("Track"));
    // The same strength was heard on the wall, so the layer alone accounts for the silence.
    CarCompanions::ReportImpact(*car, Hit(road, 19.0f));
    EXPECT_TRUE(Playing(sound.audioSourcePool()).empty());

    SCOPED_TRACE("boost: its sound, its fade over the last tenth of the tank, the engine's pitch");
    car->driftBoost->isBoostingManually = true;
    car->driftBoost->normalizedActualTankLevel = 1.0f;
    w.Frames(2);
    const float boostFull = pack.boost.volume * pack.mainVolume * effects;
    EXPECT_NEAR(w.heard().VolumeOf("Sound", "Boost"), boostFull, 1e-4f);
    // Half of the last tenth: 0.05 / 0.1 = 0.5, hence half the boost volume below.
    car->driftBoost->normalizedActualTankLevel = 0.05f;
    w.Frames(60);
    EXPECT_NEAR(w.heard().VolumeOf("Sound", "Boost"), boostFull * 0.5f, 1e-4f);
    EXPECT_NEAR(sound.currentPitch(), sound.design.maxPitchBoost, 0.01f);
    car->driftBoost->isBoostingManually = false;
    w.Frames(2);
    EXPECT_FALSE(s.Boost->isPlaying());
}

// The bot's levels are read from its own sources, because both cars' sound objects have the same
// name in the log and a lookup there could find the player's voice.
TEST(CarSound, OtherCarsAreQuieterHaveNoRollingLoopAndPitchWithTheirOwnBoost) {
    CarSoundWorld w;
    Game::CarController* player = w.Car(CarName::Falcon, true);
    Game::CarController* bot = w.Car(CarName::Thunder, false, 0.5f);
    const CarSfxPackSO& pack = w.Pack(bot);
    w.Spawn(player);
    w.Spawn(bot);
    player->SetIsCameraTarget(true);
    w.StartRace();
    bot->speedFactor = bot->velocityFactor = 1.0f;
    // Sets off the sliding loop checked below, which other cars keep although they have no rolling
    // loop.
    bot->driftFactor = 0.6f;
    player->driftBoost->isBoostingManually = true;
    player->driftBoost->normalizedActualTankLevel = 1.0f;
    w.Frames(120);

    CarSoundController& botSound = w.Sound(bot);
    const CarAudioSourcePack& s = botSound.audioSources();
    EXPECT_TRUE(s.Third->isPlaying());
    // The engine volume of another car is multiplied by 0.4.
    EXPECT_NEAR(s.Third->volume(), pack.third.volume * pack.mainVolume * w.Effects() * 0.4f, 1e-5f);
    EXPECT_FALSE(botSound.trackSoundSources()[0]->isPlaying()) << "no rolling loop";
    EXPECT_TRUE(botSound.trackSoundSources()[1]->isPlaying()) << "the sliding loop plays";
    EXPECT_FALSE(botSound.trackSoundSources()[3]->isPlaying()) << "no speed wind";
    // The player's boost raises the player's pitch only.
    EXPECT_GT(w.Sound(player).currentPitch(), 1.2f);
    EXPECT_FLOAT_EQ(botSound.currentPitch(), 1.0f);
    bot->driftBoost->isBoostingManually = true;
    w.Frames(60);
    EXPECT_GT(botSound.currentPitch(), 1.2f);

    // Slow motion stops the engine loops for as long as it lasts.
    Engine::Time::SetTimeScale(0.5f);
    w.Frames(2);
    EXPECT_FALSE(s.Third->isPlaying());
    // The time scale is global, so it is put back both to test the restart and to leave normal
    // time behind.
    Engine::Time::SetTimeScale(1.0f);
    w.Frames(2);
    EXPECT_TRUE(s.Third->isPlaying());
}

TEST(CarSound, TheFinishFadesTheCarOutAndTheNextRaceWithTheSameCarIsHeardAgain) {
    CarSoundWorld w;
    Game::CarController* car = w.Car(CarName::Capri, true);
    CarSoundController& sound = w.Sound(car);
    const CarSfxPackSO& pack = w.Pack(car);
    Engine::GameObject* wall = Engine::GameObject::Create("Wall");
    // The first spawn happens inside this lambda, so the count includes any sources the spawn
    // creates. The loop therefore spawns again only for the second race.
    const size_t sourcesPerCar = [&] {
        w.Spawn(car);
        return sound.gameObject()->GetComponents<Engine::AudioSource>().size();
    }();
    car->SetIsCameraTarget(true);
    const float idle = pack.idle.volume * pack.mainVolume * w.Effects();

    // The second pass shows that a spawn undoes what the finish left behind, the faded volume and
    // the muted impacts.
    for (int race = 0; race < 2; ++race) {
        SCOPED_TRACE(race == 0 ? "first race" : "second race");
        if (race == 1) w.Spawn(car);
        EXPECT_FALSE(sound.isRacing());
        w.StartRace();
        w.Frames(60);
        EXPECT_NEAR(w.heard().VolumeOf("Sound", "Idle"), idle, 1e-4f);
        CarCompanions::ReportImpact(*car, Hit(wall, 19.0f));
        EXPECT_FALSE(Playing(sound.audioSourcePool()).empty()) << "impacts sound";

        w.Finish(car);
        w.Frames(60);  // half way through the two-second fade
        EXPECT_NEAR(w.heard().VolumeOf("Sound", "Idle"), idle * 0.5f, 0.02f);
        EXPECT_LT(w.heard().VolumeOf("Sound", "DirtRolling"), 0.0f) << "the surface loops stop at once";
        // 2.5 s after the finish the fade is over; the check accepts a voice at volume zero as
        // well as none.
        w.Frames(90);
        EXPECT_LE(w.heard().VolumeOf("Sound", "Idle"), 0.0f);
        CarCompanions::ReportImpact(*car, Hit(wall, 19.0f));
        EXPECT_TRUE(Playing(sound.audioSourcePool()).empty()) << "no impacts after the finish";
    }
    EXPECT_EQ(sound.gameObject()->GetComponents<Engine::AudioSource>().size(), sourcesPerCar)
        << "a spawn reuses the car's sources";
}

TEST(CarSound, AResetPlaysTheIgnitionAndPausesTheEngineForTwoSeconds) {
    CarSoundWorld w;
    Game::CarController* car = w.Car(CarName::Delta, false);
    CarSoundController& sound = w.Sound(car);
    const CarSfxPackSO& pack = w.Pack(car);
    w.Spawn(car);
    w.StartRace();
    w.Frames(30);
    CarCompanions::DidResetCar(sound);
    EXPECT_FALSE(sound.isRacing());
    w.Frames(1);
    // Unlike the engine loops, the ignition is not scaled by the pack's main volume; 0.4 is the
    // factor for other cars.
    EXPECT_NEAR(w.heard().VolumeOf("Sound", "IgnitionAndIdle"),
                pack.ignitionAndIdle.volume * 0.4f * w.Effects(), 1e-4f);
    EXPECT_LT(w.heard().VolumeOf("Sound", "Idle"), 0.0f);
    // The race state must still be off 121 frames after the reset and back on by frame 131, which
    // brackets the pause of about 2 s.
    w.Frames(120);
    EXPECT_FALSE(sound.isRacing());
    w.Frames(10);
    EXPECT_TRUE(sound.isRacing());
}

TEST(CarSound, TheCountdownRevStartsWithinTwoSecondsAndStopsWithinItsTail) {
    CarSoundWorld w;
    Game::CarController* car = w.Car(CarName::Orion, true);
    CarSoundController& sound = w.Sound(car);
    w.Spawn(car);
    DVAssets::RaceStartCountdownChannel()->RaiseEvent(2, false);
    ASSERT_NE(sound.preStartRevAudioSource(), nullptr);
    int firstHeard = -1, lastHeard = -1;
    // Only the first and last audible frames are kept. If nothing is heard both stay at -1 and the
    // lower bounds below fail.
    for (int frame = 0; frame < 300; ++frame) {
        w.Frames(1);
        if (w.heard().VolumeOf("Sound", "PreStartRevving") >= 0.0f) {
            if (firstHeard < 0) firstHeard = frame;
            lastHeard = frame;
        }
    }
    // 0.2 s is 12 frames and 1.8 s is 108; each bound allows two frames of slack.
    EXPECT_GE(firstHeard, 10);   // 200 ms at least
    EXPECT_LE(firstHeard, 110);  // 1.8 s at most
    // The rev is cut 2.3 s after the countdown event, frame 138, and may then last for the fade's
    // length.
    EXPECT_LE(lastHeard, static_cast<int>((2.3f + sound.design.preStartRevFadeOutDuration) * 60) + 1);
    EXPECT_GE(lastHeard, static_cast<int>(2.3f * 60) - 2);
    EXPECT_EQ(sound.preStartRevAudioSource(), nullptr);
}

TEST(CarSound, AMissingClipOrPackEntryIsSilentWithOneWarningAndNothingElseStops) {
    CarSoundWorld w;
    auto broken = std::make_unique<CarSfxPackSO>();
    broken->name = "Cars/Broken/Sounds";
    broken->idle.audioClip = "cars/Broken/Idle.ogg";  // no such file
    broken->first.audioClip = "Sounds.json";          // not a sound
    // Every other entry is left out.
    Engine::AssetStore::Current().Add(std::move(broken));
    Game::CarController* car = w.Car(CarName::Falcon, true);
    // A copy keeps the change out of the shared definition list. The car holds just a pointer to
    // it, so the copy has to outlive every later use of the car.
    CarDefinition definition = *car->carDefinition;
    definition.SfxPack = "Cars/Broken/Sounds";
    car->carDefinition = &definition;
    // Warnings from the setup would otherwise count towards the two expected below.
    w.base.log.Clear();

    w.Spawn(car);
    car->SetIsCameraTarget(true);
    w.StartRace();
    car->driftBoost->isBoostingManually = true;
    for (int i = 0; i <= 120; ++i) {
        car->speedFactor = static_cast<float>(i) / 120.0f;
        // Airborne from frame 40 to 80, so the ramp also reaches the jump loop and a landing whose
        // entries are empty.
        car->isGrounded = i < 40 || i > 80;
        w.Frames(1);
    }
    w.Spawn(car);  // the same clips again: no second warning
    w.StartRace();
    w.Frames(30);

    std::set<std::string> named;
    for (const std::string& warning : w.base.log.warnings)
        for (const char* clip : {"Broken/Idle.ogg", "Sounds.json"})
            if (warning.find(clip) != std::string::npos) named.insert(clip);
    EXPECT_EQ(named.size(), 2u);
    // Two names in two warnings means one each, and none for the entries that were left empty.
    EXPECT_EQ(w.base.log.warnings.size(), 2u);
    EXPECT_TRUE(w.base.log.errors.empty());
    EXPECT_EQ(w.EngineClip(), "");
    // The rest of the car's sound goes on.
    EXPECT_GE(w.heard().VolumeOf("Sound", "DirtRolling"), 0.0f);
}

}  // namespace
}  // namespace SoundTests
