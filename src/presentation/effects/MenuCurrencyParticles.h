#pragma once
// The menu scene's one place for flying currency: screens and popups play gold, gem and experience
// bursts into the top bar (now or after a delay, during which the counter is already held back)
// and fly copies of an image to a point. Found through `instance`, the one created last.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

namespace Engine {
class Image;
struct Sprite;
}  // namespace Engine

class CoinParticleController;
class DynamicParticleController;

class MenuCurrencyParticles : public Engine::Behaviour {
public:
    enum class ParticleType { Coins = 0, Gems = 1, Xp = 2 };
    using StartPoint = std::function<Engine::Vector3()>;

    static inline MenuCurrencyParticles* instance = nullptr;

    CoinParticleController* coinParticles = nullptr;
    CoinParticleController* gemPartices = nullptr;
    CoinParticleController* xpParticles = nullptr;
    DynamicParticleController* dynamicImageParticles = nullptr;

    void PlayCoinsEffect(int amount, StartPoint from, bool useBigEmitter, float delay,
                         std::function<void()> onComplete);
    void PlayGemsEffect(int amount, StartPoint from, bool useBigEmitter, float delay,
                        std::function<void()> onComplete);
    void PlayXpEffect(int amount, StartPoint from, bool useBigEmitter, float delay,
                      std::function<void()> onComplete);
    void PlayCoinsEffect(int amount, Engine::Vector3 from, bool big, float delay, std::function<void()> done);
    void PlayGemsEffect(int amount, Engine::Vector3 from, bool big, float delay, std::function<void()> done);
    void PlayXpEffect(int amount, Engine::Vector3 from, bool big, float delay, std::function<void()> done);
    void PlayDynamicImageEffect(Engine::Image& image, Engine::Vector3 target, int amount,
                                std::function<void()> onComplete);
    void PlayDynamicImageEffect(Engine::Vector3 startPosition, Engine::Vector2 size, Engine::Vector3 scale,
                                std::shared_ptr<const Engine::Sprite> sprite, Engine::Color color,
                                Engine::MaterialPtr material, Engine::Vector3 target, int amount,
                                std::function<void()> onComplete);
    // Drops the waiting delayed effects; particles already flying go on.
    void CancelParticles();
    void ClearParticles();

    // Throws std::invalid_argument for a type outside Coins, Gems and Xp.
    void PlayEffect(ParticleType type, int amount, StartPoint from, bool useBigEmitter, float delay,
                    std::function<void()> onComplete);

    void Awake() override;
    void OnDestroy() override;

private:
    CoinParticleController* EmitterOf(ParticleType type) const;
    Engine::Routine Delayed(ParticleType type, int amount, StartPoint from, bool useBigEmitter, float delay);
};
