// The camera manager's switching and the rig cameras' rules that the race does not show at once:
// the loading layers through the swap, the garage angles, the waiting camera's fade under repeated
// opponents-found raises, and a track without intro angles.
#include <gtest/gtest.h>

#include <string>

#include "content/cameras/CameraRig.h"
#include "core/events/StringEventChannel.h"
#include "core/events/VoidEventChannel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "presentation/cameras/CameraManager.h"
#include "presentation/cameras/DrivingCameraShake.h"
#include "presentation/cameras/FollowCam.h"
#include "presentation/cameras/GarageCam.h"
#include "presentation/cameras/MenuCameraController.h"
#include "presentation/cameras/OrbitCam.h"
#include "presentation/cameras/RaceIntroCamera.h"
#include "presentation/cameras/WaitingForOpponentsCamera.h"
#include "race/RaceLayers.h"
#include "race/events/LoadTrackSceneChannel.h"
#include "race/events/RaceStateEventChannel.h"
#include "race/flow/RaceManager.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"
#include "ui/framework/events/MenuCameraLoadedEvent.h"
#include "ui/framework/events/MenuCarSpawnedEventChannel.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace {

using namespace Pellucor::Quarnvane;
using Engine::LayerMask;
using UI::MenuScreen;

// Builds the camera rig from the shipped rig file in a headless world, then drives it as the game
// would: event channels are raised, frames are stepped, and the manager, its cameras and the
// engine camera are read back. The loaded description does double duty, since the rig is built
// from it and the expected angles and durations are taken from it. Track data travels through a
// shared variable, so a setup has to be published before the track-loaded channel is raised.
// Frames matter too: switches and culling masks are checked straight after a raise, while angles,
// fades and cooldowns need steps first.
class CameraManagerTest : public testing::Test {
protected:
    void SetUp() override {
        Game::RaceLayers::SetUp();
        std::string error;
        // A fatal failure here leaves SetUp at once and keeps the test body from running, so no
        // test meets the still null manager.
        ASSERT_TRUE(Content::LoadCameraRig(TestSupport::DataDir() + "/cameras/CameraRig.json", rig, error))
            << error;
        managers = Engine::GameObject::Create("Managers");
        manager = Content::BuildCameraRig(*managers, rig);
        world.runtime->StepFrame();
    }
    // Rounds to the nearest whole frame at 60 a second, so float error cannot drop one: 0.05 s
    // gives 3 frames, 0.1 s gives 6 and 3.1 s gives 186. Less than half a frame steps nothing.
    void Step(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) world.runtime->StepFrame();
    }
    // Makes a new setup the shared current one; a later call replaces it in the variable but
    // leaves the earlier object in the world. The angles are children spaced 10 m apart, so three
    // of them stand at x = 0, 10 and 20. Zero angles leaves the list empty, which is the case
    // where the intro is skipped.
    Game::TrackSetup* Publish(const std::string& name, int introAngles) {
        auto* setup = Engine::GameObject::Create("TrackSetup")->AddComponent<Game::TrackSetup>();
        setup->Name = name;
        setup->introDuration = 4.0f;
        for (int i = 0; i < introAngles; ++i) {
            auto* angle = Engine::GameObject::Create("Angle", setup->transform())->transform();
            angle->SetPosition({static_cast<float>(i) * 10.0f, 20, -30});
            setup->introCameraAngles.push_back(angle);
        }
        DVAssets::TrackSetup()->SetValue(setup);
        return setup;
    }

    // Declared first, so it exists before the other members and is destroyed after them. The raw
    // pointers below refer to objects living in its runtime and are not deleted here.
    TestSupport::TestWorld world;
    Content::CameraRigDescription rig;
    Engine::GameObject* managers = nullptr;
    CameraManager* manager = nullptr;
};

