/*
 * Turns a JSON file of effect descriptions into named templates and fits a car with those it
 * needs. LoadEffectTemplates fills a store private to this code, and each template holds a copy of
 * its description, from which Build makes a new particle system on request. EffectTemplate looks
 * names up in that store, and AddCarEffects goes through it for every effect. The templates must
 * therefore be loaded before a car is fitted: effects whose names are not found are left out
 * without a message.
 */
#include "content/effects/EffectTemplates.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/serialization/Json.h"
#include "presentation/effects/CarEffectSpawner.h"
#include "presentation/effects/CarHapticEffects.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"

namespace Pellucor::Quarnvane::Content {

namespace {

// One effect as the designer writes it; ranges and colours are [min, max] and [r, g, b, a].
struct EffectData {
    std::string name;
    bool loop = true;
    float duration = 1.0f;
    std::vector<float> lifetime{1.0f, 1.0f};
    std::vector<float> speed{1.0f, 1.0f};
    std::vector<float> size{1.0f, 1.0f};
    std::vector<float> colorA{1, 1, 1, 1};
    std::vector<float> colorB{1, 1, 1, 1};
    float gravity = 0.0f;
    float rateOverTime = 0.0f;
    float rateOverDistance = 0.0f;
    int burst = 0;
    float coneAngle = 25.0f;
    float radius = 0.3f;
    int maxParticles = 200;
    bool additive = false;  // drawn brighter (sparks, flames): no depth write, full alpha

    // The strings are the keys of the JSON file, so renaming one here means renaming it in the
    // data too. A new field needs its own line here to be visited at all.
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("loop", loop);
        v("duration", duration);
        v("lifetime", lifetime);
        v("speed", speed);
        v("size", size);
        v("colorA", colorA);
        v("colorB", colorB);
        v("gravity", gravity);
        v("rateOverTime", rateOverTime);
        v("rateOverDistance", rateOverDistance);
        v("burst", burst);
        v("coneAngle", coneAngle);
        v("radius", radius);
        v("maxParticles", maxParticles);
        v("additive", additive);
    }
};

struct EffectFile {
    std::vector<EffectData> effects;

    template <class V>
    void Fields(V& v) {
        v("effects", effects);
    }
};

// The store is made on first use, so it exists whichever function asks for it first.
std::map<std::string, ParticleTemplatePtr>& Templates() {
    static std::map<std::string, ParticleTemplatePtr> templates;
    return templates;
}

// An empty list gives 0, a single value or two equal ones a constant, and two different ones a
// range: [4, 5] spans 4 to 5. Values after the second are ignored.
Engine::MinMaxCurve Range(const std::vector<float>& r) {
    if (r.empty()) return 0.0f;
    if (r.size() == 1 || r[0] == r[1]) return r[0];
    return {r[0], r[1]};
}

// Missing channels count as 1: [0.5] becomes (0.5, 1, 1, 1), and an empty list is opaque white.
Engine::Color ColorOf(const std::vector<float>& c) {
    auto at = [&](std::size_t i, float d) { return i < c.size() ? c[i] : d; };
    return {at(0, 1), at(1, 1), at(2, 1), at(3, 1)};
}

// A soft round dot, white, fading to clear at its rim: the shape every quad particle draws.
std::shared_ptr<Engine::Texture2D> SoftDot() {
    // The lambda runs on the first call only; later calls hand out the same texture, which the
    // materials of all effects share.
    static std::shared_ptr<Engine::Texture2D> dot = [] {
        constexpr int n = 32;
        auto texture =
            std::make_shared<Engine::Texture2D>(n, n, Engine::TextureFormat::RGBA32, false, "SoftDot");
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                // This curve is flat at both ends, so neither the centre nor the rim shows a hard
                // step: r = 0.25 gives alpha 0.84, r = 0.5 gives 0.5 and r = 0.75 gives 0.16. In
                // the corners r exceeds 1 and the clamp makes them clear.
                texture->SetPixel(x, y, {1, 1, 1, a * a * (3.0f - 2.0f * a)});
            }
        texture->Apply();
        return texture;
    }();
    return dot;
}

