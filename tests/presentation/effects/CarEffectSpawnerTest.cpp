// The car's particle effects on a real car: the one-shot pool, impacts by strength, landings after
// air time, the surface trails, the burn-outs and the out-of-control smoke with its count.
#include <gtest/gtest.h>

#include "EffectsCarWorld.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/records/ProfileData.h"
#include "race/events/RepositionCarEventChannel.h"

namespace EffectsTests {
namespace {

using T = CarEffectSpawner::EffectType;
// Drives a car's effect spawner by setting the car's state by hand and calling Tick, then reads
// which trails emit and how many pooled effects are active. Most tests step the spawner alone, so
// the state they set stays as it is between ticks; the pool test steps the whole world to let
// effects run out. Attached trails are judged by their emission switch, one-shots by the active
// count of their template's pool group. Times are counted in ticks of kStep, 50 to the second.
constexpr float kStep = 0.02f;

class CarEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        spawner =
            world.AddSpawner({Setting(T::MediumImpact, medium), Setting(T::HeavyImpact, heavy),
                              Setting(T::LandingDirt, landing), Setting(T::DustTrailShort, dustShort),
                              Setting(T::DustTrailLong, dustLong), Setting(T::OutOfControlSmoke, smoke)});
        Game::CarController& car = *world.car;
        // The starting state is a grounded car on dirt without drift, in which the short dust
        // trail emits. The tests change single fields from here.
        car.isGrounded = true;
        car.isOnTrack = true;
        car.driftFactor = 0.0f;
        car.currentSurfaceType = SurfaceType::Dirt;
    }
    // Reads the first setting of a list and treats an empty list or a missing instance as not
    // emitting, so a false result alone does not prove that the trail exists.
    static bool Emitting(const CarEffectSpawner::SettingList& list) {
        return !list.empty() && list.front().instance && list.front().instance->emission.enabled;
    }

    EffectsWorld world;
    // These pointers are also the keys of the pool: a group is looked up by the template itself,
    // so a test must pass the same pointer that SetUp gave to the spawner.
    ParticleTemplatePtr medium = ShortEffect("medium"), heavy = ShortEffect("heavy"),
                        landing = ShortEffect("landing"), dustShort = Trail("dust_short"),
                        dustLong = Trail("dust_long"), smoke = Trail("smoke");
    CarEffectSpawner* spawner = nullptr;
};

// Only the spawner touches its attached trails and smoke, so they may rest where nothing is drawn;
// the pooled one-shots must run, since the pool takes them back when they end.
TEST_F(CarEffectsTest, AttachedTrailsAreVisualOnlyPooledOneShotsAreNot) {
    for (const CarEffectSpawner::SettingList* list :
         {&spawner->dustTrailShortParticles, &spawner->dustTrailLongParticles,
          &spawner->outOfControlSmokeParticles}) {
        ASSERT_FALSE(list->empty());
        ASSERT_FALSE(list->front().systems.empty());
        for (const Engine::Ref<Engine::ParticleSystem>& system : list->front().systems)
            EXPECT_TRUE(system->visualOnly) << system->gameObject()->name;
    }
    VFXPool::VFXPoolObject* impact = spawner->effectPool.Play(medium, {}, {});
    ASSERT_NE(impact, nullptr);
    EXPECT_FALSE(impact->particleSystem->visualOnly);
}

