// The one-shot pools: growth only when every source is busy, reuse in creation order, delays, and
// the 3-D pool's placement.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/TestWorld.h"
#include "ui/framework/sound/AudioSourcePool.h"

namespace Pellucor::Quarnvane {
namespace {

TestSupport::WorldOptions Bare() {
    return {.tag = "qv-pool", .data = TestSupport::WorldOptions::Data::Empty, .hub = false};
}

TEST(AudioSourcePool, GrowsOnlyWhenAllAreBusyAndReusesTheFirstIdleSource) {
    TestSupport::TestWorld world(Bare());
    auto clip = std::make_shared<Engine::AudioClip>("blip", 0.2f);
    AudioSourcePool pool;
    pool.Init(Engine::GameObject::Create("AudioSourceContainer"), 3);
    ASSERT_EQ(pool.pool().size(), 3u);
    for (int i = 0; i < 4; ++i) pool.Play(clip, 0.5f, 1.2f, 0.0f);
    ASSERT_EQ(pool.pool().size(), 4u);
    EXPECT_FLOAT_EQ(pool.pool()[3]->volume(), 0.5f);
    EXPECT_FLOAT_EQ(pool.pool()[3]->pitch(), 1.2f);

    for (int i = 0; i < 30; ++i) world.runtime->StepFrame();  // every one-shot has ended
    EXPECT_EQ(pool.Play(clip, 1.0f, 1.0f, 0.0f), pool.pool()[0]);
    EXPECT_EQ(pool.Play(clip, 1.0f, 1.0f, 0.0f), pool.pool()[1]);
    EXPECT_EQ(pool.pool().size(), 4u);

    // A positive delay holds the start back; zero or less plays at once.
    world.runtime->StepFrame();
    Engine::AudioSource* later = pool.Play(clip, 1.0f, 1.0f, 0.1f);
    Engine::AudioSource* now = pool.Play(clip, 1.0f, 1.0f, -1.0f);
    world.runtime->StepFrame();  // a voice begins to advance in the frame after its start
    world.runtime->StepFrame();
    EXPECT_FLOAT_EQ(later->time(), 0.0f);
    EXPECT_GT(now->time(), 0.0f);
    for (int i = 0; i < 8; ++i) world.runtime->StepFrame();
    EXPECT_GT(later->time(), 0.0f);
}

TEST(AudioSourcePool3D, EachSourceHasItsOwnObjectAndKeepsItsLastPlace) {
    TestSupport::TestWorld world(Bare());
    auto clip = std::make_shared<Engine::AudioClip>("bang", 0.1f);
    Engine::GameObject* car = Engine::GameObject::Create("Car");
    AudioSourcePool3D pool;
    pool.Init(car, 4);
    ASSERT_EQ(pool.pool().size(), 4u);
    EXPECT_EQ(pool.pool()[0]->gameObject()->name, "soundObject");
    EXPECT_EQ(pool.pool()[0]->transform()->parent(), car->transform());

    Engine::AudioSource* s = pool.Play(clip, {3, 0, 4}, 850.0f, 0.7f, 0.9f, 0.0f);
    EXPECT_FLOAT_EQ(s->spatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(s->maxDistance(), 850.0f);
    for (int i = 0; i < 20; ++i) world.runtime->StepFrame();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->transform()->position(), (Engine::Vector3{3, 0, 4}));
    EXPECT_EQ(pool.Play(clip, {0, 0, 0}, 10.0f, 1.0f, 1.0f, 0.0f), s) << "reused first";
}

}  // namespace
}  // namespace Pellucor::Quarnvane
