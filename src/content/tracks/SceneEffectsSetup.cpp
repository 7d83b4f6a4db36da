#include "content/tracks/SceneEffectsSetup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/tracks/TrackBuild.h"
#include "core/variables/IntVariable.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Animator.h"
#include "presentation/effects/GarageEffects.h"
#include "presentation/effects/SceneEffects.h"

namespace Pellucor::Quarnvane::Content {

using TrackBuild::MeshData;

// The garage transition's clips: entering the garage takes `transition` from 0 to 1 over the
// state, leaving it back to 0; between the two it rests. `isTransition` stays on through the frame
// that reaches the rest value, so the materials get the end value too.
class GarageTransitionClips : public Engine::Behaviour {
public:
    static constexpr float kSeconds = 0.6f;

    // The animator's controller: isGarage moves it into the garage and back out.
    static std::shared_ptr<const Engine::AnimatorController> Controller() {
        static const auto controller = [] {
            auto c = std::make_shared<Engine::AnimatorController>();
            c->name = "GarageTransition";
            c->AddParameter("isGarage", Engine::AnimatorParameterType::Bool);
            c->AddState("Menu", 1.0f, true);
            c->AddState("EnterGarage", kSeconds);
            c->AddState("Garage", 1.0f, true);
            c->AddState("LeaveGarage", kSeconds);
            c->defaultState = "Menu";
            c->AddTransition("Menu", "EnterGarage").When(Engine::AnimatorConditionMode::If, "isGarage");
            c->AddTransition("EnterGarage", "Garage").ExitTime(1.0f);
            c->AddTransition("Garage", "LeaveGarage").When(Engine::AnimatorConditionMode::IfNot, "isGarage");
            c->AddTransition("LeaveGarage", "Menu").ExitTime(1.0f);
            return c;
        }();
        return controller;
    }

    Engine::Animator* animator = nullptr;
    GarageTransitionAnimation* target = nullptr;

    void Update() override {
        if (!animator || !target) return;
        const Engine::AnimatorStateInfo s = animator->GetCurrentAnimatorStateInfo();
        const float t = Engine::Mathf::Clamp01(s.normalizedTime);
        float value = s.IsName("Garage") ? 1.0f : 0.0f;
        if (s.IsName("EnterGarage")) value = t;
        if (s.IsName("LeaveGarage")) value = 1.0f - t;
        target->isTransition =
            s.IsName("EnterGarage") || s.IsName("LeaveGarage") || value != target->transition;
        target->transition = value;
    }
};

namespace {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;

Engine::MaterialPtr Plain(const std::string& name, Engine::Color colour) {
    auto m = std::make_shared<Engine::Material>("Standard", name);
    m->SetColor("_Color", colour);
    return m;
}

// A material on one of the scene shaders, with the property it reads declared at its resting value.
Engine::MaterialPtr OnShader(const std::string& shader, Engine::ShaderPropertyDeclaration property,
                             const std::string& name, Engine::Color colour) {
    auto m = std::make_shared<Engine::Material>(
        std::make_shared<Engine::Shader>(shader, std::vector<std::string>{},
                                         std::vector<Engine::ShaderPropertyDeclaration>{std::move(property)}),
        name);
    m->SetColor("_Color", colour);
    return m;
}

GameObject* Drawn(const std::string& name, Engine::Transform* parent, Engine::MeshPtr mesh,
                  Engine::MaterialPtr material) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<Engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    g->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return g;
}

// A flat disc of `sides` facets, `height` thick, its top at y = 0.
Engine::MeshPtr Disc(const std::string& name, float radius, float height, int sides) {
    MeshData d;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * Engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2.0f * Engine::Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vector3 p0{radius * std::sin(a0), 0, radius * std::cos(a0)};
        const Vector3 p1{radius * std::sin(a1), 0, radius * std::cos(a1)};
        const Vector3 down{0, -height, 0};
        const auto base = static_cast<std::uint32_t>(d.vertices.size());
        d.vertices.insert(d.vertices.end(), {Vector3::zero(), p0, p1});  // a top wedge, facing up
        d.triangles.insert(d.triangles.end(), {base, base + 1, base + 2});
        d.Quad(p1, p1 + down, p0, p0 + down);  // the rim
    }
    return d.ToMesh(name);
}

