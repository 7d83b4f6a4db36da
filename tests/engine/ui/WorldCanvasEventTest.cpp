// Pointer events on world-space canvases: a ray from the camera that draws them, hit-tested in the
// canvas plane, under screen-space canvases.
#include <gtest/gtest.h>

#include <functional>

#include "UITestSupport.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"

using namespace Engine;

namespace {

class WorldCanvasEventTest : public UITest::UIFixture {
protected:
    // A camera 10 m in front of the origin, looking along +z at the whole 1000 x 500 screen.
    static Camera* MakeCamera(const std::string& name = "Camera") {
        GameObject* eye = GameObject::Create(name);
        eye->transform()->SetPosition({0, 0, -10});
        return eye->AddComponent<Camera>();
    }
    // A 2 m x 1 m world-space canvas (200 x 100 units of 1 cm) on layer 5, turned 40 degrees about the
    // vertical so that its plane is not the screen's.
    static RectTransform* WorldCanvas(const std::string& name, Vector3 at, int order = 0) {
        RectTransform* rt = RectTransform::Create(name);
        rt->gameObject()->SetLayer(5);
        auto* canvas = rt->gameObject()->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::WorldSpace;
        canvas->sortingOrder = order;
        rt->SetSizeDelta({200, 100});
        rt->SetLocalScale({0.01f, 0.01f, 0.01f});
        rt->SetPosition(at);
        rt->SetRotation(Quaternion::Euler(0, 40, 0));
        return rt;
    }
    // A button over the canvas's left half, counting its clicks.
    Button* LeftButton(RectTransform* canvas, int& clicks) {
        auto* button = ImageBox("Button", {-50, 0}, {100, 100}, canvas)->gameObject()->AddComponent<Button>();
        button->onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
    static Vector2 OnScreen(const Camera* cam, Vector3 world) {
        const Vector3 p = cam->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
};

TEST_F(WorldCanvasEventTest, ClickAtAWorldCanvasButtonsScreenPositionPressesIt) {
    Camera* cam = MakeCamera();
    RectTransform* canvas = WorldCanvas("Sign", {0, 0, 0});
    int clicks = 0;
    Button* button = LeftButton(canvas, clicks);
    const Vector3 centre = button->transform()->position();
    const Vector2 at = OnScreen(cam, centre);

    Tap(at);
    EXPECT_EQ(clicks, 1);
    const auto hits = EventSystem::current()->RaycastAll(at);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].eventCamera.get(), cam);
    EXPECT_LT(Vector3::Distance(hits[0].worldPosition, centre), 1e-3f);

    // The canvas's right half and a point on the canvas just left of the button miss it.
    Tap(OnScreen(cam, canvas->TransformPoint({50, 0, 0})));
    Tap(OnScreen(cam, canvas->TransformPoint({-100 - 20, 0, 0})));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WorldCanvasEventTest, SliderOnATurnedCanvasFollowsTheFingerInTheCanvasPlane) {
    Camera* cam = MakeCamera();
    RectTransform* canvas = WorldCanvas("Sign", {0, 0, 0});
    RectTransform* area = ImageBox("Slider", {0, 0}, {200, 100}, canvas)->rectTransform();
    auto* slider = area->gameObject()->AddComponent<Slider>();
    RectTransform* fill = RectTransform::Create("Fill", area);
    fill->SetAnchors({0, 0}, {1, 1});
    slider->fillRect = fill;
    // A quarter of the way along the canvas, then three quarters: the turn foreshortens the screen
    // distances, so only the canvas-plane point gives these values.
    Down(OnScreen(cam, canvas->TransformPoint({-50, 0, 0})));
    Frame();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-3f);
    MoveTo(OnScreen(cam, canvas->TransformPoint({50, 0, 0})));
    Frame();
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
}

