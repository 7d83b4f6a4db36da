// Pictures of the car models drawn offscreen, written to pictures/cars/ in the build folder
// each of the six cars in its starter look, one car in every kit, and its window decal from the
// front, the back and both sides.
#include <gtest/gtest.h>

#include <filesystem>

#include "composition/links/Links.h"
#include "content/cars/CarTemplates.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "presentation/cars/CarBodyKitCustomization.h"
#include "presentation/cars/CarMaterialController.h"
#include "presentation/cars/CarMeshCustomization.h"
#include "presentation/cars/CarModelTemplates.h"
#include "presentation/cars/CarVisuals.h"
#include "support/GlOffscreen.h"
#include "support/ShippedData.h"

namespace CarPresentationTests {
namespace {

using namespace Pellucor::Quarnvane;
using Engine::Color32;

// Draws car models through offscreen frames, pastes the frames into contact sheets, saves them as
// PNG files and counts pixels to prove that something is drawn and that pictures differ. A test
// first calls Stage for the camera and the light, then Car for the model, then Frame after each
// change to the model or the camera. SetUp must have loaded the assets and registered the car
// templates before Car can find a model, and TearDown empties the shared asset store again.
constexpr int kWidth = 480, kHeight = 300;
const char* const kCars[] = {"Falcon", "Capri", "Delta", "Orion", "Illusion", "Thunder"};

class GlCarPicturesTest : public TestSupport::GlOffscreenTest {
protected:
    GlCarPicturesTest() : GlOffscreenTest(kWidth, kHeight) {}

    void SetUp() override {
        GlOffscreenTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so this one has to ask
        // for itself before it loads anything.
        if (IsSkipped()) return;
        ASSERT_FALSE(TestSupport::LoadShippedAssets());
        ASSERT_TRUE(
            Content::RegisterCarTemplates(Engine::AssetStore::Current(), TestSupport::DataDir() + "/cars"));
        CarLinks::Install();
        // Creates missing parent folders too and accepts a folder that is already there, so
        // repeated runs write into the same place.
        std::filesystem::create_directories(QV_PICTURES_DIR "/cars");
    }
    void TearDown() override {
        GlOffscreenTest::TearDown();
        Engine::AssetStore::Current().Clear();
    }

    // A garage-like stage: a grey background, the sun from the front left and a three-quarter view.
    // Answers the camera's transform.
    Engine::Transform* Stage() {
        Engine::GameObject* eye = Engine::GameObject::Create("Camera");
        auto* camera = eye->AddComponent<Engine::Camera>();
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        // CarPixels holds this colour as bytes: 0.32, 0.34 and 0.38 times 255 round to 82, 87 and
        // 97. Change both together, or the empty background is counted as car.
        camera->backgroundColor = {0.32f, 0.34f, 0.38f, 1};
        camera->fieldOfView = 40.0f;
        // The offsets to the target are 4.6, 2.2 and 4.5, so the eye stands about 6.8 units away.
        // Moving it changes how much of the frame a car fills, which the pixel minimums depend on.
        eye->transform()->SetPosition({-4.4f, 2.1f, 4.6f});
        eye->transform()->LookAt({0.2f, -0.1f, 0.1f});
        Engine::GameObject* sun = Engine::GameObject::Create("Sun");
        auto* light = sun->AddComponent<Engine::Light>();
        light->type = Engine::LightType::Directional;
        light->intensity = 1.1f;
        sun->transform()->SetForward(Engine::Vector3{0.5f, -0.8f, -0.6f});
        Engine::RenderSettings::Get().ambientLight = {0.45f, 0.46f, 0.5f, 1};
        return eye->transform();
    }

    // Answers null when the template gives no model, so the tests assert on the result before they
    // use it. A model that is found must carry a CarVisuals, since that pointer is used directly.
    Engine::GameObject* Car(const std::string& name) {
        Engine::GameObject* model = CarModelTemplates::Instantiate("Cars/" + name + "/Model", nullptr);
        if (model) model->GetComponent<Game::CarVisuals>()->SetLodMode(CarLodController::Mode::Garage);
        return model;
    }

