/*
 * Turns a camera's fields and transform into matrices, pixel rectangles and rays, and keeps the
 * camera registered with the RenderSystem while it is enabled. A world point goes through the view
 * matrix to camera space, through the projection to the 0..1 viewport and through pixelRect to
 * pixels; the inverse methods walk the same chain back. Nothing derived is cached, so a changed
 * field, transform or target size shows in the next call. A view or projection matrix set by hand
 * replaces the derived one until it is reset.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

float Camera::aspect() const {
    // Zero means no custom aspect; SetAspect stores 0 for values that are not positive.
    if (customAspect_ > 0.0f) return customAspect_;
    Rect r = pixelRect();
    // An empty viewport gives 1 instead of a division by zero. A full rect on the fallback 540 by
    // 960 target gives 0.5625.
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Rect Camera::pixelRect() const {
    const RenderSystem* rs = RenderSystem::Find();
    float tw = static_cast<float>(targetTexture ? targetTexture->width() : (rs ? rs->screenWidth() : 540));
    float th = static_cast<float>(targetTexture ? targetTexture->height() : (rs ? rs->screenHeight() : 960));
    // The edges are clamped, not the size: a rect from 0.5 to 1.5 becomes 0.5..1 and covers half
    // the target.
    float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
    float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    return {x0 * tw, y0 * th, (x1 - x0) * tw, (y1 - y0) * th};
}

int Camera::pixelWidth() const {
    return Mathf::RoundToInt(pixelRect().width);
}
int Camera::pixelHeight() const {
    return Mathf::RoundToInt(pixelRect().height);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (customView_) return view_;
    const Transform* t = transform();
    if (!t) return Matrix4x4::identity();
    // The translation is applied first, then the inverse rotation. Scale is left out, so depth
    // along z stays in world units.
    return Matrix4x4::Rotate(Quaternion::Inverse(t->rotation().normalized())) *
           Matrix4x4::Translate(-t->position());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (customProjection_) return projection_;
    // Near is kept positive and far is pushed beyond it, as a zero or reversed depth range has no
    // usable projection.
    float n = std::max(nearClipPlane, 1e-5f);
    float f = std::max(farClipPlane, n + 1e-3f);
    float a = aspect();
    if (orthographic) {
        float h = std::max(std::fabs(orthographicSize), 1e-5f);
        return Matrix4x4::Ortho(-h * a, h * a, -h, h, n, f);
    }
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 1e-5f, 179.0f), a, n, f);
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4& m) {
    view_ = m;
    customView_ = true;
}

void Camera::SetProjectionMatrix(const Matrix4x4& m) {
    projection_ = m;
    customProjection_ = true;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(v, 1.0f);
    float w = clip.w;
    // A point in the camera's own plane has w near 0; the tiny substitute keeps the sign and
    // avoids dividing by zero.
    if (std::fabs(w) < 1e-12f) w = w < 0.0f ? -1e-12f : 1e-12f;
    // z is the camera space depth, not clip depth, which is what ViewportToCamera expects on the
    // way back.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    // A viewport without width or height maps that axis to 0.
    return {r.width != 0.0f ? (s.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (s.y - r.y) / r.height : 0.0f,
            s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToCamera(Vector3 vp) const {
    // The points of the near and far planes under this viewport position, then the one at depth z
    // on the line through them. This holds for perspective, orthographic and custom projections.
    Matrix4x4 inv = projectionMatrix().inverse();
    // Viewport 0..1 becomes clip -1..1, so 0.25 turns into -0.5.
    float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f;
    Vector3 a = inv.MultiplyPoint({nx, ny, -1.0f});
    Vector3 b = inv.MultiplyPoint({nx, ny, 1.0f});
    float dz = b.z - a.z;
    if (std::fabs(dz) < 1e-12f) return a;
    // Unclamped, so a depth before the near plane or beyond the far plane still gives a point on
    // the line.
    return Vector3::LerpUnclamped(a, b, (vp.z - a.z) / dz);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    return cameraToWorldMatrix().MultiplyPoint3x4(ViewportToCamera(vp));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(Vector3 vp) const {
    // These are projectionMatrix's own limits, so with the derived projection the two points lie
    // on its near and far planes. The z passed in is ignored.
    float n = std::max(nearClipPlane, 1e-5f);
    Vector3 a = ViewportToWorldPoint({vp.x, vp.y, n});
    Vector3 b = ViewportToWorldPoint({vp.x, vp.y, std::max(farClipPlane, n + 1e-3f)});
    return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

void Camera::Render() {
    RenderSystem::Get().RenderCameraNow(*this);
}

Camera* Camera::main() {
    RenderSystem* rs = RenderSystem::Find();
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras())
        if (c->CompareTag("MainCamera") && c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    RenderSystem* rs = RenderSystem::Find();
    if (!rs) return {};
    std::vector<Camera*> out;
    for (Camera* c : rs->cameras())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

Camera* Camera::current() {
    RenderSystem* rs = RenderSystem::Find();
    return rs ? rs->currentCamera() : nullptr;
}

void Camera::OnEnable() {
    RenderSystem::Get().Register(this);
}

void Camera::OnDisable() {
    // Find is used so that disabling a camera does nothing when there is no render system.
    if (RenderSystem* rs = RenderSystem::Find()) rs->Unregister(this);
}

}  // namespace Engine
