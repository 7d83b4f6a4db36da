/*
 * Counts and inspects particles after a known number of frames to check emission, bursts,
 * lifetimes, pausing, time scaling, seeding and drawing. Each system is created inactive,
 * configured, and then activated, so that it starts with its final settings. Rates are chosen to
 * give simple counts per frame of 0.125 s: 8 per second is one particle a frame. The last test
 * turns the null backend's recording off and on to stand for a program that draws nothing.
 */
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"

using namespace Engine;
using namespace RenderTest;

namespace {

// Frames of 0.125 s: exact in binary, so counts over time are exact.
class ParticleSystemTest : public ::testing::Test {
protected:
    // The object is inactive so that the caller can finish the settings before the system awakes
    // and perhaps plays. A fixed seed makes runs repeatable, and a lifetime of 100 s outlasts the
    // tests, so counts don't fall unless a test shortens it.
    ParticleSystem* Make(const std::string& name = "Fx") {
        auto* ps = GameObject::CreateInactive(name)->AddComponent<ParticleSystem>();
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 7;
        ps->main.startLifetime = 100.0f;
        return ps;
    }
    Runtime rt{nullptr, RuntimeSettings{0.02f, 0.125}};
};

TEST_F(ParticleSystemTest, RateOverTimeEmitsEvenly) {
    ParticleSystem* ps = Make();
    // This is 1.5 particles a frame, so the fraction has to be carried over: 8 frames give 12,
    // while rounding each frame would give 8 or 16.
    ps->emission.rateOverTime = 12.0f;
    ps->gameObject()->SetActive(true);  // plays on awake
    EXPECT_TRUE(ps->isPlaying());
    rt.RunFrames(8);
    EXPECT_EQ(ps->particleCount(), 12);
    rt.RunFrames(8);
    EXPECT_EQ(ps->particleCount(), 24);
    // Another second would bring the count from 24 to 36, but emission has to stop at the new
    // limit.
    ps->main.maxParticles = 30;
    rt.RunFrames(8);
    EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAndAgainEachLoop) {
    ParticleSystem* ps = Make();
    ps->main.duration = 1.0f;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.SetBurst(0, ParticleSystem::Burst(0.0f, 30));
    // This burst emits 5 particles twice, at 0.5 s and again 0.25 s later. The first burst's time
    // of 0 comes round again as each 1 s loop starts. The frame ending exactly at 1.0 s doesn't
    // yet include it, which is why the count there is 40 and not 70.
    ps->emission.SetBurst(1, ParticleSystem::Burst(0.5f, 5, 2, 0.25f));
    ps->gameObject()->SetActive(true);
    rt.StepFrame();
    EXPECT_EQ(ps->particleCount(), 30);
    rt.RunFrames(4);  // t = 0.625: first cycle of the second burst
    EXPECT_EQ(ps->particleCount(), 35);
    rt.RunFrames(3);  // t = 1.0: its second cycle at 0.75
    EXPECT_EQ(ps->particleCount(), 40);
    rt.StepFrame();  // the loop starts again
    EXPECT_EQ(ps->particleCount(), 70);
}

TEST_F(ParticleSystemTest, WithoutLoopItStopsOnceTheLastParticleDies) {
    ParticleSystem* ps = Make();
    ps->main.loop = false;
    ps->main.duration = 0.25f;
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 8.0f;
    int stopped = 0;
    ps->main.stopAction = ParticleSystemStopAction::Callback;
    ps->onStopped = [&] { ++stopped; };
    ps->gameObject()->SetActive(true);
    rt.RunFrames(2);
    // One particle is born in each of the two frames that fill the 0.25 s duration. A lifetime of
    // 0.5 s is 4 frames, so the younger one is gone by frame 6, and the callback has to wait for
    // that rather than for the end of emission.
    EXPECT_EQ(ps->particleCount(), 2);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // its particles still live
    rt.RunFrames(4);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(stopped, 1);

    // Emit works on a stopped system; Stop with clear ends at once.
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_TRUE(ps->isPlaying());
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
    // Emitting set the system playing again, so this second stop calls back once more, without a
    // frame in between.
    EXPECT_EQ(stopped, 2);
}

TEST_F(ParticleSystemTest, GameCodeRewritesParticlesEachFrame) {
    ParticleSystem* ps = Make();
    ps->main.playOnAwake = false;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->main.startSpeed = 0.0f;
    ps->gameObject()->SetActive(true);
    ps->Emit(4);
    std::vector<ParticleSystem::Particle> parts;
    ASSERT_EQ(ps->GetParticles(parts), 4);
    // Move the first, kill the second, keep the rest.
    parts[0].position = {1, 2, 3};
    parts[0].velocity = {8, 0, 0};
    parts[1].remainingLifetime = 0.0f;
    ps->SetParticles(parts, 4);
    // The particle with no lifetime left is dropped by SetParticles itself, before a frame runs,
    // and the first one keeps its index.
    ASSERT_EQ(ps->particleCount(), 3);
    EXPECT_EQ(ps->particles()[0].position, Vector3(1, 2, 3));
    rt.StepFrame();
    // A velocity of 8 for 0.125 s moves the particle by 1, from x = 1 to x = 2.
    EXPECT_EQ(ps->particles()[0].position, Vector3(2, 2, 3));
    EXPECT_FLOAT_EQ(ps->particles()[0].age(), 0.125f);

    ParticleSystem::Particle buffer[2];
    // Three particles are alive, but the array version writes no more than the given size and
    // returns how many it wrote.
    EXPECT_EQ(ps->GetParticles(buffer, 2), 2);
    EXPECT_EQ(buffer[0].position, Vector3(2, 2, 3));
}

TEST_F(ParticleSystemTest, ScaledOrUnscaledTime) {
    ParticleSystem* scaled = Make("Scaled");
    ParticleSystem* unscaled = Make("Unscaled");
    unscaled->main.useUnscaledTime = true;
    for (auto* ps : {scaled, unscaled}) {
        ps->emission.rateOverTime = 8.0f;
        ps->gameObject()->SetActive(true);
    }
    Time::SetTimeScale(0.0f);
    rt.RunFrames(8);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_EQ(unscaled->particleCount(), 8);
    Time::SetTimeScale(0.5f);
    rt.RunFrames(8);
    // At half speed 8 frames make 0.5 s of scaled time, which is 4 particles at 8 per second. The
    // stopped second before it adds nothing.
    EXPECT_EQ(scaled->particleCount(), 4);
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesAndGravityPulls) {
    auto run = [&](std::uint32_t seed) {
        ParticleSystem* ps = Make();
        ps->randomSeed = seed;
        ps->main.startSpeed = MinMaxCurve(1.0f, 5.0f);
        ps->main.gravityModifier = 1.0f;
        ps->shape.shapeType = ParticleSystemShapeType::Sphere;
        ps->emission.rateOverTime = 16.0f;
        ps->gameObject()->SetActive(true);
        rt.StepFrame();
        std::vector<ParticleSystem::Particle> first, out;
        ps->GetParticles(first);
        // The rate gives 2 particles a frame, so 8 after the four frames. None die, so index 0 is
        // the same particle in both snapshots and its velocities can be compared.
        rt.RunFrames(3);
        ps->GetParticles(out);
        // Three frames of falling: 9.81 m/s2 for 0.375 s.
        EXPECT_NEAR(out[0].velocity.y - first[0].velocity.y, -9.81f * 0.375f, 1e-4f);
        EXPECT_FLOAT_EQ(out[0].velocity.x, first[0].velocity.x);
        Destroy(ps->gameObject());
        return out;
    };
    auto a = run(1), b = run(1), c = run(2);
    ASSERT_EQ(a.size(), 8u);
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_NE(a[0].velocity, c[0].velocity);
}

TEST_F(ParticleSystemTest, ConeEmitsInsideItsAngleAndPauseFreezes) {
    ParticleSystem* ps = Make();
    ps->shape.shapeType = ParticleSystemShapeType::Cone;
    ps->shape.angle = 20.0f;
    ps->shape.radius = 0.0f;
    ps->emission.rateOverTime = 80.0f;
    ps->gameObject()->SetActive(true);
    rt.StepFrame();
    ASSERT_EQ(ps->particleCount(), 10);
    // A radius of 0 starts the particles from one point. The small margin covers rounding for a
    // direction right at the edge of the cone.
    for (const auto& p : ps->particles())
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::forward()), 20.0f + 1e-3f);

    ps->Pause();
    rt.RunFrames(4);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->isPaused());
    ps->Play();
    rt.StepFrame();
    // One frame at 80 per second adds 10. The four paused frames must not be made up for, or the
    // count would be 60.
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleSystemTest, RendererDrawsOnlyWithParticles) {
    MakeCamera("Cam");
    ParticleSystem* ps = Make("Sparks");
    ps->transform()->SetPosition({0, 0, 10});
    ps->main.playOnAwake = false;
    ps->gameObject()->SetActive(true);
    // Make adds just the particle system, so the renderer has to come with it.
    ASSERT_NE(ps->renderer(), nullptr);
    rt.StepFrame();
    EXPECT_FALSE(LastFrame().Drew("Cam", "Sparks"));
    ps->Emit(1);
    rt.StepFrame();
    EXPECT_TRUE(LastFrame().Drew("Cam", "Sparks"));
}

}  // namespace