TEST_F(WorldCanvasEventTest, WhatKeepsARayFromAWorldCanvasButton) {
    struct Case {
        const char* name;
        std::function<void(Camera&, RectTransform& canvas, Button&)> change;
    };
    const Case cases[] = {
        {"the camera does not draw the canvas's layer",
         [](Camera& cam, RectTransform&, Button&) { cam.cullingMask.value &= ~(1 << 5); }},
        {"the camera draws into a texture",
         [](Camera& cam, RectTransform&, Button&) {
             cam.targetTexture = std::make_shared<RenderTexture>(64, 64);
         }},
        {"the camera's viewport is elsewhere",
         [](Camera& cam, RectTransform&, Button&) { cam.rect = Rect(0.9f, 0.9f, 0.1f, 0.1f); }},
        {"the camera is behind the canvas",
         [](Camera& cam, RectTransform&, Button&) {
             cam.transform()->SetPosition({0, 0, 10});
         }},
        {"not a raycast target",
         [](Camera&, RectTransform&, Button& b) { b.GetComponent<Image>()->raycastTarget = false; }},
        {"a canvas group that does not block raycasts",
         [](Camera&, RectTransform& canvas, Button&) {
             canvas.gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         }},
        {"a mask over the canvas's right half clips it",
         [](Camera&, RectTransform& canvas, Button& b) {
             RectTransform* mask = RectTransform::Create("Mask", &canvas);
             mask->SetSizeDelta({100, 100});
             mask->SetAnchoredPosition({50, 0});
             mask->gameObject()->AddComponent<RectMask2D>();
             b.transform()->SetParent(mask, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* cam = MakeCamera();
        RectTransform* canvas = WorldCanvas("Sign", {0, 0, 0});
        int clicks = 0;
        Button* button = LeftButton(canvas, clicks);
        const Vector2 at = OnScreen(cam, button->transform()->position());
        ASSERT_EQ(EventSystem::current()->RaycastAll(at).size(), 1u) << "hit before the change";
        c.change(*cam, *canvas, *button);
        Tap(at);
        EXPECT_EQ(clicks, 0);
        DestroyImmediate(canvas->gameObject());
        DestroyImmediate(cam->gameObject());
    }
}

TEST_F(WorldCanvasEventTest, ScreenSpaceButtonOverAWorldCanvasButtonWins) {
    Camera* cam = MakeCamera();
    int worldClicks = 0, screenClicks = 0;
    Button* world = LeftButton(WorldCanvas("Sign", {0, 0, 0}), worldClicks);
    const Vector2 at = OnScreen(cam, world->transform()->position());
    // A screen-space button centred on the same point (the fixture's canvas is centred on the screen).
    Image* cover = ImageBox("Cover", {at.x - 500, at.y - 250}, {60, 60});
    cover->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++screenClicks; });

    Tap(at);
    EXPECT_EQ(screenClicks, 1);
    EXPECT_EQ(worldClicks, 0);
    cover->raycastTarget = false;
    Tap(at);
    EXPECT_EQ(screenClicks, 1);
    EXPECT_EQ(worldClicks, 1);
}

TEST_F(WorldCanvasEventTest, TopWorldHitIsTheOneDrawnLast) {
    // Two canvases one behind the other, both under the screen's centre.
    Camera* cam = MakeCamera();
    RectTransform* nearCanvas = WorldCanvas("Near", {0, 0, 0});
    RectTransform* farCanvas = WorldCanvas("Far", {0, 0, 3});
    Image* nearImage = ImageBox("NearPanel", {0, 0}, {200, 100}, nearCanvas);
    Image* farImage = ImageBox("FarPanel", {0, 0}, {200, 100}, farCanvas);
    auto top = [&] { return EventSystem::current()->RaycastAll({500, 250}).at(0).gameObject.get(); };
    EXPECT_EQ(top(), nearImage->gameObject()) << "equal sorting: the nearer";
    farCanvas->GetComponent<Canvas>()->sortingOrder = 1;
    EXPECT_EQ(top(), farImage->gameObject()) << "a higher order, though farther";

    // An overlay camera drawing only the near canvas's layer draws it after the base camera's.
    farCanvas->gameObject()->SetLayer(6);
    Camera* overlay = MakeCamera("Overlay");
    overlay->renderType = CameraRenderType::Overlay;
    overlay->cullingMask = LayerMask(1u << 5);
    cam->cameraStack.emplace_back(overlay);
    const auto hits = EventSystem::current()->RaycastAll({500, 250});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.get(), nearImage->gameObject());
    EXPECT_EQ(hits[0].eventCamera.get(), overlay);
}

}  // namespace
