// A scripted race drawn offscreen on the virtual clock, through every rig camera in turn: orbit
// (nothing drawn before a track), intro, waiting, follow, podium and garage. Each state leaves a
// screenshot in the build folder (pictures/cameras) and checks the audio listener's pose.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "content/cameras/CameraRig.h"
#include "content/cars/CarTemplates.h"
#include "core/events/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI/Debug.h"
#include "presentation/cameras/CameraManager.h"
#include "presentation/cameras/FollowCam.h"
#include "presentation/cameras/GarageCam.h"
#include "presentation/cameras/OrbitCam.h"
#include "presentation/cameras/RaceIntroCamera.h"
#include "presentation/cameras/WaitingForOpponentsCamera.h"
#include "profile/definitions/CarDefinition.h"
#include "race/car/CarController.h"
#include "race/flow/RaceFlowWorld.h"
#include "support/GlOffscreen.h"
#include "ui/framework/events/MenuCarSpawnedEventChannel.h"

namespace {

using namespace Pellucor::Quarnvane;
using Engine::Vector3;

constexpr int kWidth = 360, kHeight = 640;

// The race world brings its own runtime: only the shared context comes from the fixture.
class GlCameraRaceTest : public TestSupport::GlContextTest {
protected:
    void SetUp() override {
        GlContextTest::SetUp();
        if (IsSkipped()) return;
        world = std::make_unique<FlowTests::RaceFlowWorld>();
        std::string error;
        ASSERT_TRUE(Content::LoadCameraRig(TestSupport::DataDir() + "/cameras/CameraRig.json", rig, error))
            << error;
        manager = Content::BuildCameraRig(*world->managers, rig);
        Engine::RenderSystem& rs = Engine::RenderSystem::Get();
        rs.SetScreenSize(kWidth, kHeight);
        auto backend = std::make_unique<Engine::GlRenderBackend>();
        gl = backend.get();
        rs.SetBackend(std::move(backend));
        std::filesystem::create_directories(kPictures);
    }
    void TearDown() override {
        if (world) Engine::RenderSystem::Get().SetBackend(nullptr);
        world.reset();
    }

    // Draws a frame, writes it as <name>.png and answers how many distinct colours it has.
    size_t Shot(const std::string& name) {
        world->runtime->StepFrame();
        const std::vector<Engine::Color32> px = gl->ReadScreen();
        std::string error;
        EXPECT_TRUE(
            Engine::WritePng(std::string(kPictures) + "/" + name + ".png", px, kWidth, kHeight, &error))
            << error;
        std::set<std::uint32_t> colours;
        for (const Engine::Color32& c : px)
            colours.insert(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 |
                           c.b);
        return colours.size();
    }
    Engine::Transform* Listener() const { return manager->audioListener->transform(); }
    void ExpectListenerBehind(const Engine::Transform* car) const {
        const Vector3 want = car->position() - car->forward() * 2.5f + Vector3::up() * 4.5f;
        EXPECT_LT(Vector3::Distance(Listener()->position(), want), 1e-3f);
        EXPECT_GT(Engine::Quaternion::Dot(Listener()->rotation(), car->rotation()), 0.9999f);
    }
    Game::CarController* LocalCar() const {
        for (Game::CarController* car : world->Cars())
            if (car->profile.isLocalPlayer) return car;
        return nullptr;
    }

