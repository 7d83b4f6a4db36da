// The podium of a real track in a real race: the finished player's car is put on its
// place by the track's own podium and stands there on its four wheels on the drawn stage, and the
// decoration shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshFilter.h"
#include "hub/assets/Events/UI/Debug.h"
#include "race/car/CarController.h"
#include "race/flow/Podium.h"
#include "race/flow/RaceFlowWorld.h"

namespace {

using namespace Pellucor::Quarnvane;
using Engine::Vector3;

Engine::GameObject* Root(Engine::SceneManager& scenes, const std::string& name) {
    for (int i = 0; i < scenes.sceneCount(); ++i)
        for (Engine::GameObject* g : scenes.GetSceneAt(i)->GetRootGameObjects())
            if (g->name == name) return g;
    return nullptr;
}

class PodiumOnTrackTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PodiumOnTrackTest, TheFinishedCarStandsOnItsPlaceOnItsWheels) {
    FlowTests::RaceFlowWorld world;
    ASSERT_TRUE(world.LoadRealTrack(GetParam(), GameMode::Racing, 1));
    ASSERT_TRUE(
        world.RunUntil(30.0, [&] { return world.raceManager->raceState == RaceManager::RaceState::Racing; }));
    world.Seconds(2.0);
    Game::CarController* car = nullptr;
    for (Game::CarController* c : world.Cars())
        if (c->profile.isLocalPlayer) car = c;
    ASSERT_NE(car, nullptr);

    DVAssets::FinishRaceNowChannel()->RaiseEvent();
    world.Seconds(1.0);  // dropped onto its place and settled
    Engine::GameObject* podium = Root(world.runtime->scenes(), "Podium");
    ASSERT_NE(podium, nullptr);
    const Podium* component = podium->GetComponent<Podium>();
    ASSERT_FALSE(component->carPositions.empty());
    EXPECT_TRUE(component->visualObjects->activeSelf());
    // On the place of its finishing position (the race is ended in its running order).
    float nearest = 1e9f;
    for (const auto& spot : component->carPositions)
        nearest = std::min(nearest, Vector3::Distance(car->transform()->position(), spot->position()));
    EXPECT_LT(nearest, 1.5f);

    // Resting on all four wheels on the stage's own box, which is drawn from its top down to the
    // ground.
    Engine::Transform* platform = podium->transform()->Find("Platform");
    ASSERT_NE(platform, nullptr);
    for (Engine::WheelCollider* wheel : car->wheels) {
        Engine::WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit)) << wheel->gameObject()->name;
        EXPECT_EQ(hit.collider->transform(), platform) << wheel->gameObject()->name;
        EXPECT_NEAR(hit.point.y, podium->transform()->position().y, 0.05f) << wheel->gameObject()->name;
    }
    Engine::Transform* stage = platform->Find("Stage");
    ASSERT_NE(stage, nullptr);
    Vector3 lo, hi;
    stage->gameObject()->GetComponent<Engine::MeshFilter>()->sharedMesh->GetBounds(lo, hi);
    EXPECT_NEAR(hi.y, 0.0f, 1e-4f);
    EXPECT_GE(-lo.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Shipped, PodiumOnTrackTest,
                         ::testing::Values("Zone1_NewZealand_01", "Zone5_Australia_02", "Zone8_USA_01"),
                         [](const auto& info) { return info.param; });

}  // namespace
