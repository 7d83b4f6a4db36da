/*
 * Builds a car's look from its template sizes, two boxes and four cylinders under the root, and
 * then moves the cylinders with the wheel colliders. Build creates the parts, adds the component
 * to the root and stores each collider and its model under the same index. From then on LateUpdate
 * copies each collider's pose to the model of that index. The materials come from one store shared
 * by all cars, so changing a material changes every part that uses it.
 */
#include "content/cars/CarVisuals.h"

#include <map>
#include <memory>

#include "content/cars/CarTemplateData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"

namespace Pellucor::Quarnvane::Content {

namespace {

// The name alone is the key: the colour is applied when the material is first made and ignored on
// later calls, so another colour needs another name.
Engine::MaterialPtr SharedMaterial(const std::string& name, Engine::Color colour) {
    static std::map<std::string, Engine::MaterialPtr> materials;
    Engine::MaterialPtr& m = materials[name];
    if (!m) {
        m = std::make_shared<Engine::Material>(std::string("Standard"), name);
        m->SetColor(colour);
    }
    return m;
}

Engine::GameObject* Part(const std::string& name, Engine::Transform* parent, int layer, Engine::MeshPtr mesh,
                         Engine::MaterialPtr material) {
    Engine::GameObject* g = Engine::GameObject::Create(name, parent);
    g->SetLayer(layer);
    g->AddComponent<Engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    g->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return g;
}

}  // namespace

void CarVisuals::Build(Engine::GameObject* root, const CarTemplateData& data,
                       const std::array<Engine::WheelCollider*, 4>& colliders, Engine::Color colour) {
    const int layer = root->layer();
    char key[32];
    // The colour goes into the name so that cars of one colour share a material: (1, 0.5, 0) gives
    // CarBody_ff7f00, as 127.5 is cut to 127. Alpha is left out, so colours that differ only in
    // alpha share the material made first.
    std::snprintf(key, sizeof key, "CarBody_%02x%02x%02x", static_cast<int>(colour.r * 255),
                  static_cast<int>(colour.g * 255), static_cast<int>(colour.b * 255));
    Engine::MaterialPtr body = SharedMaterial(key, colour);
    Part("Body", root->transform(), layer,
         Engine::Primitives::Box(data.bodyHalfExtents * 2.0f, data.bodyCenter), body);
    Part("Cabin", root->transform(), layer,
         Engine::Primitives::Box(data.cabinHalfExtents * 2.0f, data.cabinCenter),
         SharedMaterial("CarGlass", {0.12f, 0.14f, 0.18f, 1.0f}));
    auto* visuals = root->AddComponent<CarVisuals>();
    Engine::MeshPtr wheelMesh =
        Engine::Primitives::Cylinder(data.wheelRadius, data.wheelRadius * 0.8f, 14, "Wheel");
    Engine::MaterialPtr tyre = SharedMaterial("Tyre", {0.08f, 0.08f, 0.08f, 1.0f});
    for (size_t i = 0; i < colliders.size(); ++i) {
        Engine::GameObject* model = Part("WheelModel", root->transform(), layer, wheelMesh, tyre);
        // A null collider leaves its model where it was created, and LateUpdate then skips that
        // index.
        if (colliders[i]) model->transform()->SetPosition(colliders[i]->transform()->position());
        visuals->wheels[i] = colliders[i];
        visuals->wheelModels[i] = model->transform();
    }
}

void CarVisuals::LateUpdate() {
    // The wheel models are only looked at: they rest while no camera is drawn.
    if (const auto* render = Engine::RenderSystem::Find(); render && !render->drawsCameras()) return;
    for (size_t i = 0; i < wheels.size(); ++i) {
        if (!wheels[i] || !wheelModels[i]) continue;
        Engine::Vector3 position;
        Engine::Quaternion rotation;
        wheels[i]->GetWorldPose(position, rotation);
        wheelModels[i]->SetPositionAndRotation(position, rotation);
    }
}

}  // namespace Pellucor::Quarnvane::Content