// The engine camera starts disabled and a track load turns it on. No frame is stepped between a
// raise and its check, so the switch has to happen inside the raise itself.
TEST_F(CameraManagerTest, StartsOnTheOrbitCameraWithNothingDrawnAndSwitchesOnLoads) {
    EXPECT_EQ(manager->activeCamera(), manager->orbitCam());
    EXPECT_FALSE(manager->engineCamera()->enabled());
    Publish("Track", 3);
    DVAssets::TrackLoadedChannel()->RaiseEvent();
    EXPECT_EQ(manager->activeCamera(), manager->raceIntroCam());
    EXPECT_TRUE(manager->engineCamera()->enabled());
    DVAssets::GarageLoadedChannel()->RaiseEvent();
    EXPECT_EQ(manager->activeCamera(), manager->garageCam());
    // Null is a valid choice: the manager then reports no active camera instead of keeping the
    // garage one.
    manager->SetActiveCamera(nullptr);
    EXPECT_EQ(manager->activeCamera(), nullptr);
}

// Follows the culling mask from a garage visit into a track load. The full mask is saved before
// anything is raised, so the end of the test can demand exactly the same bits back and not merely
// some of the hidden ones.
TEST_F(CameraManagerTest, LoadingLayersStayHiddenThroughTheSwapsLoadingScreen) {
    Engine::Camera* camera = manager->engineCamera();
    const LayerMask all = camera->cullingMask;
    const LayerMask hidden = manager->layersToHideWhileLoading;
    // With an empty mask each later check for hidden bits would pass whatever the camera did.
    ASSERT_NE(hidden.value, 0u);
    // The garage camera has run a frame with its car, so its angle choice is live.
    auto* car = Engine::GameObject::Create("MenuCar")->transform();
    manager->garageCam()->Target = car;
    DVAssets::GarageLoadedChannel()->RaiseEvent();
    Step(0.1f);
    TrackInfo track;
    // The channel carries a pointer to a local, which stays alive until the test ends.
    DVAssets::LoadTrackSceneChannel()->RaiseEvent(&track);
    EXPECT_EQ(camera->cullingMask.value & hidden.value, 0u);
    // The swap announces Loading, then Nothing; neither brings the layers back.
    for (MenuScreen screen : {MenuScreen::Loading, MenuScreen::Nothing, MenuScreen::Garage}) {
        DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(screen);
        EXPECT_EQ(camera->cullingMask.value & hidden.value, 0u) << static_cast<int>(screen);
    }
    Publish("Track", 3);
    DVAssets::TrackLoadedChannel()->RaiseEvent();
    EXPECT_EQ(camera->cullingMask, all);
    // After the load a screen announcement gives the whole mask again.
    DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(MenuScreen::HUD);
    EXPECT_EQ(camera->cullingMask, all);
}

// Walks one garage camera through several announcements and compares it with the rig's own data,
// so retuned angles in the rig file need no change here.
TEST_F(CameraManagerTest, GarageAnglesByScreenAndSubScene) {
    GarageCam* garage = manager->garageCam();
    auto* car = Engine::GameObject::Create("MenuCar")->transform();
    DVAssets::MenuCarSpawnedEventChannel()->RaiseEvent(car);
    DVAssets::GarageLoadedChannel()->RaiseEvent();
    // Before the first frame with a car an announcement is only stored.
    DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(MenuScreen::Garage);
    Step(0.05f);
    // The match is exact after three frames: the first angle is taken at once, without a blend,
    // and it is the default one even though the Garage screen was announced before.
    EXPECT_EQ(garage->activeAngle(), rig.garage.defaultAngle.values);

    // One announcement and its outcome. An empty subScene means that no sub-scene event is raised,
    // and goal points into the loaded rig, which must stay unchanged while the cases run.
    struct Case {
        MenuScreen screen;
        std::string subScene;
        const GarageCam::CameraAngle* goal;
        bool nothingDrawn;
    };
    // The indexes follow the order of the entries in the rig file; reordering them there makes
    // these goals point at the wrong angles.
    const auto& angles = rig.garage.overrideAngles;  // Garage, Garage/FuelSelection, Store (no car), ...
    const Case cases[] = {
        {MenuScreen::Garage, "", &angles[0], false},
        {MenuScreen::Garage, "FuelSelection", &angles[1], false},
        {MenuScreen::Store, "", &angles[2], true},
        {MenuScreen::Store, "Unknown", &angles[2], false},  // the screen's angle without its no-car flag
        {MenuScreen::Leaderboard, "", &rig.garage.defaultAngle, false},
    };
    // The cases share one camera and each blend starts from the angle the last case left, so their
    // order is part of the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(c.screen);
        // The sub-scene has to follow its screen. Store alone ends with nothing drawn, while Store
        // followed by an unknown name ends with a picture.
        if (!c.subScene.empty()) DVAssets::GarageCameraSubSceneEventChannel()->RaiseEvent(c.subScene);
        // Read before any frame is stepped: drawing stops or resumes with the announcement, not at
        // the end of the blend.
        EXPECT_EQ(manager->engineCamera()->cullingMask.value == 0, c.nothingDrawn);
        // The three extra frames make sure the blend has ended before its values are compared.
        Step(c.goal->transitionDuration + 0.05f);
        EXPECT_NEAR(garage->activeAngle().Radius, c.goal->values.Radius, 1e-4f);
        EXPECT_NEAR(garage->activeAngle().Angle, c.goal->values.Angle, 1e-4f);
        EXPECT_NEAR(manager->engineCamera()->fieldOfView, c.goal->values.FieldOfView, 1e-4f);
    }
}

