// The garage screen's upgrade cards glow while it shows, drawn offscreen by the glow shader: their
// edges light up in the glow's colour, and stop when the glow is stopped. The picture goes to
// pictures/menus/garage_card_glow.png in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "composition/links/Links.h"
#include "content/menus/MenuScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/input/Screen.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "hub/assets/Events/UI.h"
#include "presentation/effects/SceneEffects.h"
#include "support/GlOffscreen.h"
#include "support/TestWorld.h"
#include "ui/framework/GarageDoor.h"
#include "ui/framework/MenuManager.h"
#include "ui/framework/MenuVisibility.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace {

using namespace Pellucor::Quarnvane;
using Engine::Color32;
using UI::MenuScreen;

// Draws the garage screen twice through the GL backend, once with a card's glow running and once
// after it is stopped, and compares the same two pixels in both pictures. The fixture prepares the
// world, the screen size, the backend and the links before it builds the scene. The test then
// raises the garage screen, waits for the open door and keeps the first picture. The sample points
// are worked out once from the card's corners, so the card must not move between the pictures.
constexpr int kWidth = 540, kHeight = 960;

// Searches depth first and returns the first match, a child's own subtree before its next sibling.
// The root's own name is not compared, and null means no descendant matched.
Engine::GameObject* FindUnder(Engine::Transform* root, const std::string& name) {
    for (Engine::Transform* child : root->children()) {
        if (child->gameObject()->name == name) return child->gameObject();
        if (Engine::GameObject* found = FindUnder(child, name)) return found;
    }
    return nullptr;
}

class GlCardGlowTest : public TestSupport::GlContextTest {
protected:
    void SetUp() override {
        GlContextTest::SetUp();
        // A skipped test builds nothing, so `world` stays null, which TearDown checks before it
        // touches the backend.
        if (IsSkipped()) return;
        world = std::make_unique<TestSupport::TestWorld>(TestSupport::WorldOptions{.tag = "qv-gl-card-glow"});
        Engine::Screen::SetResolution(kWidth, kHeight);
        Engine::RenderSystem& rs = Engine::RenderSystem::Get();
        rs.SetScreenSize(kWidth, kHeight);
        auto backend = std::make_unique<Engine::GlRenderBackend>();
        // The render system takes ownership on the next line; this plain pointer is kept for
        // ReadScreen and must not be used once TearDown has replaced the backend.
        gl = backend.get();
        rs.SetBackend(std::move(backend));
        MenuLinks::Install();
        scene = Content::Menus::BuildMenuScene();
        std::filesystem::create_directories(QV_PICTURES_DIR "/menus");
    }
    void TearDown() override {
        UI::MenuManager::hooks = {};
        if (world) Engine::RenderSystem::Get().SetBackend(nullptr);
        world.reset();
    }
    // Cuts the point down to whole pixels and indexes row by row: (3.7, 2.2) gives 2 * 540 + 3 =
    // 1083. `at` throws past the end of the picture, but an x beyond the width would quietly read
    // the next row.
    Color32 Pixel(const std::vector<Color32>& px, float x, float y) const {
        return px.at(static_cast<std::size_t>(static_cast<int>(y) * kWidth + static_cast<int>(x)));
    }

    std::unique_ptr<TestSupport::TestWorld> world;
    Engine::GlRenderBackend* gl = nullptr;
    Content::Menus::MenuScene scene;
};

TEST_F(GlCardGlowTest, TheGaragesCardsGlowAtTheirEdgesWhileItShows) {
    DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(MenuScreen::Garage);
    ASSERT_TRUE(world->runtime->RunUntil(
        [&] { return scene.garageDoor->state() == UI::GarageDoor::State::Open; }, 600));
    world->runtime->RunFrames(30);
    world->runtime->StepFrame();
    std::vector<Color32> glowing = gl->ReadScreen();
    // Makes the saved picture opaque; the checks below read only red and blue.
    for (Color32& c : glowing) c.a = 255;
    EXPECT_TRUE(Engine::WritePng(QV_PICTURES_DIR "/menus/garage_card_glow.png", glowing, kWidth, kHeight));

    Engine::GameObject* card = FindUnder(scene.screens.at(MenuScreen::Garage)->transform(), "Card0");
    ASSERT_NE(card, nullptr);
    auto* glow = card->GetComponent<::UpgradeCardGlowEffectControl>();
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->runGlow);
    const auto corners = card->GetComponent<Engine::RectTransform>()->worldCorners();
    const float x0 = corners[0].x, y0 = corners[0].y, x1 = corners[2].x, y1 = corners[2].y;
    // Keeps the two sample points apart: at a width of 40 the inner one lies 6 pixels in, the edge
    // one 3.
    ASSERT_GT(x1 - x0, 40.0f);
    const float edgeX = x0 + 3.0f, midY = (y0 + y1) * 0.5f;
    const float innerX = x0 + (x1 - x0) * 0.15f, innerY = y0 + (y1 - y0) * 0.45f;

    // Stopped, as the card widgets stop it: the edge is the card's own colour again.
    glow->StopGlowAnimation();
    // The stop shows in the picture only once another frame has been drawn.
    world->runtime->StepFrame();
    const std::vector<Color32> plain = gl->ReadScreen();

    // Red minus blue measures the tint apart from brightness: a grey gives 0, while (200, 150, 50)
    // gives 150.
    auto gold = [](Color32 c) { return static_cast<int>(c.r) - static_cast<int>(c.b); };
    const Color32 lit = Pixel(glowing, edgeX, midY), unlit = Pixel(plain, edgeX, midY);
    EXPECT_GT(gold(lit), gold(unlit) + 60) << "the edge glows in the glow's colour";
    EXPECT_GT(lit.r, unlit.r + 60);
    // Inside the frame the background glow only tints the card a little.
    const Color32 inside = Pixel(glowing, innerX, innerY), insidePlain = Pixel(plain, innerX, innerY);
    // Compares the two gains, so the card's own colour cancels out at each point.
    EXPECT_LT(gold(inside) - gold(insidePlain), gold(lit) - gold(unlit));
}

}  // namespace