TEST_F(CarEffectsTest, PoolsHoldFourPerTemplateGrowByOneWhenBusyAndReuseEndedEffects) {
    VFXPool& pool = spawner->effectPool;
    // These are the one-shot templates among the settings; each starts with four instances ready.
    for (const ParticleTemplatePtr& t : {medium, heavy, landing}) EXPECT_EQ(pool.GetPoolGroup(t)->size(), 4);
    EXPECT_EQ(pool.GetPoolGroup(dustShort), nullptr) << "trails are attached, not pooled";
    // A template that was not among the settings has no group, and playing it answers null instead
    // of creating one.
    EXPECT_EQ(pool.Play(ShortEffect("never preallocated"), {}, {}), nullptr);

    std::vector<VFXPool::VFXPoolObject*> played;
    // Four calls use up the ready instances, and the fifth finds them busy and makes the group
    // grow to 5.
    for (int i = 0; i < 5; ++i) played.push_back(pool.Play(medium, {0, 1, float(i)}, {}));
    EXPECT_EQ(pool.GetPoolGroup(medium)->size(), 5);
    EXPECT_EQ(ActiveCount(pool, medium), 5);
    EXPECT_EQ(played[4]->particleSystem->transform()->parent(), pool.activeContainer);
    // Cleared so that the warning found below can come from the second Play on a running effect
    // and from nothing earlier.
    world.world.log.Clear();
    played[0]->Play({}, {});
    EXPECT_TRUE(world.world.log.Contains(Engine::LogType::Warning, "Can't play an already active VFX"));

    // The test effect emits for 0.2 s and its particles live 0.2 s, so half a second outlasts it.
    world.Steps(0.5f);  // the effects end; the spawner hands them back first thing in a frame
    EXPECT_EQ(ActiveCount(pool, medium), 0);
    EXPECT_EQ(played[0]->particleSystem->transform()->parent(), pool.inactiveContainer);
    EXPECT_EQ(pool.Play(medium, {}, {}), played[0]) << "the first parked instance again";
    // The group keeps the size it grew to; ended effects are parked, not removed.
    EXPECT_EQ(pool.GetPoolGroup(medium)->size(), 5);
}

