/*
 * Launches copies of a template image one by one and steers them to a target with its own simple
 * physics. Emit ends any running effect, loads the template and starts the SpawnParticles routine,
 * which fills one prepared entry after another; Update moves the live entries and removes those
 * that arrive. StopPlaying is the common end for a finished and an interrupted run, and it runs
 * the callback. The routine and Update share the particle list, so the list may be cleared only
 * once the routine has stopped.
 */
#include "presentation/effects/DynamicParticleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hub/DV.h"
#include "hub/assets/Events/UI.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

using Engine::Vector3;

using Pellucor::Quarnvane::DV;
namespace DVAssets = Pellucor::Quarnvane::DVAssets;
using Pellucor::Quarnvane::UI::MenuSoundID;

namespace {
float Between(float a, float b) {
    return a + (b - a) * Engine::Random::value();
}
}  // namespace

void DynamicParticleController::Emit(Engine::Image& image, Vector3 to, int amount,
                                     std::function<void()> complete) {
    Engine::Transform* t = image.transform();
    auto* rect = dynamic_cast<Engine::RectTransform*>(t);
    // An image without a rect transform gets a size of 100 × 100.
    Emit(t->position(), rect ? rect->sizeDelta() : Engine::Vector2{100, 100}, t->lossyScale(), image.sprite,
         image.color, image.material, to, amount, std::move(complete));
}

void DynamicParticleController::Emit(Vector3 originPosition, Engine::Vector2 originSizeDelta, Vector3 scale,
                                     std::shared_ptr<const Engine::Sprite> originSprite,
                                     Engine::Color originColor, Engine::MaterialPtr originMaterial,
                                     Vector3 to, int amount, std::function<void()> complete) {
    // Must come before the new callback is stored: it runs the callback of the effect it
    // interrupts and would otherwise use up the new one.
    StopPlaying();
    onComplete = std::move(complete);
    originScale = scale;
    target = to;
    // The template carries the look, size and origin over to the routine, which copies them again
    // at each launch.
    if (particleTemplate) {
        particleTemplate->sprite = std::move(originSprite);
        particleTemplate->color = originColor;
        particleTemplate->material = std::move(originMaterial);
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(particleTemplate->transform()))
            rect->SetSizeDelta(originSizeDelta);
        particleTemplate->transform()->SetLocalScale(scale);
        particleTemplate->transform()->SetPosition(originPosition);
    }
    targetScale = originScale * 0.5f;
    travelDistanceSquared = (to - originPosition).sqrMagnitude();
    spawnRoutine_ = StartRoutine(SpawnParticles(std::min(kMaxParticles, amount)));
}

Engine::Routine DynamicParticleController::SpawnParticles(int count) {
    // All entries are created up front, because the loop keeps a reference into the vector across
    // each wait and growing it would invalidate that reference.
    particles.assign(static_cast<std::size_t>(std::max(count, 0)), ParticleInfo{});
    for (ParticleInfo& info : particles) {
        if (playEmitSound) PlaySound(emitSound);
        isPlaying = true;
        if (particleTemplate) {
            Engine::Transform* from = particleTemplate->transform();
            Engine::RectTransform* rect = Engine::RectTransform::Create("particle", transform());
            rect->SetPosition(from->position());
            rect->SetLocalScale(from->lossyScale());
            if (auto* source = dynamic_cast<Engine::RectTransform*>(from))
                rect->SetSizeDelta(source->sizeDelta());
            auto* image = rect->gameObject()->AddComponent<Engine::Image>();
            image->sprite = particleTemplate->sprite;
            image->color = particleTemplate->color;
            image->material = particleTemplate->material;
            info.particleImage = image;
            info.rectTransform = rect;
        }
        info.velocity = {Between(minStartVelocity.x, maxStartVelocity.x),
                         Between(minStartVelocity.y, maxStartVelocity.y)};
        info.rotationSpeed = Between(minRotationSpeed, maxRotationSpeed);
        info.isAlive = true;
        co_await Engine::Wait::Seconds(0.05);
    }
}

void DynamicParticleController::Update() {
    if (!isPlaying || particles.empty()) return;
    const float du = Engine::Time::unscaledDeltaTime();
    bool anyAlive = false;
    for (ParticleInfo& info : particles) {
        if (!info.isAlive) continue;
        anyAlive = true;
        Engine::RectTransform* rect = info.particleImage ? info.rectTransform : nullptr;
        // An entry without an image, as when there is no template, is retired here so that it
        // cannot keep the effect running.
        if (!rect) {
            info.isAlive = false;
            continue;
        }
        const Vector3 p = rect->position();
        const float dx = target.x - p.x, dy = target.y - p.y;
        const float d2 = dx * dx + dy * dy;
        // Compares squares to spare the root: an icon counts as arrived within 50 units in x and
        // y.
        if (d2 < 2500.0f) {
            Engine::Destroy(rect->gameObject());
            // Cleared so that StopPlaying does not destroy the same object again.
            info.particleImage = nullptr;
            info.rectTransform = nullptr;
            info.isAlive = false;
            if (playParticleExpiredSound) PlaySound(particleExpiredSound);
            continue;
        }
        const float d = std::sqrt(d2);
        const Engine::Vector2 u = d > 0.00001f ? Engine::Vector2{dx / d, dy / d} : Engine::Vector2{};
        // Pull towards the target is added to what drag leaves of the old velocity; a drag of 2
        // over 0.02 s keeps 96% of it.
        info.velocity = u * (acceleration * du) + info.velocity * (1.0f - drag * du);
        rect->SetPosition(p + Vector3{info.velocity.x * du, info.velocity.y * du, 0.0f});
        rect->SetLocalRotation(rect->localRotation() *
                               Engine::Quaternion::Euler(0, 0, info.rotationSpeed * du));
        // The ratio is of squared distances, so halfway there t is 0.25 and the scale 0.5 + 0.5 ×
        // 0.25 = 0.625 of the original. It is not clamped: an icon farther out than its start
        // grows beyond full size.
        const float t = travelDistanceSquared > 0.0f ? d2 / travelDistanceSquared : 0.0f;
        rect->SetLocalScale(targetScale + (originScale - targetScale) * t);
    }
    // An icon that lands still counted as alive in that frame, so the effect ends one update after
    // the last landing.
    if (!anyAlive) StopPlaying();
}

void DynamicParticleController::StopPlaying() {
    if (!isPlaying) return;
    // The routine goes first, as it is still walking the list that is cleared below.
    StopRoutine(spawnRoutine_);
    for (ParticleInfo& info : particles)
        if (info.particleImage && info.rectTransform) Engine::Destroy(info.rectTransform->gameObject());
    particles.clear();
    isPlaying = false;
    // By now the state is reset, so the callback may call Emit again.
    if (auto complete = std::move(onComplete)) {
        onComplete = nullptr;
        complete();
    }
}

void DynamicParticleController::PlaySound(MenuSoundID sound) {
    const double now = Engine::Time::realtimeSinceStartup();
    // Launch and landing sounds share this limit of 0.1 s of real time; a request that comes too
    // soon is dropped, not postponed.
    if (lastSoundTime >= 0.0 && now - lastSoundTime <= 0.1) return;
    lastSoundTime = now;
    if (auto* channel = DVAssets::MenuSoundEventChannel()) channel->RaiseEvent(sound, 0.0f);
}
