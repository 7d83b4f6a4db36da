/*
 * Routes requests for flying currency to the emitter of their type, and image effects to the image
 * emitter. The coin, gem and experience calls all end in `PlayEffect`, which either spawns at once
 * or registers the amount and starts a waiting routine that calls `PlayEffect` again with no
 * delay. `CancelParticles` acts on the waiting routines and `ClearParticles` on the emitters, so
 * stopping everything takes both.
 */
#include "presentation/effects/MenuCurrencyParticles.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "presentation/effects/CoinParticleController.h"
#include "presentation/effects/DynamicParticleController.h"

namespace {
// The emitter sits a little up and right of the reward it starts from.
const Engine::Vector3 kStartOffset{18.0f, 25.0f, 0.0f};

// Captures the point by value, so a fixed position stays as it was when the effect was requested,
// however long the delay.
MenuCurrencyParticles::StartPoint At(Engine::Vector3 p) {
    return [p] { return p; };
}
}  // namespace

void MenuCurrencyParticles::Awake() {
    // The latest one to wake replaces any earlier instance.
    instance = this;
}

void MenuCurrencyParticles::OnDestroy() {
    // Clears the pointer only if it still refers to this object, so destroying an older instance
    // after a newer one has woken leaves the newer one reachable.
    if (instance == this) instance = nullptr;
}

// May return null when the field for a valid type is unset; the caller checks for that. The throw
// is reached only by a value outside the enum, for example one cast from a bad integer.
CoinParticleController* MenuCurrencyParticles::EmitterOf(ParticleType type) const {
    switch (type) {
        case ParticleType::Xp:
            return xpParticles;
        case ParticleType::Gems:
            return gemPartices;
        case ParticleType::Coins:
            return coinParticles;
    }
    throw std::invalid_argument("MenuCurrencyParticles: unknown particle type");
}

void MenuCurrencyParticles::PlayEffect(ParticleType type, int amount, StartPoint from, bool useBigEmitter,
                                       float delay, std::function<void()> onComplete) {
    CoinParticleController* emitter = EmitterOf(type);
    // Checked before the delay branch, so a missing emitter fails in the caller's own call and not
    // later inside the routine.
    if (!emitter) throw std::logic_error("MenuCurrencyParticles: the emitter is missing");
    if (delay > 0.0f) {
        // Registered now, not when the wait ends, so the emitter knows the pending amount during
        // the whole delay.
        emitter->PreregisterCurrencyAmountDelta(amount);
        StartRoutine(Delayed(type, amount, std::move(from), useBigEmitter, delay));
        return;
    }
    // The start point is evaluated only here, so a delayed effect starts from where its source is
    // after the wait. An empty function counts as the origin, which puts the emitter at (18, 25,
    // 0). The emitter is moved before `Spawn` is called.
    emitter->transform()->SetPosition((from ? from() : Engine::Vector3{}) + kStartOffset);
    emitter->Spawn(amount, useBigEmitter, 0.0f, std::move(onComplete));
}

// Parameters are taken by value because the coroutine outlives the call that starts it; references
// to the caller's locals would dangle after the wait.
Engine::Routine MenuCurrencyParticles::Delayed(ParticleType type, int amount, StartPoint from,
                                               bool useBigEmitter, float delay) {
    co_await Engine::Wait::RealSeconds(delay);
    // A delay of 0 takes the immediate branch, so the amount is not registered a second time and
    // no further routine starts.
    PlayEffect(type, amount, from, useBigEmitter, 0.0f, nullptr);
}

void MenuCurrencyParticles::PlayCoinsEffect(int amount, StartPoint from, bool big, float delay,
                                            std::function<void()> done) {
    PlayEffect(ParticleType::Coins, amount, std::move(from), big, delay, std::move(done));
}
void MenuCurrencyParticles::PlayGemsEffect(int amount, StartPoint from, bool big, float delay,
                                           std::function<void()> done) {
    PlayEffect(ParticleType::Gems, amount, std::move(from), big, delay, std::move(done));
}
void MenuCurrencyParticles::PlayXpEffect(int amount, StartPoint from, bool big, float delay,
                                         std::function<void()> done) {
    PlayEffect(ParticleType::Xp, amount, std::move(from), big, delay, std::move(done));
}
// The overloads with a fixed position wrap it in a function, so both forms share one path.
void MenuCurrencyParticles::PlayCoinsEffect(int amount, Engine::Vector3 from, bool big, float delay,
                                            std::function<void()> done) {
    PlayCoinsEffect(amount, At(from), big, delay, std::move(done));
}
void MenuCurrencyParticles::PlayGemsEffect(int amount, Engine::Vector3 from, bool big, float delay,
                                           std::function<void()> done) {
    PlayGemsEffect(amount, At(from), big, delay, std::move(done));
}
void MenuCurrencyParticles::PlayXpEffect(int amount, Engine::Vector3 from, bool big, float delay,
                                         std::function<void()> done) {
    PlayXpEffect(amount, At(from), big, delay, std::move(done));
}

void MenuCurrencyParticles::PlayDynamicImageEffect(Engine::Image& image, Engine::Vector3 target, int amount,
                                                   std::function<void()> onComplete) {
    // Playing without the image emitter is an error, whereas `ClearParticles` simply skips an
    // emitter that is not set.
    if (!dynamicImageParticles) throw std::logic_error("MenuCurrencyParticles: the image emitter is missing");
    dynamicImageParticles->Emit(image, target, amount, std::move(onComplete));
}

void MenuCurrencyParticles::PlayDynamicImageEffect(Engine::Vector3 startPosition, Engine::Vector2 size,
                                                   Engine::Vector3 scale,
                                                   std::shared_ptr<const Engine::Sprite> sprite,
                                                   Engine::Color color, Engine::MaterialPtr material,
                                                   Engine::Vector3 target, int amount,
                                                   std::function<void()> onComplete) {
    if (!dynamicImageParticles) throw std::logic_error("MenuCurrencyParticles: the image emitter is missing");
    dynamicImageParticles->Emit(startPosition, size, scale, std::move(sprite), color, std::move(material),
                                target, amount, std::move(onComplete));
}

void MenuCurrencyParticles::CancelParticles() {
    StopAllRoutines();
}

// Leaves waiting routines alone, so a delayed effect can still spawn after the clear unless
// `CancelParticles` is called too.
void MenuCurrencyParticles::ClearParticles() {
    if (gemPartices) gemPartices->ClearParticles();
    if (coinParticles) coinParticles->ClearParticles();
    if (xpParticles) xpParticles->ClearParticles();
    if (dynamicImageParticles) dynamicImageParticles->StopPlaying();
}