TEST_F(CarEffectsTest, ImpactsPlayByStrengthAtTheMeanContactFacingTheNormal) {
    // The limits are strict on both sides: 5 plays nothing and 5.1 the medium effect, exactly 18
    // plays neither, and 18.1 the heavy one. Terrain plays nothing even at 30.
    struct Case {
        float strength;
        bool terrain;
        int medium, heavy;
    } cases[] = {
        {5, false, 0, 0}, {5.1f, false, 1, 0}, {18, false, 0, 0}, {18.1f, false, 0, 1}, {30, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        spawner->TriggerImpactEffect(Hit(c.terrain ? world.terrain : world.wall, c.strength));
        EXPECT_EQ(ActiveCount(spawner->effectPool, medium), c.medium);
        EXPECT_EQ(ActiveCount(spawner->effectPool, heavy), c.heavy);
        for (auto* group :
             {spawner->effectPool.GetPoolGroup(medium), spawner->effectPool.GetPoolGroup(heavy)})
            for (auto& o : group->poolObjects)
                if (o->isActive) {
                    // Hit makes contacts at (1, 0.5, 2) and (-1, 0.5, 2), whose mean is (0, 0.5,
                    // 2).
                    EXPECT_NEAR(
                        (o->particleSystem->transform()->position() - Vector3{0, 0.5f, 2}).magnitude(), 0,
                        1e-4f);
                    EXPECT_NEAR(o->particleSystem->transform()->forward().z, 1.0f, 1e-4f);
                    // Handed back by hand, since no time passes between the cases and a running
                    // effect would be counted again in the next one.
                    o->ReturnToPool();
                }
    }
}

TEST_F(CarEffectsTest, ALandingPuffsOnlyAfterMoreThanHalfASecondInTheAir) {
    auto fly = [&](float seconds, SurfaceType landOn) {
        world.car->isGrounded = false;
        world.car->currentSurfaceType = SurfaceType::InAir;
        // Adding 0.5 rounds to the nearest tick, so a quotient just below a whole number does not
        // lose one: 0.48 s is 24 ticks and 0.6 s is 30.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) spawner->Tick(kStep);
        world.car->isGrounded = true;
        world.car->currentSurfaceType = landOn;
        // The landing shows in this tick, the first with the car grounded again after the flight.
        spawner->Tick(kStep);
        return ActiveCount(spawner->effectPool, landing);
    };
    EXPECT_EQ(fly(0.48f, SurfaceType::Offroad), 0);
    // The short flight left nothing in the pool, so the one active effect belongs to this landing.
    EXPECT_EQ(fly(0.6f, SurfaceType::Offroad), 1) << "Offroad lands on the dirt list";
}

TEST_F(CarEffectsTest, TrailsFollowTheSurfaceAndTheIntensity) {
    Game::CarController& car = *world.car;
    spawner->Tick(kStep);
    EXPECT_TRUE(Emitting(spawner->dustTrailShortParticles));
    EXPECT_FLOAT_EQ(spawner->dustTrailShortParticles.front().startSize, 2.0f) << "the template's multiplier";
    // The sign of the drift does not matter: -0.8 picks the long trail and scales its size to 2.0
    // * 0.8 = 1.6.
    car.driftFactor = -0.8f;
    spawner->Tick(kStep);
    EXPECT_FALSE(Emitting(spawner->dustTrailShortParticles));
    EXPECT_TRUE(Emitting(spawner->dustTrailLongParticles));
    EXPECT_NEAR(spawner->dustTrailLongParticles.front().instance->main.startSize.multiplier, 2.0f * 0.8f,
                1e-5f);

    car.isGrounded = false;
    car.currentSurfaceType = SurfaceType::InAir;
    spawner->Tick(kStep);
    EXPECT_EQ(spawner->particleType, &spawner->dustTrailLongParticles) << "the air keeps the list";
    EXPECT_FALSE(Emitting(spawner->dustTrailLongParticles)) << "but emits nothing";

    car.isGrounded = true;
    car.currentSurfaceType = SurfaceType::Asphalt;
    car.driftFactor = 0.5f;  // at the threshold: no asphalt trail
    spawner->Tick(kStep);
    EXPECT_FALSE(Emitting(spawner->dustTrailLongParticles));
    // The pointer leads to an empty list here, not to null, so code that follows it has to check
    // for empty.
    EXPECT_TRUE(spawner->particleType->empty());
}

TEST_F(CarEffectsTest, OnlyTheCarsOwnResetGivesFiveSecondsOfBurnOutOnceBackOnTheTrack) {
    Game::CarController& car = *world.car;
    auto* channel = DVAssets::RepositionCarEventChannel();
    ASSERT_NE(channel, nullptr);
    channel->RaiseEvent(nullptr, {}, {}, 0.0f);
    spawner->Tick(kStep);
    EXPECT_TRUE(Emitting(spawner->dustTrailShortParticles)) << "another car's reset changes nothing";

    channel->RaiseEvent(&car, {}, {}, 0.0f);
    car.isOnTrack = false;
    // One second off the track uses up none of the burn-out, which starts counting when the car is
    // back on it.
    for (int i = 0; i < 50; ++i) spawner->Tick(kStep);
    EXPECT_TRUE(Emitting(spawner->dustTrailShortParticles)) << "armed, waiting for the track";
    car.isOnTrack = true;
    int full = 0;
    // 400 ticks are 8 seconds, long enough to see the burn-out end. The drift stays 0, so the long
    // trail can come from the burn-out alone.
    for (int i = 0; i < 400; ++i) {
        spawner->Tick(kStep);
        full += Emitting(spawner->dustTrailLongParticles) ? 1 : 0;
    }
    // Five seconds are 250 ticks, and the tolerance of 2.5 ticks accepts 248 to 252.
    EXPECT_NEAR(full * kStep, 5.0f, 2.5f * kStep);
    EXPECT_TRUE(Emitting(spawner->dustTrailShortParticles)) << "back to the drift's own intensity";
}

TEST_F(CarEffectsTest, SmokeShowsWhileOutOfControlAndOnlyThePlayersEpisodesAreCounted) {
    ProfileData* data = DVAssets::PlayerProfile() ? DVAssets::PlayerProfile()->profileData() : nullptr;
    ASSERT_NE(data, nullptr);
    Game::CarController& car = *world.car;
    // Holds the car out of control for 150 ticks, or 3 seconds, and reads the smoke at the end of
    // them. The tick with the timer at 0 closes the episode; without it the next call would
    // continue the same one.
    auto episode = [&] {
        car.afterCollisionOutOfControlTimer = 3.0f;
        for (int i = 0; i < 150; ++i) spawner->Tick(kStep);
        const bool smoked = Emitting(spawner->outOfControlSmokeParticles);
        car.afterCollisionOutOfControlTimer = 0.0f;
        spawner->Tick(kStep);
        EXPECT_FALSE(Emitting(spawner->outOfControlSmokeParticles));
        return smoked;
    };
    // The count is compared with its value at the start, so the test does not depend on what the
    // profile already holds.
    const int before = data->heavyImpactCount;
    car.profile.isLocalPlayer = false;
    EXPECT_TRUE(episode());
    EXPECT_EQ(data->heavyImpactCount, before) << "a bot's crash is not the player's";
    car.profile.isLocalPlayer = true;
    EXPECT_TRUE(episode());
    EXPECT_TRUE(episode());
    EXPECT_EQ(data->heavyImpactCount, before + 2) << "one per episode, however long";
}

}  // namespace
}  // namespace EffectsTests
