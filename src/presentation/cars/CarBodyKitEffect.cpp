/*
 * Plays a timed flash on the materials of newly equipped kits, driven by a small state machine in
 * Step. Events merely set flags and queue parts; the next Step that finds a part equipped and the
 * garage in its normal section collects the renderers, starts the particles and runs the periods.
 * Once the periods are used up it clears the queue, and the idle branch then sets the flash back
 * to zero. SetActiveMaterial must come before PlayParticle, which walks the transforms it
 * collected.
 */
#include "presentation/cars/CarBodyKitEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "hub/assets/Events/UI.h"
#include "presentation/cars/CarBodyKitCustomization.h"
#include "profile/definitions/CarPart.h"
#include "profile/events/SelectedCarPartChangedEvent.h"
#include "ui/framework/events/GarageScreenChangedEvent.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace {
namespace Q = Pellucor::Quarnvane;
const Engine::ShaderProperty kFlashAmount("_FlashAmount");
const Engine::ShaderProperty kFlashEffect("_FlashEffect");
const Engine::ShaderProperty kFlashColor("_FlashColor");
const Engine::ShaderProperty kFlashPower("_FlashPower");
const Engine::ShaderProperty kFlashLowStep("_FlashLowStep");
const Engine::ShaderProperty kFlashHighStep("_FlashHighStep");

// Collects depth first, each parent before its children. The root itself is left out, so a
// renderer placed directly on a kit's root object does not flash.
void AddDescendants(Engine::Transform* root, std::vector<Engine::Transform*>& out) {
    if (!root) return;
    for (int i = 0; i < root->childCount(); ++i) {
        Engine::Transform* child = root->GetChild(i);
        out.push_back(child);
        AddDescendants(child, out);
    }
}

// Gives null for an index outside the list or an empty slot, which AddDescendants accepts as
// nothing to add.
Engine::Transform* Entry(const std::vector<Engine::GameObject*>& kits, int index) {
    if (index < 0 || index >= static_cast<int>(kits.size()) || !kits[static_cast<std::size_t>(index)])
        return nullptr;
    return kits[static_cast<std::size_t>(index)]->transform();
}
}  // namespace

void CarBodyKitEffect::Awake() {
    carCustomization = gameObject()->GetComponentInChildren<Q::Game::CarBodyKitCustomization>(true);
    if (carCustomization) {
        // The lists are copied, so kits added to the customization after this point are not seen
        // here.
        carBodyKits = carCustomization->bodyKits;
        wheelFrontLeftKits = carCustomization->wheelFrontLeftKits;
        wheelFrontRightKits = carCustomization->wheelFrontRightKits;
        wheelBackLeftKits = carCustomization->wheelBackLeftKits;
        wheelBackRightKits = carCustomization->wheelBackRightKits;
    }
    if (auto* c = Q::DVAssets::MenuScreenVisibilityChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &CarBodyKitEffect::OnGarage);
    // The cast picks the two-pointer overload; the name alone would be ambiguous, as there is also
    // one that takes a PartRef.
    if (auto* c = Q::DVAssets::EquippedCarPartChangedEvent())
        subscriptions_ += c->OnEventRaised.Subscribe(
            this, static_cast<void (CarBodyKitEffect::*)(Q::CarPart*, Q::CarPart*)>(
                      &CarBodyKitEffect::OnPartEquipped));
    if (auto* c = Q::DVAssets::GarageScreenChangedEvent())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &CarBodyKitEffect::OnGarageScreenChange);
}

void CarBodyKitEffect::OnDestroy() {
    subscriptions_.Clear();
    DestroyParticle();
}

// Leaving the garage stops the preview but keeps the queued parts, so a pending flash waits until
// the normal section is reported again.
void CarBodyKitEffect::OnGarage(Q::UI::MenuScreen screen) {
    if (screen == Q::UI::MenuScreen::Garage) return;
    isCarPreview = false;
    DestroyParticle();
}

// Takes the type and index out of the first part and keeps no pointer to it. A null part starts no
// flash.
void CarBodyKitEffect::OnPartEquipped(Q::CarPart* part1, Q::CarPart*) {
    if (part1) OnPartEquipped(PartRef{part1->type, part1->meshIndex});
}

void CarBodyKitEffect::OnPartEquipped(PartRef part) {
    partEquipped = true;
    activeParts.push_back(part);
    // Makes the next flashing Step collect again from the whole queue, so parts equipped before
    // the view returns to normal flash together.
    materialsSet = false;
}

void CarBodyKitEffect::OnGarageScreenChange(Q::UI::GarageMenu::GarageSection section) {
    isCarPreview = section == Q::UI::GarageMenu::GarageSection::Normal;
}

void CarBodyKitEffect::Update() {
    Step(Engine::Time::deltaTime());
}

