// The menu scene's camera: stacked over the main camera of the rig as an overlay, drawing with
// scene fog off and leaving the scene's fog as it found it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/cameras/CameraRig.h"
#include "content/menus/MenuScene.h"
#include "core/events/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "hub/assets/Events/Track.h"
#include "presentation/cameras/CameraManager.h"
#include "presentation/cameras/MenuCameraController.h"
#include "race/RaceLayers.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"

namespace {

using namespace Pellucor::Quarnvane;

// Builds the camera rig, then the menu scene, and checks how the two cameras stack and what fog
// each one draws with. Handlers on the render system's begin and end events log each camera's name
// and the fog at that moment. One frame is stepped for each mix of scene fog and the controller's
// switch, and the logs are compared with the expected order and values. The null backend's record
// of the last frame then confirms the overlay and its base.
TEST(MenuSceneCameraTest, TheMenuCameraDrawsOverTheMainCameraWithTheScenesFogOff) {
    TestSupport::TestWorld world;
    Game::RaceLayers::SetUp();
    Content::CameraRigDescription rig;
    std::string error;
    ASSERT_TRUE(Content::LoadCameraRig(TestSupport::DataDir() + "/cameras/CameraRig.json", rig, error))
        << error;
    // The rig comes before the menu scene, whose camera is expected in the main camera's stack as
    // soon as it is built, with no frame in between.
    CameraManager* manager = Content::BuildCameraRig(*Engine::GameObject::Create("Managers"), rig);
    world.runtime->StepFrame();
    DVAssets::GarageLoadedChannel()->RaiseEvent();  // the main camera draws from here on

    const Content::Menus::MenuScene menus = Content::Menus::BuildMenuScene();
    ASSERT_NE(menus.menuCamera, nullptr);
    Engine::Camera* main = manager->engineCamera();
    // Has to stop the test on failure, because front() on an empty stack is undefined.
    ASSERT_EQ(main->cameraStack.size(), 1u);
    EXPECT_EQ(main->cameraStack.front().get(), menus.menuCamera);
    EXPECT_EQ(menus.menuCamera->renderType, Engine::CameraRenderType::Overlay);

    // Fog as each camera starts and ends drawing (seen after the controller's own handlers).
    Engine::RenderSystem& render = Engine::RenderSystem::Get();
    // The order of the pairs is the order in which the cameras drew, so comparing whole vectors
    // checks both order and fog.
    std::vector<std::pair<std::string, bool>> begins, ends;
    const auto begin = render.beginCameraRendering.Add([&](Engine::Camera& c) {
        begins.emplace_back(c.gameObject()->name, Engine::RenderSettings::Get().fog);
    });
    const auto end = render.endCameraRendering.Add([&](Engine::Camera& c) {
        ends.emplace_back(c.gameObject()->name, Engine::RenderSettings::Get().fog);
    });
    const std::string mainName = main->gameObject()->name, menuName = menus.menuCamera->gameObject()->name;
    auto* controller = menus.menuCamera->GetComponent<MenuCameraController>();
    struct Case {
        bool sceneFog, disableFog, menuFog;
    };
    // With scene fog on and the switch on, the menu camera begins with fog off and ends with it on
    // again. With the switch off it keeps the scene's fog. The third case starts without fog, so a
    // controller that always turned fog on at the end would fail.
    for (const Case& c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "scene fog " << c.sceneFog << ", disable " << c.disableFog);
        Engine::RenderSettings::Get().fog = c.sceneFog;
        controller->disableFog = c.disableFog;
        // Each case is compared with its own frame only.
        begins.clear();
        ends.clear();
        world.runtime->StepFrame();
        const std::vector<std::pair<std::string, bool>> wantBegins{{mainName, c.sceneFog},
                                                                   {menuName, c.menuFog}};
        EXPECT_EQ(begins, wantBegins);
        // The menu camera's end already shows the scene's value, as the controller has put it back
        // before this handler runs.
        const std::vector<std::pair<std::string, bool>> wantEnds{{mainName, c.sceneFog},
                                                                 {menuName, c.sceneFog}};
        EXPECT_EQ(ends, wantEnds);
        EXPECT_EQ(Engine::RenderSettings::Get().fog, c.sceneFog);
    }
    // This is the frame of the third case, the last one stepped.
    const Engine::RenderFrameLog& frame = render.nullBackend()->lastFrame();
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_TRUE(frame.cameras[1].overlay);
    EXPECT_EQ(frame.cameras[1].base, mainName);
    EXPECT_TRUE(frame.RenderersDrawn(menuName).empty());  // the canvases are drawn over all cameras
    // The handlers hold references to this test's local vectors, so they must be gone before those
    // are destroyed.
    render.beginCameraRendering.Remove(begin);
    render.endCameraRendering.Remove(end);
}

}  // namespace