// Raises the event before each frame and times the end. A fade that began anew with each raise
// would never finish, so the completion time is what proves the rule.
TEST_F(CameraManagerTest, RepeatedOpponentsFoundDoesNotRestartTheFade) {
    Publish("Track", 3);
    Cameras::WaitingForOpponentsCamera* waiting = manager->waitingCam();
    waiting->Target = Engine::GameObject::Create("Car")->transform();
    manager->SetActiveCamera(waiting);
    int first = 0, second = 0;
    waiting->Setup([&first] { ++first; });
    waiting->Setup([&second] { ++second; });  // a second set-up before the end adds its action
    // Raised every frame, as the matchmaking screen does.
    double doneAt = -1;
    // The limit of 480 frames keeps a fade that never ends from hanging the test: doneAt then
    // stays at -1 and the time check fails.
    for (int frame = 0; frame < 60 * 8 && doneAt < 0; ++frame) {
        DVAssets::OpponentsFoundChannel()->RaiseEvent();
        world.runtime->StepFrame();
        // Frames count from zero, so an end in frame 300 reads as 5.0 s. The tolerance of 0.1 s,
        // six frames, absorbs this offset and the rounding of each phase to whole frames.
        if (first > 0) doneAt = frame / 60.0;
    }
    // 3 s of fade, the hold and the pan.
    const double expected = Cameras::WaitingForOpponentsCamera::kOpponentsFoundFade +
                            rig.waiting.delayBetweenFirstAndSecondPan + rig.waiting.panToFollowCamDuration;
    EXPECT_NEAR(doneAt, expected, 0.1);
    // Both actions run, and once each, although the event was raised in every frame up to the end.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(waiting->activeAngle(), rig.waiting.fadeInAngle);
}

// Covers both outcomes of activating the intro camera, which writes the race manager's intro
// length: zero without angles, the setup's duration with them.
TEST_F(CameraManagerTest, ATrackWithoutIntroAnglesSkipsItsIntroWithAWarning) {
    auto* race = managers->AddComponent<RaceManager>();
    // A value that neither outcome produces, so an intro camera that left the field alone would
    // fail both checks.
    race->introDuration = 9.0f;
    Publish("NoIntro", 0);
    // Drops what was logged up to here, so that just the warnings from the load are searched.
    world.log.Clear();
    DVAssets::TrackLoadedChannel()->RaiseEvent();
    EXPECT_TRUE(manager->raceIntroCam()->skipped());
    EXPECT_EQ(race->introDuration, 0.0f);
    world.log.Dispatch();
    bool warned = false;
    // Looks for the setup's name alone, which leaves the rest of the wording free to change.
    for (const std::string& w : world.log.warnings) warned |= w.find("NoIntro") != std::string::npos;
    EXPECT_TRUE(warned);
    // With angles the intro lasts the setup's duration.
    Publish("WithIntro", 2);
    // Going through the orbit camera makes the intro camera active anew, now with the two-angle
    // setup published, without raising the track-loaded channel again.
    manager->SetActiveCamera(manager->orbitCam());
    manager->SetActiveCamera(manager->raceIntroCam());
    EXPECT_FALSE(manager->raceIntroCam()->skipped());
    EXPECT_EQ(race->introDuration, 4.0f);
}