// A poster of vertical stripes in the two colours.
std::shared_ptr<Engine::Texture2D> Poster(const std::string& name, Engine::Color a, Engine::Color b,
                                          int stripes) {
    constexpr int n = 32;
    auto texture = std::make_shared<Engine::Texture2D>(n, n);
    texture->name = name;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) texture->SetPixel(x, y, (x * stripes / n) % 2 == 0 ? a : b);
    texture->Apply();
    return texture;
}

void Turntable(GameObject* turntable) {
    turntable->AddComponent<GarageRotationController>();
    GameObject* plate = Drawn("Plate", turntable->transform(), Disc("TurntablePlate", 3.2f, 0.08f, 32),
                              Plain("TurntablePlate", {0.2f, 0.2f, 0.23f, 1}));
    plate->transform()->SetLocalPosition({0, 0.02f, 0});
    // A stripe across the plate, so that its turn shows.
    MeshData stripe;
    stripe.Box({0, 0.035f, 0}, {0.25f, 0.02f, 6.0f}, Quaternion::identity());
    Drawn("Stripe", turntable->transform(), stripe.ToMesh("TurntableStripe"),
          Plain("TurntableStripe", {0.95f, 0.55f, 0.1f, 1}));
}

// The floor's and walls' materials move to the garage surface shader, keeping their colour, so that
// the transition and the floor's baked light show.
void GarageSurfaces(const GarageParts& parts) {
    std::vector<GameObject*> surfaces = parts.walls;
    surfaces.push_back(parts.floor);
    for (GameObject* object : surfaces) {
        auto* renderer = object ? object->GetComponent<Engine::MeshRenderer>() : nullptr;
        if (!renderer || !renderer->sharedMaterial()) continue;
        const Engine::MaterialPtr& old = renderer->sharedMaterial();
        renderer->SetSharedMaterial(OnShader("Quarnvane/GarageSurface",
                                             {"_Transition", Engine::ShaderPropertyType::Float, {}},
                                             old->name, old->color()));
    }
}

// The floor's baked light over its whole top: a warm pool under the lamp over the car, falling
// off towards the walls, darker in the corners. The map is twice the floor's size each way, the
// floor taking its middle (as the tiling says); outside it the map is dark.
std::shared_ptr<Engine::Texture2D> FloorLight() {
    constexpr int n = 64;
    auto texture = std::make_shared<Engine::Texture2D>(n, n);
    texture->name = "GarageFloorLight";
    texture->wrapMode = Engine::TextureWrapMode::Clamp;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Floor coordinates: -1..1 over the middle half of the map.
            const float u = (static_cast<float>(x) + 0.5f) / n * 4.0f - 2.0f;
            const float v = (static_cast<float>(y) + 0.5f) / n * 4.0f - 2.0f;
            const bool onFloor = std::fabs(u) <= 1.0f && std::fabs(v) <= 1.0f;
            const float pool = std::exp(-(u * u + v * v) * 2.2f);
            const float corners = 1.0f - 0.35f * std::max(std::fabs(u), std::fabs(v));
            const float light = onFloor ? 0.45f * corners + 0.85f * pool : 0.1f;
            texture->SetPixel(x, y, {light * 1.0f, light * 0.93f, light * 0.8f, 1});
        }
    texture->Apply();
    return texture;
}

// Texture coordinates for the floor's mesh, its top projected from above onto 0..1.
void PlanarUv(Engine::Mesh& mesh) {
    if (mesh.vertices.empty()) return;
    Vector3 lo = mesh.vertices.front(), hi = lo;
    for (const Vector3& p : mesh.vertices) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    const float w = std::max(hi.x - lo.x, 1e-4f), d = std::max(hi.z - lo.z, 1e-4f);
    mesh.uv.clear();
    for (const Vector3& p : mesh.vertices) mesh.uv.push_back({(p.x - lo.x) / w, (p.z - lo.z) / d});
    mesh.MarkChanged();
}

