#pragma once
// Small scene builders shared by the render tests.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace RenderTest {

inline Engine::MeshPtr UnitCube() {
    auto m = std::make_shared<Engine::Mesh>("Cube");
    m->vertices = {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    return m;
}

// A camera at the origin looking along +z.
inline Engine::Camera* MakeCamera(const std::string& name, float depth = 0.0f) {
    auto* cam = Engine::GameObject::Create(name)->AddComponent<Engine::Camera>();
    cam->depth = depth;
    return cam;
}

// A unit cube `distance` metres in front of the origin, on `layer`.
inline Engine::MeshRenderer* MakeCube(const std::string& name, float distance = 10.0f, int layer = 0,
                                      Engine::MaterialPtr material = nullptr) {
    Engine::GameObject* go = Engine::GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition({0, 0, distance});
    go->AddComponent<Engine::MeshFilter>()->sharedMesh = UnitCube();
    auto* r = go->AddComponent<Engine::MeshRenderer>();
    if (material) r->SetSharedMaterial(std::move(material));
    return r;
}

inline const Engine::RenderFrameLog& LastFrame() {
    return Engine::RenderSystem::Get().nullBackend()->lastFrame();
}

}  // namespace RenderTest
