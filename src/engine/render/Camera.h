#pragma once
// A camera: projection, what it draws (culling mask), how it clears, where it draws (screen or a
// texture, a viewport rectangle) and its place in the render order (depth; overlay cameras draw in
// a base camera's stack). Camera space is the camera's transform without scale: x right, y up,
// looking along +z. Screen points are in pixels from the bottom-left; viewport points are 0..1;
// the z of both is the distance in front of the camera.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class CameraRenderType { Base = 0, Overlay = 1 };

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees; used clamped to 0.00001..179
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    LayerMask cullingMask = LayerMask::All();
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    float depth = 0.0f;  // base cameras render from low to high depth
    RenderTexturePtr targetTexture;
    CameraRenderType renderType = CameraRenderType::Base;
    // Overlay cameras drawn after this base camera, into its target, in this order.
    std::vector<Ref<Camera>> cameraStack;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport, as fractions of the target

    // Width over height: the pixel rectangle's unless SetAspect was used.
    float aspect() const;
    void SetAspect(float value) { customAspect_ = value > 0.0f ? value : 0.0f; }
    void ResetAspect() { customAspect_ = 0.0f; }

    // The viewport in pixels of the target (the render system's screen size, or targetTexture).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    Matrix4x4 projectionMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& m);
    void ResetWorldToCameraMatrix() { customView_ = false; }
    void SetProjectionMatrix(const Matrix4x4& m);
    void ResetProjectionMatrix() { customProjection_ = false; }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point, in world space.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // Renders this camera at once (also when it is disabled), e.g. into its target texture.
    void Render();

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
    // The camera being rendered, or null outside rendering.
    static Camera* current();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera space point for a viewport point at distance z.
    Vector3 ViewportToCamera(Vector3 viewport) const;

    float customAspect_ = 0.0f;
    bool customView_ = false;
    bool customProjection_ = false;
    Matrix4x4 view_ = Matrix4x4::identity();
    Matrix4x4 projection_ = Matrix4x4::identity();
};

}  // namespace Engine