// Makes one independent system per call, with its own object and material. It is returned awake
// but not playing, because playOnAwake is off, so the caller has to start it.
Engine::ParticleSystem* Build(const EffectData& d, Engine::Transform* parent) {
    Engine::GameObject* object = Engine::GameObject::CreateInactive(d.name, parent);
    auto* system = object->AddComponent<Engine::ParticleSystem>();
    system->main.loop = d.loop;
    system->main.duration = d.duration;
    system->main.playOnAwake = false;
    system->main.startLifetime = Range(d.lifetime);
    system->main.startSpeed = Range(d.speed);
    system->main.startSize = Range(d.size);
    system->main.startColor = Engine::MinMaxGradient(ColorOf(d.colorA), ColorOf(d.colorB));
    system->main.gravityModifier = d.gravity;
    system->main.maxParticles = d.maxParticles;
    // In world space, particles already emitted stay where they are while the car drives on, which
    // is what leaves a trail behind it.
    system->main.simulationSpace = Engine::ParticleSystemSimulationSpace::World;
    system->emission.rateOverTime = d.rateOverTime;
    system->emission.rateOverDistance = d.rateOverDistance;
    // The burst comes at time 0 of the system; a count of zero or less adds none.
    if (d.burst > 0) system->emission.SetBurst(0, Engine::ParticleSystem::Burst(0.0f, d.burst));
    system->shape.shapeType = Engine::ParticleSystemShapeType::Cone;
    system->shape.angle = d.coneAngle;
    system->shape.radius = d.radius;
    auto material = std::make_shared<Engine::Material>("Particles/Standard Unlit", d.name);
    material->SetMainTexture(SoftDot());
    // The higher queue number draws additive effects after the other transparent ones.
    material->SetRenderQueue(Engine::Shader::kTransparentQueue + (d.additive ? 10 : 0));
    // The renderer is added here, not when the system wakes: under a sleeping car (the spawner
    // builds its instances while the car is asleep) it would wake without its material.
    auto* renderer = object->GetComponent<Engine::ParticleSystemRenderer>();
    if (!renderer) renderer = object->AddComponent<Engine::ParticleSystemRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    object->SetActive(true);
    return system;
}

// Tells the impacts and landings from the trails and smoke. AddCarEffects ties only the latter to
// the point behind the rear wheels, so a new continuous type works there without a change, while a
// new one-shot type must be added here.
bool IsOneShot(CarEffectSpawner::EffectType type) {
    using T = CarEffectSpawner::EffectType;
    return type == T::MediumImpact || type == T::HeavyImpact || type == T::LandingDirt ||
           type == T::LandingAsphalt || type == T::LandingGravel || type == T::LandingSnow ||
           type == T::LandingWater;
}

}  // namespace

bool LoadEffectTemplates(const std::string& path) {
    // The old templates go before the file is read, so a failed read or parse leaves the store
    // empty. Templates that others still hold live on through their shared pointers.
    Templates().clear();
    std::string error;
    const std::optional<std::string> text = Engine::Files::ReadAllText(path, &error);
    EffectFile file;
    if (!text) {
        Engine::Debug::LogWarning("Effect templates: cannot read " + path + ": " + error);
        return false;
    }
    if (Engine::JsonReadResult r = Engine::Json::FromString(*text, file); !r) {
        Engine::Debug::LogWarning("Effect templates: " + path + ": " + r.error);
        return false;
    }
    for (EffectData& d : file.effects) {
        auto t = std::make_shared<ParticleTemplate>();
        t->name = d.name;
        // The description is copied into the lambda because file ends with this function, while
        // the template may build systems much later.
        t->build = [data = d](Engine::Transform* parent) { return Build(data, parent); };
        // When two effects have the same name, the later one in the file replaces the earlier.
        Templates()[d.name] = std::move(t);
    }
    return true;
}

ParticleTemplatePtr EffectTemplate(const std::string& name) {
    // find is used rather than [], which would add an empty entry for each unknown name.
    auto it = Templates().find(name);
    return it == Templates().end() ? nullptr : it->second;
}

