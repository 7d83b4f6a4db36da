// World-space canvases drawn by the OpenGL back end offscreen: their order among themselves and with
// transparent renderers, and masks clipping them in the canvas plane.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "support/GlOffscreen.h"
#include "support/UiRects.h"

namespace {

using namespace Engine;
using TestSupport::Place;
using TestSupport::Solid;

class GlWorldCanvasTest : public TestSupport::GlOffscreenTest {
protected:
    GlWorldCanvasTest() : GlOffscreenTest(200, 100) {}

    // A camera 5 m in front of the origin looking along +z over a blue background.
    Camera* MakeCamera() {
        GameObject* eye = GameObject::Create("Camera");
        eye->transform()->SetPosition({0, 0, -5});
        auto* cam = eye->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 1, 1};
        return cam;
    }
    // A world-space canvas of `size` canvas units, 2 cm each, centred at `at`.
    static RectTransform* WorldCanvas(const std::string& name, Vector3 at, Vector2 size, int layer = 0,
                                      int order = 0) {
        RectTransform* rt = RectTransform::Create(name);
        auto* canvas = rt->gameObject()->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::WorldSpace;
        canvas->sortingLayerID = layer;
        canvas->sortingOrder = order;
        rt->SetSizeDelta(size);
        rt->SetLocalScale({0.02f, 0.02f, 0.02f});
        rt->SetPosition(at);
        return rt;
    }
    static bool Near(Color32 c, int r, int g, int b) {
        return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12;
    }
};

TEST_F(GlWorldCanvasTest, CanvasesSortBySortingLayerThenOrderThenFarthestFirst) {
    // A red canvas at the origin and a green one 2 m behind it, both covering the screen's centre.
    struct Case {
        const char* name;
        int nearLayer, nearOrder, farLayer, farOrder;
        bool nearOnTop;
    };
    const Case cases[] = {
        {"same layer and order: the nearer on top", 0, 0, 0, 0, true},
        {"a higher order on top though farther", 0, 0, 0, 1, false},
        {"a higher sorting layer beats a higher order", 1, 0, 0, 5, true},
        {"the farther on a higher sorting layer", 0, 5, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(200, 100);
        MakeCamera();
        Solid(Place(WorldCanvas("Near", {0, 0, 0}, {100, 100}, c.nearLayer, c.nearOrder), "Red", {0, 0},
                    {100, 100}),
              {1, 0, 0, 1});
        Solid(Place(WorldCanvas("Far", {0, 0, 2}, {100, 100}, c.farLayer, c.farOrder), "Green", {0, 0},
                    {100, 100}),
              {0, 1, 0, 1});
        const Color32 centre = At(Frame(), 100, 50);
        EXPECT_TRUE(c.nearOnTop ? Near(centre, 255, 0, 0) : Near(centre, 0, 255, 0))
            << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
    }
}

TEST_F(GlWorldCanvasTest, TransparentRendererSortsWithCanvasesByOrderBeforeDistance) {
    MakeCamera();
    Solid(Place(WorldCanvas("Canvas", {0, 0, 0}, {100, 100}), "Red", {0, 0}, {100, 100}), {1, 0, 0, 1});
    // A half-transparent white slab 1 m behind the canvas.
    GameObject* glass = GameObject::Create("Glass");
    glass->transform()->SetPosition({0, 0, 1});
    glass->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box({0.6f, 0.6f, 0.05f}));
    auto clear = std::make_shared<Material>("Unlit/Color");
    clear->SetColor({1, 1, 1, 0.5f});
    clear->SetRenderQueue(3000);
    auto* renderer = glass->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(clear);

    EXPECT_TRUE(Near(At(Frame(), 100, 50), 255, 0, 0)) << "farther, the slab is drawn first and covered";
    // A higher order draws it after the canvas: both faces blend half white over the red.
    renderer->sortingOrder = 1;
    const Color32 c = At(Frame(), 100, 50);
    EXPECT_TRUE(Near(c, 255, 191, 191)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

TEST_F(GlWorldCanvasTest, RectMasksClipInTheTurnedCanvasPlaneAndNest) {
    Camera* cam = MakeCamera();
    // A 4 m x 2 m canvas turned 35 degrees about the vertical, so its masks are not screen rectangles.
    RectTransform* canvas = WorldCanvas("Canvas", {0, 0, 0}, {200, 100});
    canvas->SetRotation(Quaternion::Euler(0, 35, 0));
    // Mask A over units [40,160] x [20,80] shows a green backdrop; mask B inside it over
    // [100,190] x [0,100] shows red: red in both, green in A only, nothing outside A.
    RectTransform* a = Place(canvas, "A", {40, 20}, {120, 60});
    a->gameObject()->AddComponent<RectMask2D>();
    Solid(Place(a, "Backdrop", {-40, -20}, {200, 100}), {0, 1, 0, 1});
    RectTransform* b = Place(a, "B", {60, -20}, {90, 100});
    b->gameObject()->AddComponent<RectMask2D>();
    Solid(Place(b, "Content", {-100, 0}, {200, 100}), {1, 0, 0, 1});

    const auto px = Frame();
    // What a screen point shows: cast through the camera into the canvas plane.
    auto classify = [&](float x, float y) {
        const Ray ray = cam->ScreenPointToRay({x, y, 0});
        const Vector3 n = canvas->forward();
        const float t = Vector3::Dot(canvas->position() - ray.origin, n) / Vector3::Dot(ray.direction, n);
        const Vector3 l = canvas->InverseTransformPoint(ray.GetPoint(t));
        const float u = l.x + 100, v = l.y + 50;  // from the canvas's lower-left corner
        const bool inA = u > 40 && u < 160 && v > 20 && v<80, inB = u> 100 && u < 190;
        return inA ? (inB ? 2 : 1) : 0;
    };
    int checked[3] = {0, 0, 0}, wrong = 0;
    ForEach(px, [&](int x, int y, Color32 c) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const int k = classify(fx, fy);
        // Pixels that an edge crosses may be partly covered.
        if (classify(fx + 1, fy) != k || classify(fx, fy + 1) != k || classify(fx + 1, fy + 1) != k) return;
        ++checked[k];
        const bool ok = k == 2 ? Near(c, 255, 0, 0) : k == 1 ? Near(c, 0, 255, 0) : Near(c, 0, 0, 255);
        if (!ok) ++wrong;
    });
    EXPECT_EQ(wrong, 0);
    for (int k : checked) EXPECT_GT(k, 200);
}

}  // namespace
