/*
 * Checks how a camera turns world points into screen and viewport points and back, how its pixel
 * rectangle follows the render target, and which camera counts as the main one. The expected
 * pixels rest on a default screen of 540 by 960. Camera settings are changed and read back without
 * running a frame between, so they have to take effect at once.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

using namespace Engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

Camera* MakeCamera(const std::string& name, Vector3 pos, Vector3 euler) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<Camera>();
}

class CameraTest : public ::testing::Test {
protected:
    Runtime rt;
};

TEST_F(CameraTest, ProjectsKnownPoints) {
    Camera* cam = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
    // Straight ahead lands in the middle of the screen, at its distance.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {270, 480, 10});
    // The top edge of a 60-degree view at distance 1 is tan(30) up.
    ExpectNear(cam->WorldToViewportPoint({0, std::tan(30.0f * Mathf::Deg2Rad), 1}), {0.5f, 1.0f, 1.0f});
    // +x is to the right.
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 270.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 960.0f);
}

TEST_F(CameraTest, WorldScreenRoundTrip) {
    struct Case {
        bool ortho;
        Vector3 pos, euler;
        Rect viewport;
    };
    const Case cases[] = {
        {false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
        {false, {10, 5, -20}, {20, 45, 0}, {0, 0, 1, 1}},
        {false, {-3, 8, 2}, {60, -120, 10}, {0.5f, 0.25f, 0.5f, 0.5f}},
        {true, {0, 100, 0}, {90, 0, 0}, {0, 0, 1, 1}},
        {true, {4, 2, -6}, {10, 30, 0}, {0.1f, 0, 0.8f, 1}},
    };
    // With a 540 by 960 screen, x = 640 and x = 1279 lie outside the picture, and (100, 600) lies
    // outside the third case's viewport. The conversions must therefore extend past the edges
    // without clamping. The z is the distance from the camera.
    const Vector3 screenPoints[] = {{0, 0, 1}, {640, 360, 10}, {1279, 719, 250}, {100, 600, 0.5f}};
    for (const Case& c : cases) {
        Camera* cam = MakeCamera("cam", c.pos, c.euler);
        cam->orthographic = c.ortho;
        cam->orthographicSize = 30;
        cam->rect = c.viewport;
        for (Vector3 s : screenPoints) {
            Vector3 world = cam->ScreenToWorldPoint(s);
            ExpectNear(cam->WorldToScreenPoint(world), s, 2e-2f);
            // The ray through the screen point passes through that world point.
            Ray ray = cam->ScreenPointToRay(s);
            Vector3 toPoint = world - ray.origin;
            // A world point almost at the ray's origin has no usable direction, so the comparison
            // is skipped there.
            if (toPoint.magnitude() > 1e-3f) ExpectNear(toPoint.normalized(), ray.direction, 1e-3f);
        }
        Destroy(cam->gameObject());
        rt.StepFrame();
    }
}

TEST_F(CameraTest, ViewportFollowsTargetTextureAndScreen) {
    Camera* cam = MakeCamera("cam", {}, {});
    cam->rect = Rect(0.5f, 0.0f, 0.5f, 0.5f);
    EXPECT_EQ(cam->pixelRect(), Rect(270, 0, 270, 480));
    RenderSystem::Get().SetScreenSize(800, 600);
    EXPECT_EQ(cam->pixelWidth(), 400);
    cam->targetTexture = std::make_shared<RenderTexture>(512, 256);
    // A target texture takes the place of the screen size: half of 512 by 256 gives 256 by 128,
    // starting at x = 256. The aspect is that of this rectangle, 256 / 128 = 2.
    EXPECT_EQ(cam->pixelRect(), Rect(256, 0, 256, 128));
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST_F(CameraTest, MainIsFirstEnabledCameraTaggedMainCamera) {
    Camera* a = MakeCamera("a", {}, {});
    Camera* b = MakeCamera("b", {}, {});
    Camera* c = MakeCamera("c", {}, {});
    EXPECT_EQ(Camera::main(), nullptr);
    b->gameObject()->tag = "MainCamera";
    c->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), c);
    // The disabled camera drops out of the list, and the rest keep their creation order. The
    // untagged one is listed but never becomes main, so the last check finds none once the other
    // tagged camera's object is inactive.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a, c}));
    c->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
