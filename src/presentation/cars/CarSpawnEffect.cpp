/*
 * Reveals a car by hiding its normal renderers and showing clones of one detail level in a fading
 * material. Activate builds the clones and starts a timer; Step derives the line's offset, width
 * and boost from it and writes them to the material. ShutdownAndReset brings the renderers back,
 * drops the clones and restores the starting values. It runs 4.5 seconds after the delay has
 * passed, or earlier when the despawn event names this car.
 */
#include "presentation/cars/CarSpawnEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "hub/assets/Events/Player.h"
#include "race/car/CarController.h"
#include "race/events/PlayerDespawnedEventChannel.h"

namespace {
using Engine::Mathf;
const Engine::ShaderProperty kFadeValue("_FadeValue");
const Engine::ShaderProperty kFadeWidth("_FadeWidth");
const Engine::ShaderProperty kAlphaBoost("_AlphaBoost");
}  // namespace

void CarSpawnEffect::OnEnable() {
    if (auto* channel = Pellucor::Quarnvane::DVAssets::PlayerDespawnedChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &CarSpawnEffect::OnPlayerDespawned);
}

void CarSpawnEffect::OnDisable() {
    subscriptions_.Clear();
}

void CarSpawnEffect::OnPlayerDespawned(Pellucor::Quarnvane::Game::CarController* car) {
    // The null test matters for a model without a car above it, where an event without a car would
    // otherwise match.
    if (car && car == gameObject()->GetComponentInParent<Pellucor::Quarnvane::Game::CarController>(true))
        ShutdownAndReset();
}

void CarSpawnEffect::Activate(float delay) {
    if (effectIsActive) {
        Engine::Debug::LogWarning("can't activate effect while already active");
        return;
    }
    revealDelay = delay;
    effectTimer = 0.0f;
    effectIsActive = true;
    if (!container) container = Engine::GameObject::Create("SpawnEffect", transform())->transform();
    auto* group = gameObject()->GetComponent<Engine::LODGroup>();
    if (!group) return;
    // A copy for this run, shared by its clones, so the values Step writes don't land in the
    // template.
    materialInstance = material ? std::make_shared<Engine::Material>(*material) : nullptr;
    for (std::size_t level = 0; level < group->lods.size(); ++level) {
        for (const Engine::Ref<Engine::Renderer>& ref : group->lods[level].renderers) {
            Engine::Renderer* r = ref.get();
            if (!r) continue;
            auto* mesh = dynamic_cast<Engine::MeshRenderer*>(r);
            // Only active mesh renderers of level 1 are cloned. Those of other levels are just
            // noted for hiding, while a level 1 renderer that can't be cloned stays out of the
            // list and keeps its state.
            if (level != 1 || !mesh || !r->gameObject()->activeInHierarchy()) {
                if (level != 1) defaultRenderers.push_back(r);
                continue;
            }
            defaultRenderers.push_back(r);
            Engine::Transform* source = r->transform();
            Engine::GameObject* clone = Engine::GameObject::Create(r->gameObject()->name, container);
            // The clone hangs under the container, not under the source's parent, so position and
            // rotation are taken in world space.
            clone->transform()->SetPositionAndRotation(source->position(), source->rotation());
            clone->transform()->SetLocalScale(source->localScale());
            if (auto* filter = r->gameObject()->GetComponent<Engine::MeshFilter>())
                clone->AddComponent<Engine::MeshFilter>()->SetSharedMesh(filter->sharedMesh);
            auto* cloneRenderer = clone->AddComponent<Engine::MeshRenderer>();
            if (materialInstance) {
                materialInstance->SetRenderQueue(3000);
                cloneRenderer->SetSharedMaterial(materialInstance);
                if (std::find(materialList.begin(), materialList.end(), materialInstance) ==
                    materialList.end())
                    materialList.push_back(materialInstance);
            }
        }
    }
    // Has to follow the loop, which fills the list of renderers to hide; the clones aren't in it
    // and stay visible.
    ToggleDefaultRenderers(false);
}

void CarSpawnEffect::ShutdownAndReset() {
    // Comes before the list is cleared, or the hidden renderers would stay off.
    ToggleDefaultRenderers(true);
    materialList.clear();
    defaultRenderers.clear();
    if (container) Engine::Destroy(container->gameObject());
    container = nullptr;
    lineOffset = -0.5f;
    lineWidth = 0.5f;
    lineAlphaBoost = 0.0f;
    effectIsActive = false;
    carIsRevealed = false;
}

void CarSpawnEffect::ToggleDefaultRenderers(bool visible) {
    for (Engine::Renderer* r : defaultRenderers)
        if (r) r->SetEnabled(visible);
    for (Engine::GameObject* g : shadowCaster)
        if (g) g->SetActive(visible);
}

void CarSpawnEffect::Update() {
    Step(Engine::Time::deltaTime());
}

void CarSpawnEffect::Step(float dt) {
    if (effectIsActive) {
        effectTimer += dt;
        const float t = effectTimer;
        if (t < revealDelay) {
            lineOffset += dt * lineSpeed;
            // Wraps to just above -1: with a repeatHeight of 2, an offset of 2.1 becomes -0.9.
            if (lineOffset >= repeatHeight) lineOffset -= repeatHeight + 1.0f;
        } else {
            const float r = t - revealDelay;
            // Starts from the previous frame's offset, so the line closes in on 1.25 and is set to
            // it once r passes about 0.67.
            lineOffset = Mathf::Lerp(lineOffset, 1.25f, Mathf::Clamp01(1.5f * r));
            // The width grows from 0.5 at r = 0.25 to 2 at r = 1.25.
            lineWidth = 0.5f + 1.5f * Mathf::Clamp01(r - 0.25f);
            lineAlphaBoost = 0.6f * Mathf::Clamp01(r / 1.5f);
            if (r >= 1.5f) {
                // Shown again on every frame from here, as nothing marks the car revealed.
                ToggleDefaultRenderers(true);
                // Boost and width are computed afresh above on each frame, so these factors don't
                // pile up. The boost reaches 0 at r = 3.6 and the width falls back to 1 at r =
                // 3.5.
                lineAlphaBoost *= 1.0f - Mathf::Clamp01((r - 1.6f) * 0.5f);
                lineWidth *= 1.0f - 0.5f * Mathf::Clamp01((r - 1.5f) * 0.5f);
                // The Lerp has put the offset back to 1.25 by now, so this doesn't add up over
                // frames; at r = 4.5 it is about 4.
                lineOffset += 2.75f * Mathf::Clamp01((r - 1.75f) * 0.3636f);
            }
            if (r >= 4.5f) ShutdownAndReset();
        }
    }
    for (const Engine::MaterialPtr& m : materialList) {
        // Comes to 2 - lineOffset, so the value falls as the line moves on: 0.75 at an offset of
        // 1.25, -2 at 4.
        m->SetFloat(kFadeValue, 4.0f - (lineOffset + 1.0f) - 1.0f);
        m->SetFloat(kFadeWidth, lineWidth);
        m->SetFloat(kAlphaBoost, lineAlphaBoost);
    }
    if (debugReveal) {
        // Cleared at once, so setting the flag starts a single run.
        debugReveal = false;
        Activate(3.0f);
    }
}