// Where nothing is drawn, only systems their owner marked as feeding the picture alone rest; the
// others (which game code may count or wait for) advance as before, and with pictures all do.
TEST_F(ParticleSystemTest, VisualOnlySystemsRestOnlyWhereNothingIsDrawn) {
    ParticleSystem* shown = Make("Shown");
    ParticleSystem* read = Make("Read");
    shown->visualOnly = true;
    for (ParticleSystem* ps : {shown, read}) {
        ps->emission.rateOverTime = 8.0f;
        ps->gameObject()->SetActive(true);
    }
    NullRenderBackend* null = RenderSystem::Get().nullBackend();
    ASSERT_NE(null, nullptr);
    rt.RunFrames(8);
    EXPECT_EQ(shown->particleCount(), 8) << "drawn: every system advances";
    EXPECT_EQ(read->particleCount(), 8);

    null->recording = false;
    rt.RunFrames(8);
    EXPECT_EQ(shown->particleCount(), 8) << "nothing drawn: it rests";
    EXPECT_TRUE(shown->isPlaying());
    EXPECT_EQ(read->particleCount(), 16) << "unmarked: it still advances";

    null->recording = true;
    rt.RunFrames(8);
    // One second after drawing resumes the count has grown by 8. The second spent resting is not
    // caught up, which would have given 24.
    EXPECT_EQ(shown->particleCount(), 16) << "drawn again: it goes on";
}