TEST_F(CameraManagerTest, TheMenuCameraIsStackedOverTheMainCameraOnce) {
    // Created inactive so that both components are in place before the object wakes and the
    // controller announces its camera.
    Engine::GameObject* menu = Engine::GameObject::CreateInactive("MenuCamera");
    auto* menuCamera = menu->AddComponent<Engine::Camera>();
    menu->AddComponent<MenuCameraController>();
    menu->SetActive(true);  // announces itself when it wakes
    // A second announcement of the same camera; the stack must still hold one entry.
    DVAssets::MenuCameraLoadedEvent()->RaiseEvent(menuCamera);
    EXPECT_EQ(menuCamera->renderType, Engine::CameraRenderType::Overlay);
    ASSERT_EQ(manager->engineCamera()->cameraStack.size(), 1u);
    EXPECT_EQ(manager->engineCamera()->cameraStack.front().get(), menuCamera);
}

// Counts the shaker's running shakes to tell whether a collision was accepted. The sustained shake
// is always among them, so 1 means no bump and 2 means one.
TEST_F(CameraManagerTest, DrivingShakeBumpsOncePerCooldownWhichRunsOnlyWhileRacing) {
    auto* shake = managers->GetComponentInChildren<Cameras::DrivingCameraShake>(true);
    auto* shaker = managers->GetComponentInChildren<Engine::CameraShaker>(true);
    ASSERT_NE(shake, nullptr);
    ASSERT_NE(shaker, nullptr);
    ASSERT_EQ(shaker->shakes().size(), 1u);  // the silent sustained shake
    ASSERT_NE(shake->sustained(), nullptr);
    EXPECT_EQ(shake->sustained()->magnitudeMultiplier, 0.0f);
    DVAssets::RaceStateChangedChannel()->RaiseEvent(RaceManager::RaceState::Racing);
    struct Case {
        float force;
        float timeScale;
        size_t shakes;  // the sustained one plus running bumps
    };
    // The order matters, as no frame passes between rows. The third row bumps, so the two refusals
    // before it did not start the cooldown, and the fourth row meets the cooldown that the third
    // began.
    const Case cases[] = {
        {8, 1, 1},      // exactly 8 is not hard enough
        {20, 0.5f, 1},  // slowed down: none
        {20, 1, 2},     // a bump
        {30, 1, 2},     // within the cooldown: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        Engine::Time::SetTimeScale(c.timeScale);
        shake->OnCollision(c.force);
        EXPECT_EQ(shaker->shakes().size(), c.shakes);
    }
    // The time scale is global, and the seconds stepped below count on it being 1.
    Engine::Time::SetTimeScale(1.0f);
    Step(1.0f);  // the bump fades in and out within a second and ends
    EXPECT_EQ(shaker->shakes().size(), 1u);
    // Outside the Racing state the cooldown stands still.
    DVAssets::RaceStateChangedChannel()->RaiseEvent(RaceManager::RaceState::RaceEnding);
    // One second of racing has passed since the bump. If these 4 s counted too, 5 s would be
    // behind it and the next collision would bump; instead it is refused. The 3.1 s of racing that
    // follow bring the total to 4.1 s, which is enough.
    Step(4.0f);
    shake->OnCollision(20);
    EXPECT_EQ(shaker->shakes().size(), 1u);
    DVAssets::RaceStateChangedChannel()->RaiseEvent(RaceManager::RaceState::Racing);
    Step(3.1f);
    shake->OnCollision(20);
    EXPECT_EQ(shaker->shakes().size(), 2u);
}