    static constexpr const char* kPictures = QV_PICTURES_DIR "/cameras";
    std::unique_ptr<FlowTests::RaceFlowWorld> world;
    Content::CameraRigDescription rig;
    CameraManager* manager = nullptr;
    Engine::GlRenderBackend* gl = nullptr;
};

TEST_F(GlCameraRaceTest, ARaceThroughEveryCamera) {
    // Orbit at start-up: the engine camera is off, so nothing of the world is drawn.
    EXPECT_EQ(manager->activeCamera(), manager->orbitCam());
    EXPECT_FALSE(manager->engineCamera()->enabled());
    EXPECT_EQ(Shot("1_orbit"), 1u);
    EXPECT_EQ(Listener()->position(), Vector3::zero());  // no target yet: the listener stays

    // Intro: the track's first intro angle, drawn.
    ASSERT_TRUE(world->LoadRealTrack("Zone1_NewZealand_01", GameMode::Racing, 1));
    EXPECT_EQ(manager->activeCamera(), manager->raceIntroCam());
    EXPECT_TRUE(manager->engineCamera()->enabled());
    EXPECT_EQ(world->raceManager->introDuration, manager->raceIntroCam()->duration());
    EXPECT_FALSE(manager->raceIntroCam()->skipped());
    EXPECT_GT(Shot("2_intro"), 50u);
    EXPECT_EQ(Listener()->position(), Vector3::zero());

    // Waiting: the cars are on the grid and the local one is the target.
    ASSERT_TRUE(world->RunUntil(10.0, [&] { return manager->activeCamera() == manager->waitingCam(); }));
    Game::CarController* car = LocalCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(manager->currentTarget(), car->transform());
    world->Seconds(0.5);
    EXPECT_GT(Shot("3_waiting"), 50u);
    ExpectListenerBehind(car->transform());

    // The matchmaking screen raises opponents-found every frame; the fade still ends, and the pan
    // hands over to the follow camera.
    bool following = false;
    for (int frame = 0; frame < 60 * 10 && !following; ++frame) {
        DVAssets::OpponentsFoundChannel()->RaiseEvent();
        world->runtime->StepFrame();
        following = manager->activeCamera() == manager->followCam();
    }
    ASSERT_TRUE(following);
    ASSERT_TRUE(world->RunUntil(
        15.0, [&] { return world->raceManager->raceState == RaceManager::RaceState::Racing; }));
    world->Seconds(3.0);
    // Behind and above the car, looking ahead of it.
    const Vector3 toCamera = manager->followCam()->transform()->position() - car->transform()->position();
    EXPECT_LT(Vector3::Dot(toCamera, car->transform()->forward()), 0.0f);
    EXPECT_GT(toCamera.y, 2.0f);
    EXPECT_GT(Shot("4_follow"), 50u);
    // The car reads at a glance on a phone held upright: two metres of its width span a good part
    // of the picture, low in the middle, with the road ahead above it.
    {
        const Engine::Camera* view = manager->engineCamera();
        const Engine::Transform* t = car->transform();
        const Vector3 left = view->WorldToViewportPoint(t->position() - t->right());
        const Vector3 right = view->WorldToViewportPoint(t->position() + t->right());
        const Vector3 middle = view->WorldToViewportPoint(t->position());
        EXPECT_GT(std::fabs(right.x - left.x), 0.25f);
        EXPECT_GT(middle.x, 0.3f);
        EXPECT_LT(middle.x, 0.7f);
        EXPECT_GT(middle.y, 0.1f);
        EXPECT_LT(middle.y, 0.5f);
    }
    ExpectListenerBehind(car->transform());

    // Podium: the local car has finished.
    DVAssets::FinishRaceNowChannel()->RaiseEvent();
    EXPECT_EQ(manager->activeCamera(), manager->podiumCam());
    world->Seconds(1.5);
    const float distance =
        Vector3::Distance(manager->podiumCam()->transform()->position(),
                          car->transform()->position() + manager->podiumCam()->LookAtOffset);
    EXPECT_NEAR(distance,
                std::sqrt(rig.podium.radius * rig.podium.radius + rig.podium.height * rig.podium.height),
                0.5f);
    EXPECT_GT(Shot("5_podium"), 50u);
    ExpectListenerBehind(car->transform());

    // Garage: a car of the same model on the garage's spot, handed over as the menu car (the race's
    // cars go with the track).
    const CarName model = car->carDefinition ? car->carDefinition->name : CarName::Falcon;
    bool garage = false;
    Callback<> onGarage(this, "test.garage", [&garage] { garage = true; });
    DVAssets::GarageLoadedChannel()->OnEventRaised.Add(onGarage);
    DVAssets::LoadGarageChannel()->RaiseEvent();
    ASSERT_TRUE(world->RunUntil(60.0, [&] { return garage; }));
    DVAssets::GarageLoadedChannel()->OnEventRaised.Remove(onGarage);
    EXPECT_EQ(manager->activeCamera(), manager->garageCam());
    Game::CarController* menuCar =
        Content::CreateCar(model, Content::CarTemplateKind::RemotePlayer, nullptr, world->asphalt);
    ASSERT_NE(menuCar, nullptr);
    menuCar->transform()->SetPositionAndRotation({0, 0.6f, 0}, Engine::Quaternion::Euler(0, 200, 0));
    DVAssets::MenuCarSpawnedEventChannel()->RaiseEvent(menuCar->transform());
    world->Seconds(1.0);
    EXPECT_TRUE(manager->garageCam()->hasActiveAngle());
    EXPECT_GT(Shot("6_garage"), 3u);  // flat-shaded walls, floor and car
    ExpectListenerBehind(menuCar->transform());
}

}  // namespace