void Transition(const GarageParts& parts) {
    GarageSurfaces(parts);
    GameObject* object = GameObject::CreateInactive("GarageTransition", parts.garage->transform());
    auto* animator = object->AddComponent<Engine::Animator>();
    animator->updateMode = Engine::Animator::UpdateMode::UnscaledTime;
    animator->SetController(GarageTransitionClips::Controller());
    auto* clips = object->AddComponent<GarageTransitionClips>();
    auto* transition = object->AddComponent<GarageTransitionAnimation>();
    transition->gameObjects.push_back(parts.floor);
    for (GameObject* wall : parts.walls) transition->gameObjects.push_back(wall);
    clips->animator = animator;
    clips->target = transition;
    object->SetActive(true);
}

void SetDressing(const GarageParts& parts) {
    // The floor's baked light is a quarter of the light-map, offset into its corner.
    if (auto* floor = parts.floor->GetComponent<Engine::MeshRenderer>()) {
        floor->lightmapScaleOffset = {0.5f, 0.5f, 0.25f, 0.25f};
        if (auto* filter = parts.floor->GetComponent<Engine::MeshFilter>(); filter && filter->sharedMesh)
            PlanarUv(*filter->sharedMesh);
        floor->sharedMaterial()->SetTexture("_BakedLight", FloorLight());
        parts.floor->AddComponent<LightmapTilingAdjustment>()->renderer = floor;
    }

    // A tool cabinet against the left wall in a colour of its own every visit.
    GameObject* cabinet = GameObject::CreateInactive("ToolCabinet", parts.garage->transform());
    cabinet->transform()->SetPosition(parts.carSpot + Vector3{-7.5f, 0.9f, 6.0f});
    for (int i = 0; i < 3; ++i) {
        MeshData drawer;
        drawer.Box({0, static_cast<float>(i) * 0.6f - 0.6f, 0}, {1.6f, 0.55f, 0.8f}, Quaternion::identity());
        Drawn("Drawer" + std::to_string(i), cabinet->transform(), drawer.ToMesh("CabinetDrawer"),
              OnShader("Quarnvane/TintedProp",
                       {"Color_CustomColorTint", Engine::ShaderPropertyType::Color, {1, 1, 1, 1}},
                       "CabinetDrawer", {0.85f, 0.85f, 0.85f, 1}));
    }
    cabinet->AddComponent<RandomCustomColorTint>()->randomColor = true;
    cabinet->SetActive(true);

    // A poster on the back wall showing the variant the shared number picks (the second).
    const auto base = Poster("PosterBase", {0.9f, 0.9f, 0.9f, 1}, {0.3f, 0.3f, 0.3f, 1}, 2);
    GameObject* poster = GameObject::CreateInactive("Poster", parts.garage->transform());
    MeshData sheet;
    sheet.Box(Vector3::zero(), {2.4f, 1.6f, 0.05f}, Quaternion::identity());
    poster->AddComponent<Engine::MeshFilter>()->SetSharedMesh(sheet.ToMesh("Poster"));
    auto posterMaterial = Plain("Poster", {1, 1, 1, 1});
    posterMaterial->SetMainTexture(base);
    poster->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(posterMaterial);
    poster->transform()->SetPosition(parts.carSpot + Vector3{3.0f, 3.2f, parts.backWallZ - 0.3f});
    auto* variation = poster->AddComponent<TextureVariation>();
    variation->baseTexture = base;
    variation->variations = {Poster("PosterRed", {0.85f, 0.2f, 0.15f, 1}, {1, 0.85f, 0.2f, 1}, 4),
                             Poster("PosterBlue", {0.2f, 0.4f, 0.9f, 1}, {0.95f, 0.95f, 1, 1}, 6),
                             Poster("PosterGreen", {0.2f, 0.7f, 0.3f, 1}, {0.1f, 0.2f, 0.1f, 1}, 3)};
    static const std::shared_ptr<IntVariable> posterVariant = [] {
        auto v = std::make_shared<IntVariable>();
        v->name = "GaragePosterVariant";
        v->value = 1;
        return v;
    }();
    variation->startValue = posterVariant.get();
    poster->SetActive(true);

    // Dust drifting in the light over the car, started whenever the garage is shown.
    GameObject* dust = GameObject::CreateInactive("LightDust", parts.garage->transform());
    dust->transform()->SetPosition(parts.carSpot + Vector3{0, parts.wallHeight - 1.5f, 0});
    auto* system = dust->AddComponent<Engine::ParticleSystem>();
    system->main.playOnAwake = false;
    system->main.startLifetime = Engine::MinMaxCurve(4.0f, 7.0f);
    system->main.startSpeed = Engine::MinMaxCurve(0.05f, 0.2f);
    system->main.startSize = Engine::MinMaxCurve(0.03f, 0.07f);
    system->main.startColor = Engine::MinMaxGradient(Engine::Color{1, 0.95f, 0.85f, 0.5f});
    system->main.maxParticles = 80;
    system->emission.rateOverTime = 10.0f;
    system->shape.shapeType = Engine::ParticleSystemShapeType::Box;
    system->shape.scale = {5.0f, 3.0f, 5.0f};
    auto* dustRenderer = dust->AddComponent<Engine::ParticleSystemRenderer>();
    auto dustMaterial = std::make_shared<Engine::Material>("Particles/Standard Unlit", "LightDust");
    dustMaterial->SetRenderQueue(Engine::Shader::kTransparentQueue);
    dustRenderer->SetSharedMaterial(dustMaterial);
    dust->AddComponent<PlayParticleWhenShown>()->particle = system;
    dust->SetActive(true);
}

}  // namespace