void AddCarEffects(Game::CarController& car, bool haptics) {
    using T = CarEffectSpawner::EffectType;
    Engine::GameObject* object = car.gameObject();
    // A car that already has a spawner is left as it is, so a second call changes nothing, not
    // even to add the haptics.
    if (object->GetComponent<CarEffectSpawner>()) return;
    // The spawner builds its instances when it wakes: add it while the car is asleep.
    const bool wasActive = object->activeSelf();
    object->SetActive(false);
    auto* spawner = object->AddComponent<CarEffectSpawner>();
    // One row per effect type. Several types can share a template and differ in their ranges: the
    // long dust trail uses sizes 0.6 to 1, the short one 0.3 to 0.6.
    struct Entry {
        T type;
        const char* effect;
        float minSize, maxSize, minSpeed, maxSpeed;
    };
    static const Entry kEntries[] = {
        {T::MediumImpact, "sparks", 0, 1, 0, 1},
        {T::HeavyImpact, "sparks_heavy", 0, 1, 0, 1},
        {T::LandingDirt, "landing_dirt", 0, 1, 0, 1},
        {T::LandingAsphalt, "landing_asphalt", 0, 1, 0, 1},
        {T::LandingGravel, "landing_gravel", 0, 1, 0, 1},
        {T::LandingSnow, "landing_snow", 0, 1, 0, 1},
        {T::LandingWater, "landing_water", 0, 1, 0, 1},
        {T::OutOfControlSmoke, "drift_smoke", 0, 1, 0, 1},
        {T::DustTrailLong, "dust", 0.6f, 1, 0.5f, 1},
        {T::DustTrailShort, "dust", 0.3f, 0.6f, 0.3f, 0.6f},
        {T::AsphaltTrailLong, "drift_smoke", 0.5f, 1, 0.3f, 1},
        {T::GravelTrailLong, "gravel", 0.6f, 1, 0.5f, 1},
        {T::GravelTrailShort, "gravel", 0.3f, 0.6f, 0.3f, 0.6f},
        {T::SnowTrailLong, "snow", 0.6f, 1, 0.5f, 1},
        {T::SnowTrailShort, "snow", 0.3f, 0.6f, 0.3f, 0.6f},
        {T::WaterTrailLong, "water", 0.6f, 1, 0.5f, 1},
        {T::WaterTrailShort, "water", 0.3f, 0.6f, 0.3f, 0.6f},
    };
    // Trails and smoke come from behind the rear wheels, pointing backwards.
    Engine::GameObject* rear = Engine::GameObject::Create("EffectsRear", object->transform());
    // The point lies 1.9 behind the car's origin and slightly above it. The half turn about y
    // faces it backwards, and the 20 degrees about x tilt the spray.
    rear->transform()->SetLocalPosition({0.0f, 0.1f, -1.9f});
    rear->transform()->SetLocalRotation(Engine::Quaternion::Euler(-20.0f, 180.0f, 0.0f));
    for (const Entry& e : kEntries) {
        ParticleTemplatePtr t = EffectTemplate(e.effect);
        if (!t) continue;
        CarEffectSpawner::ParticleSetting s;
        s.effectType = e.type;
        s.particle = std::move(t);
        // One-shot effects keep the default position of the setting, since they do not belong to
        // the rear wheels.
        if (!IsOneShot(e.type)) s.position = rear->transform();
        s.minSize = e.minSize;
        s.maxSize = e.maxSize;
        s.minSpeed = e.minSpeed;
        s.maxSpeed = e.maxSpeed;
        spawner->Particles.push_back(std::move(s));
    }
    if (haptics) object->AddComponent<CarHapticEffects>();
    // Flames that the boost already has are kept. Without a drift boost or a boost_flames template
    // this step is skipped, and the rest of the car's effects are unaffected.
    if (DriftBoost* boost = car.driftBoost; boost && !boost->ParticleSystem)
        if (ParticleTemplatePtr flames = EffectTemplate("boost_flames"))
            if ((boost->ParticleSystem = flames->Instantiate(object->transform()))) {
                Engine::Transform* t = boost->ParticleSystem->transform();
                t->SetLocalPosition({0.0f, 0.35f, -2.25f});
                t->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
            }
    // This comes last so that the spawner wakes with its list filled. A car that was asleep before
    // the call stays asleep.
    object->SetActive(wasActive);
}

}  // namespace Pellucor::Quarnvane::Content