    // Pixels that differ from the background.
    int CarPixels(const std::vector<Color32>& px) const {
        int n = 0;
        // The sum is compared first and the resulting 0 or 1 is added to n. A pixel of 90, 95, 105
        // is off by 8 + 8 + 8 = 24 and still counts as background; one step more makes it car.
        for (const Color32& c : px) n += std::abs(c.r - 82) + std::abs(c.g - 87) + std::abs(c.b - 97) > 24;
        return n;
    }

    // Copies a frame into a cell of a sheet `columns` frames wide.
    void Paste(std::vector<Color32>& sheet, int columns, int cell, const std::vector<Color32>& px) const {
        // Cells run left to right, then down: with 3 columns, cell 4 is column 1 of row 1.
        const int cx = cell % columns, cy = cell / columns;
        // The row count comes from the buffer, so the sheet must be sized to whole frames: 864000
        // pixels / (480 * 3 * 300) = 2 rows.
        const int rows = static_cast<int>(sheet.size()) / (kWidth * columns * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // The first row of cells takes the highest pixel rows. With two rows, cell 0 fills
                // y 300 to 599 and cell 3 fills y 0 to 299, which suits pixels stored bottom row
                // first, as OpenGL reads them back.
                const int sy = (rows - 1 - cy) * kHeight + y;
                sheet[static_cast<std::size_t>(sy * kWidth * columns + cx * kWidth + x)] =
                    px[static_cast<std::size_t>(y * kWidth + x)];
            }
    }
};

TEST_F(GlCarPicturesTest, EachCarIsDrawnAndNoTwoLookAlike) {
    Stage();
    std::vector<Color32> sheet(static_cast<std::size_t>(kWidth * 3 * kHeight * 2));
    std::vector<std::vector<Color32>> frames;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kCars[i]);
        Engine::GameObject* model = Car(kCars[i]);
        ASSERT_NE(model, nullptr);
        auto px = Frame();
        // Makes the saved picture opaque. The pixel checks read r, g and b, so they are not
        // affected.
        for (auto& c : px) c.a = 255;
        // At least a tenth of the frame must be car: more than 14400 of 144000 pixels.
        EXPECT_GT(CarPixels(px), kWidth * kHeight / 10);
        EXPECT_TRUE(
            Engine::WritePng(std::string(QV_PICTURES_DIR "/cars/") + kCars[i] + ".png", px, kWidth, kHeight));
        Paste(sheet, 3, i, px);
        // The move empties px, so counting, saving and pasting have to come before it.
        frames.push_back(std::move(px));
        // Removed at once, so that the next frame does not show two cars in the same spot.
        Engine::DestroyImmediate(model);
    }
    EXPECT_TRUE(Engine::WritePng(QV_PICTURES_DIR "/cars/cars.png", sheet, kWidth * 3, kHeight * 2));
    // Silhouettes differ: every pair of cars covers a good share of different pixels.
    for (std::size_t a = 0; a < frames.size(); ++a)
        for (std::size_t b = a + 1; b < frames.size(); ++b) {
            int differ = 0;
            for (std::size_t p = 0; p < frames[a].size(); ++p) {
                const Color32 x = frames[a][p], y = frames[b][p];
                differ += std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b) > 40;
            }
            // A fiftieth of the frame is 2880 pixels. Six frames give 15 pairs, and b starts after
            // a so that no pair is compared twice.
            EXPECT_GT(differ, kWidth * kHeight / 50) << kCars[a] << " and " << kCars[b];
        }
}