void CarBodyKitEffect::Step(float dt) {
    // runFlashEffect forces a flash without an equipped part or the preview; otherwise both of
    // those are needed.
    if (runFlashEffect || (partEquipped && isCarPreview)) {
        if (!materialsSet) SetActiveMaterial(activeParts);
        // The flag starts the particles once per run rather than every frame. They need the
        // renderers collected on the line above.
        if (!particlePlay && effectParticle && useParticles) {
            PlayParticle();
            particlePlay = true;
        }
        if (intervalCount < flashEffectIntervals || runFlashAlways) {
            // With a period of 1.5 and frames of 0.5 the count goes 0.5, 1.0, 1.5, 2.0 and then
            // back to 0, which completes one interval. A flash thus lasts slightly longer than its
            // period.
            if (periodCount <= flashEffectPeriod) {
                periodCount += dt;
            } else {
                periodCount = 0.0f;
                ++intervalCount;
            }
            flashAmount = 1.0f;
            // Climbs from 0 to a little over 1 within each interval, because the count may pass
            // the period by one frame.
            flashAnimation = periodCount / flashEffectPeriod;
            SetFlashValues();
        } else {
            // The materials stay listed although the queue is cleared, since the idle branch still
            // has to reset them. If runFlashEffect is left on, the next Step begins a new round
            // with the same materials.
            partEquipped = false;
            intervalCount = 0;
            activeParts.clear();
            particlePlay = false;
            DestroyParticle();
        }
        return;
    }
    // Also reached when the preview ends in the middle of a flash: the glow goes out at once,
    // while the interval count is kept and the flash carries on from there later.
    flashAmount = 0.0f;
    flashAnimation = 0.0f;
    DestroyParticle();
    for (const Engine::MaterialPtr& m : bodyKitMaterials) {
        m->SetFloat(kFlashAmount, 0.0f);
        m->SetFloat(kFlashEffect, 0.0f);
    }
}

// The look is written together with the progress every frame, so a change to colour, power or
// steps shows during a running flash.
void CarBodyKitEffect::SetFlashValues() {
    for (const Engine::MaterialPtr& m : bodyKitMaterials) {
        m->SetFloat(kFlashAmount, flashAmount);
        m->SetFloat(kFlashEffect, flashAnimation);
        m->SetFloat(kFlashPower, flashPower);
        m->SetColor(kFlashColor, flashColor);
        m->SetFloat(kFlashLowStep, flashLowStep);
        m->SetFloat(kFlashHighStep, flashHighStep);
    }
}

// Rebuilds both lists from scratch. Part types other than body and wheels add nothing, though the
// flash timing still runs for them.
void CarBodyKitEffect::SetActiveMaterial(const std::vector<PartRef>& parts) {
    collectedKits.clear();
    bodyKitMaterials.clear();
    for (const PartRef& part : parts) {
        if (part.type == Q::CarPartType::Body) {
            AddDescendants(Entry(carBodyKits, part.meshIndex), collectedKits);
        } else if (part.type == Q::CarPartType::Wheels) {
            // One wheel index covers all four corners, so the whole set flashes together.
            for (auto* kits :
                 {&wheelFrontLeftKits, &wheelFrontRightKits, &wheelBackLeftKits, &wheelBackRightKits})
                AddDescendants(Entry(*kits, part.meshIndex), collectedKits);
        }
    }
    for (Engine::Transform* t : collectedKits)
        if (auto* r = t->gameObject()->GetComponent<Engine::MeshRenderer>())
            if (Engine::MaterialPtr m = r->material()) bodyKitMaterials.push_back(m);
    // Set even if no material was found, or Step would search the hierarchy again every frame.
    materialsSet = true;
}

void CarBodyKitEffect::PlayParticle() {
    // Under the car, so that they go with it.
    for (Engine::Transform* t : collectedKits) {
        auto* renderer = t->gameObject()->GetComponent<Engine::MeshRenderer>();
        if (!renderer) continue;
        // One system for each collected renderer, parented to the car but moved to the pose of the
        // part whose surface it emits from. A template that returns null just leaves that part
        // without particles.
        Engine::ParticleSystem* p = effectParticle(transform());
        if (!p) continue;
        p->transform()->SetPositionAndRotation(t->position(), t->rotation());
        p->shape.shapeType = Engine::ParticleSystemShapeType::MeshRenderer;
        p->shape.meshRenderer = renderer;
        p->Play();
        activeParticles.push_back(p);
    }
}

// Emptying the list makes repeated calls harmless, which the idle branch of Step relies on as it
// calls this every frame.
void CarBodyKitEffect::DestroyParticle() {
    for (Engine::ParticleSystem* p : activeParticles)
        if (p) Engine::Destroy(p->gameObject());
    activeParticles.clear();
}