Engine::Transform* AddGarageEffects(const GarageParts& parts) {
    GameObject* turntable = GameObject::Create("Turntable", parts.garage->transform());
    turntable->transform()->SetPosition(parts.carSpot);
    Turntable(turntable);
    Transition(parts);
    SetDressing(parts);
    return turntable->transform();
}

GameObject* AddCrowd(GameObject* parent, Vector3 position, Quaternion facing) {
    // Only looked at: not made where no camera is drawn.
    if (const auto* render = Engine::RenderSystem::Find(); render && !render->drawsCameras()) return nullptr;
    // A spectator close up is legs, a body and a head; far away a single block.
    static const std::array<Engine::MeshPtr, 2> meshes = [] {
        MeshData near, far;
        near.Box({0, 0.45f, 0}, {0.35f, 0.9f, 0.25f}, Quaternion::identity());
        near.Box({0, 1.2f, 0}, {0.5f, 0.6f, 0.3f}, Quaternion::identity());
        near.Box({0, 1.65f, 0}, {0.25f, 0.25f, 0.25f}, Quaternion::identity());
        far.Box({0, 0.85f, 0}, {0.5f, 1.7f, 0.3f}, Quaternion::identity());
        return std::array<Engine::MeshPtr, 2>{near.ToMesh("SpectatorNear"), far.ToMesh("SpectatorFar")};
    }();
    GameObject* crowd = GameObject::CreateInactive("Crowd", parent ? parent->transform() : nullptr);
    crowd->transform()->SetPositionAndRotation(position, facing);
    auto* system = crowd->AddComponent<Engine::ParticleSystem>();
    system->main.playOnAwake = false;  // the control starts it with its burst once it sees the camera
    system->main.loop = false;
    system->main.duration = 0.1f;            // the burst, then it only keeps its spectators
    system->main.startLifetime = 100000.0f;  // they stay until the crowd is cleared
    system->main.startSpeed = 0.0f;
    system->main.startSize = Engine::MinMaxCurve(0.9f, 1.1f);
    system->main.maxParticles = 60;
    system->emission.rateOverTime = 0.0f;
    system->shape.shapeType = Engine::ParticleSystemShapeType::Box;
    system->shape.scale = {14.0f, 0.0f, 3.0f};
    auto* renderer = crowd->AddComponent<Engine::ParticleSystemRenderer>();
    renderer->renderMode = Engine::ParticleSystemRenderMode::Mesh;
    renderer->SetSharedMaterial(OnShader(
        "Quarnvane/Crowd", {"Vector1_CrowdIntensity", Engine::ShaderPropertyType::Float, {1, 0, 0, 0}},
        "Crowd", {0.55f, 0.35f, 0.3f, 1}));
    auto* control = crowd->AddComponent<CrowdParticleControl>();
    control->LOD0Meshes = {meshes[0]};
    control->LOD1Meshes = {meshes[1]};
    crowd->SetActive(true);
    return crowd;
}

}  // namespace Pellucor::Quarnvane::Content