// Headless (nothing drawn, as a quick race with --sound) the listener still sits behind and above
// the target, turned as it is, every frame: the sound's mix depends on it.
TEST_F(CameraManagerTest, WithNothingDrawnTheListenerStillFollowsTheTarget) {
    // Only the picture is switched off; the sound backend is left as it was.
    world.runtime->GetSystem<Engine::RenderSystem>().nullBackend()->recording = false;
    Engine::Transform* car = Engine::GameObject::Create("Car")->transform();
    DVAssets::MenuCarSpawnedEventChannel()->RaiseEvent(car);
    // The yaw doubles as the z position, so the car moves as well as turns. With one frame per
    // pose, a listener that lagged behind or copied just one of the two would fail.
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        car->SetPositionAndRotation({10, 1, yaw}, Engine::Quaternion::Euler(0, yaw, 0));
        world.runtime->StepFrame();
        const Engine::Transform* listener = manager->audioListener->transform();
        // At yaw 0 the car is at (10, 1, 0) and the listener belongs at (10, 5.5, -2.5); at yaw 90
        // the car faces along x and the place is (7.5, 5.5, 90).
        EXPECT_LT(Engine::Vector3::Distance(listener->position(), car->position() - car->forward() * 2.5f +
                                                                      Engine::Vector3::up() * 4.5f),
                  1e-4f)
            << yaw;
        // A dot product near 1 means the same rotation, here to within about 1.6 degrees.
        EXPECT_GT(Engine::Quaternion::Dot(listener->rotation(), car->rotation()), 0.9999f);
    }
}

}  // namespace

namespace {

// Headless without sound nothing reads the follow camera's pose (no picture) or the listener's (no
// mix): both rest. With pictures and a mix they follow the car again.
TEST_F(CameraManagerTest, WithNothingDrawnOrMixedTheFollowCameraAndTheListenerRest) {
    Engine::NullRenderBackend* picture = world.runtime->GetSystem<Engine::RenderSystem>().nullBackend();
    Engine::NullAudioBackend* sound = world.runtime->GetSystem<Engine::AudioSystem>().nullBackend();
    ASSERT_TRUE(picture && sound);
    Engine::Transform* car = Engine::GameObject::Create("Car")->transform();
    DVAssets::MenuCarSpawnedEventChannel()->RaiseEvent(car);
    FollowCam* follow = manager->followCam();
    ASSERT_NE(follow, nullptr);
    follow->SetTarget(car);
    manager->SetActiveCamera(follow);
    // One frame with both backends recording gives the camera and the listener a pose taken from
    // the car, which the frozen part is then measured against.
    world.runtime->StepFrame();

    // Both have to be off: with just the picture off the listener keeps following, as the test
    // before shows.
    picture->recording = sound->recording = false;
    const Engine::Vector3 camera = follow->transform()->position();
    const Engine::Vector3 listener = manager->audioListener->transform()->position();
    car->SetPosition({40, 1, 40});
    Step(1.0f);
    // Compared exactly after 60 frames with the car some 57 m away, so even a little smoothing
    // towards it would show.
    EXPECT_EQ(follow->transform()->position(), camera);
    EXPECT_EQ(manager->audioListener->transform()->position(), listener);

    picture->recording = sound->recording = true;
    // Measured from the rested camera to the car's new place. The follow camera eases in and keeps
    // its distance, so it need only halve this gap, while the listener must be exactly in place.
    const float far = Engine::Vector3::Distance(camera, car->position());
    Step(1.0f);
    EXPECT_LT(Engine::Vector3::Distance(follow->transform()->position(), car->position()), far * 0.5f);
    EXPECT_LT(
        Engine::Vector3::Distance(manager->audioListener->transform()->position(),
                                  car->position() - car->forward() * 2.5f + Engine::Vector3::up() * 4.5f),
        1e-4f);
}

}  // namespace
