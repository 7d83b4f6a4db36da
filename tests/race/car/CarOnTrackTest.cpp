// A car on the largest real track scene: it stands on the road at a start position and drives off.
#include "CarWorld.h"
#include "content/tracks/TrackScenes.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "race/loading/TrackSetup.h"

namespace CarTests {

// Goes from registered scene data to a driven car: the scene is loaded, its TrackSetup supplies a
// start pose, and the car is spawned there, checked at rest and then driven. Fatal assertions
// guard each pointer or list before it is used.
TEST_P(CarPhysicsTest, DrivesOffTheStartOfARealTrack) {
    const Content::TrackSceneRegistration registration =
        Content::RegisterTrackScenes(world->runtime->scenes(), DataDir());
    ASSERT_TRUE(registration.errors.empty()) << registration.errors.front();
    Engine::Scene* scene =
        world->runtime->scenes().LoadScene("Zone7_Sweden_02", Engine::LoadSceneMode::Additive);
    ASSERT_NE(scene, nullptr);
    world->runtime->StepFrame(world->step);
    Game::TrackSetup* setup = nullptr;
    // The assignment inside the condition keeps the first match. If no root has the component, the
    // last lookup leaves null for the assertion below.
    for (Engine::GameObject* root : scene->GetRootGameObjects())
        if ((setup = root->GetComponent<Game::TrackSetup>())) break;
    ASSERT_NE(setup, nullptr);
    ASSERT_FALSE(setup->StartPositions.empty());

    const Engine::Transform* start = setup->StartPositions.front();
    // SpawnCar runs one second of steps, so the car drops from half a metre up and settles before
    // the checks.
    Game::CarController* car =
        world->SpawnCar(CarName::Falcon, start->position() + Vector3::up() * 0.5f, start->rotation());
    EXPECT_TRUE(car->isGrounded);
    EXPECT_TRUE(car->isOnTrack) << "the start stands on the road";
    // Taken after settling, so the drop does not count towards the 20 m.
    const Vector3 from = car->transform()->position();
    car->SetCarEnabled();
    world->Steps(2.0f);
    EXPECT_GT(CarWorld::ForwardSpeed(*car), 0.5f * car->runtimeCarPhysicsSettings->TopSpeed.current);
    EXPECT_GT(Vector3::Distance(car->transform()->position(), from), 20.0f);
    EXPECT_FALSE(car->isFlipped);
    EXPECT_NE(car->currentSurfaceType, Game::SurfaceType::InAir);
}

}  // namespace CarTests
