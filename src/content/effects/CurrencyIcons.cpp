/*
 * Draws three small icons pixel by pixel and builds particle emitters that use them as their
 * picture. Draw turns each pixel into a point in -1..1 and asks Shade for its colour, where the
 * outline of the shape becomes the alpha. CurrencyIconTexture keeps each finished texture in a
 * static slot, so all emitters of one icon share it. BuildCurrencyEmitter gives each emitter its
 * own material and wakes the object only after everything is set.
 */
#include "content/effects/CurrencyIcons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/menus/MenuLook.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "presentation/effects/CoinParticleController.h"

namespace Pellucor::Quarnvane::Content {

namespace {

constexpr int kSize = 64;
constexpr float kPi = 3.14159265f;

Engine::Color Mix(Engine::Color a, Engine::Color b, float t) {
    return Engine::Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

// Coverage of a shape given its signed distance in pixels (negative inside): one pixel of soft edge.
float Cover(float d) {
    // The edge lies at half coverage: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0.
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Pixel colour at (x, y) in -1..1, by icon.
Engine::Color Shade(CurrencyIcon icon, float x, float y) {
    const float px = kSize * 0.5f;  // pixels per unit
    const float r = std::sqrt(x * x + y * y);
    switch (icon) {
        case CurrencyIcon::Coin: {
            const Engine::Color gold{1.0f, 0.78f, 0.18f, 1}, deep{0.80f, 0.50f, 0.05f, 1};
            const float edge = Cover((r - 0.92f) * px);
            Engine::Color c = Mix(gold, deep, (y + 1) * 0.5f);                         // lit from above
            if (r > 0.74f) c = Mix(deep, gold, (1 - y) * 0.4f);                        // the rim
            if (std::fabs(x) < 0.12f && std::fabs(y) < 0.42f) c = Mix(c, deep, 0.7f);  // the notch
            // Alpha is written last because the mixes above carry the alpha of their inputs, which
            // is 1 everywhere.
            c.a = edge;
            return c;
        }
        case CurrencyIcon::Gem: {
            const Engine::Color light{0.55f, 0.80f, 1.0f, 1}, dark = Menus::Palette::secondary;
            // A diamond: a flat crown above, a point below.
            const float top = 0.35f;
            // Above y = 0.35 only the flat edge at y = 0.75 counts. Below it the sides run
            // together to the point at x = 0, y = -0.9; at y = 0.35 they stand at |x| = 0.8, since
            // 0.8 * 1.25 = 1.25 * 0.8. The next line cuts the width at |x| = 0.9.
            const float d = y > top ? (y - 0.75f) : (std::fabs(x) * 1.25f - (y + 0.9f) * 0.8f);
            const float inside = std::max(d, std::fabs(x) - 0.9f);
            Engine::Color c = y > top ? light : Mix(dark, light, x > 0 ? 0.15f : 0.55f);
            if (y > top && std::fabs(x) < 0.35f) c = Mix(light, Engine::Color::white(), 0.5f);
            c.a = Cover(inside * px) * Cover((y - 0.75f) * px);
            return c;
        }
        case CurrencyIcon::Xp: {
            // A five-pointed star: its radius swings between the inner and the outer points.
            const float a = std::atan2(x, y);
            // The angle is measured from the +y axis and split into five sectors. Adding 5.5 keeps
            // the argument of fmod between 3 and 8, since a negative one would give a negative
            // remainder. At a = 0, k is 0.5 and the limit is the inner 0.42; at a = pi, k is 0 and
            // the limit is the outer 0.92.
            const float k = std::fmod(a / (2 * kPi) * 5 + 5.5f, 1.0f);
            const float limit = 0.42f + 0.5f * std::fabs(k - 0.5f) * 2.0f * 1.0f;
            Engine::Color c = Mix(Menus::Palette::accent, {1, 0.9f, 0.5f, 1}, (y + 1) * 0.5f);
            // The distance is taken along the radius, not square to the slanted edge, so the
            // factor 0.6 widens the soft edge to about 1.7 pixels along that radius.
            c.a = Cover((r - limit) * px * 0.6f);
            return c;
        }
    }
    return Engine::Color::clear();
}

std::shared_ptr<Engine::Texture2D> Draw(CurrencyIcon icon) {
    // The order must match CurrencyIcon, whose value is the index.
    const char* names[] = {"CoinIcon", "GemIcon", "XpIcon"};
    auto texture = std::make_shared<Engine::Texture2D>(kSize, kSize, Engine::TextureFormat::RGBA32, false,
                                                       names[static_cast<int>(icon)]);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples are taken at pixel centres, so u runs from -0.984 to 0.984 and the picture
            // stays symmetric.
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
            texture->SetPixel(x, y, Shade(icon, u, v));
        }
    texture->Apply();
    return texture;
}

}  // namespace

std::shared_ptr<Engine::Texture2D> CurrencyIconTexture(CurrencyIcon icon) {
    static std::array<std::shared_ptr<Engine::Texture2D>, 3> icons;
    auto& slot = icons[static_cast<std::size_t>(icon)];
    if (!slot) slot = Draw(icon);
    return slot;
}

::CoinParticleController* BuildCurrencyEmitter(CurrencyIcon icon, Currency currency,
                                               Engine::Transform* parent, Engine::Transform* target,
                                               CurrencyDisplayBar* bar) {
    // The object sleeps until the end of this function, so its components wake with their
    // settings, currency, target and bar in place.
    Engine::GameObject* object = Engine::GameObject::CreateInactive("CurrencyEmitter", parent);
    auto* system = object->AddComponent<Engine::ParticleSystem>();
    system->main.playOnAwake = false;
    system->main.loop = false;
    system->main.startLifetime = Engine::MinMaxCurve(4.0f, 5.0f);
    system->main.startSpeed = Engine::MinMaxCurve(40.0f, 120.0f);
    system->main.startSize = Engine::MinMaxCurve(28.0f, 36.0f);
    system->main.simulationSpace = Engine::ParticleSystemSimulationSpace::World;
    system->main.useUnscaledTime = true;
    system->main.maxParticles = 60;
    // With no rate, no burst and no play on awake, nothing comes out until a caller asks for
    // particles.
    system->emission.rateOverTime = 0.0f;
    system->shape.shapeType = Engine::ParticleSystemShapeType::Circle;
    system->shape.radius = 20.0f;
    auto material = std::make_shared<Engine::Material>("Particles/Standard Unlit", "CurrencyIcon");
    material->SetMainTexture(CurrencyIconTexture(icon));
    material->SetRenderQueue(Engine::Shader::kTransparentQueue);
    auto* emitter = object->AddComponent<::CoinParticleController>();
    emitter->currency = currency;
    emitter->targetTransform = target;
    emitter->topBar = bar;
    // Added here so that a sleeping parent cannot leave it without its material.
    auto* renderer = object->GetComponent<Engine::ParticleSystemRenderer>();
    if (!renderer) renderer = object->AddComponent<Engine::ParticleSystemRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    object->SetActive(true);
    return emitter;
}

}  // namespace Pellucor::Quarnvane::Content