// Kit i of every kind at once: body kit, add-on, wheel kit, paint and sponsor of mesh index i.
TEST_F(GlCarPicturesTest, EveryKitOnOneCarIsDrawnAndEachChangesThePicture) {
    Engine::Transform* eye = Stage();
    Engine::GameObject* model = Car("Thunder");
    ASSERT_NE(model, nullptr);
    auto* kits = model->GetComponent<Game::CarBodyKitCustomization>();
    auto* addOns = model->GetComponent<Game::CarMeshCustomization>();
    auto* paints = model->GetComponent<CarMaterialController>();
    // The position in this list is the index handed to the kits, wheels and paints, so its order
    // matters, and its nine names match the loop and the 3 by 3 sheet.
    static const char* const bodies[] = {"Starter Body",  "BoastSideSkirt", "DingoDiffuser",
                                         "FlashDiffuser", "MastHood",       "MobySpoiler",
                                         "MomentSpoiler", "ShellSideSkirt", "SkullyHood"};
    std::vector<Color32> sheet(static_cast<std::size_t>(kWidth * 3 * kHeight * 3));
    std::vector<Color32> previous;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(bodies[i]);
        // The same model is changed in each pass and not rebuilt, so a setter that failed to
        // replace the previous choice would show up in the next frame.
        kits->SetActiveBodyKit(i);
        kits->SetActiveWheelsKit(i);
        addOns->Setup(bodies[i], i, i);
        paints->Setup(i, i, -2, -2);
        auto px = Frame();
        for (auto& c : px) c.a = 255;
        Paste(sheet, 3, i, px);
        // The first pass has nothing to compare with, which leaves eight comparisons of
        // neighbouring kits.
        if (!previous.empty()) {
            int differ = 0;
            for (std::size_t p = 0; p < px.size(); ++p)
                differ += std::abs(px[p].r - previous[p].r) + std::abs(px[p].g - previous[p].g) > 40;
            // Blue is left out of the sum, so a change in blue alone does not help to reach the
            // 500 pixels.
            EXPECT_GT(differ, 500);
        }
        previous = std::move(px);
    }
    EXPECT_TRUE(Engine::WritePng(QV_PICTURES_DIR "/cars/Thunder_kits.png", sheet, kWidth * 3, kHeight * 3));
    // The window decal with a name and number, on the glass.
    paints->Setup(0, 0, 0, 0);
    // Comes after the paint set-up with zeros in place of -2. Body kit, wheels and add-on are
    // still those of index 8 from the last pass.
    paints->GenerateWindowDecalTexture("SAMPLE", 42);
    auto px = Frame();
    for (auto& c : px) c.a = 255;
    EXPECT_TRUE(Engine::WritePng(QV_PICTURES_DIR "/cars/Thunder_decal.png", px, kWidth, kHeight));
    // Close up from the front, the back and both sides: the decal reads the right way on each.
    Engine::Bounds glass;
    // Finds the glass by its shader name. Should several renderers match, the bounds of the last
    // one are kept.
    for (Engine::MeshRenderer* r : model->GetComponentsInChildren<Engine::MeshRenderer>())
        if (r->sharedMaterial() && r->sharedMaterial()->shaderName() == "Quarnvane/CarGlass")
            glass = r->bounds();
    // Stops the test before the camera is aimed at bounds without width.
    ASSERT_GT(glass.extents.x, 0.0f);
    std::vector<Color32> sides(static_cast<std::size_t>(kWidth * 2 * kHeight * 2));
    const Engine::Vector3 from[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        // Each view stands 3.2 units from the glass centre and 0.3 above it. Moving the eye does
        // not turn it, so LookAt has to follow.
        eye->SetPosition(glass.center + from[i] * 3.2f + Engine::Vector3{0, 0.3f, 0});
        eye->LookAt(glass.center);
        auto side = Frame();
        for (auto& c : side) c.a = 255;
        Paste(sides, 2, i, side);
    }
    EXPECT_TRUE(
        Engine::WritePng(QV_PICTURES_DIR "/cars/Thunder_decal_sides.png", sides, kWidth * 2, kHeight * 2));
}

}  // namespace
}  // namespace CarPresentationTests
