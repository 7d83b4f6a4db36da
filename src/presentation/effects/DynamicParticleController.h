/*
 * Declares a behaviour that keeps the state of one running effect beside its tuning values. Either
 * overload of `Emit` supplies the look of the copies, the target, the amount and a completion
 * callback; `SpawnParticles` is a routine, so copies can appear over several frames while `Update`
 * works once per frame. Target, scales and callback are single fields, not held per copy, so they
 * describe one effect at a time.
 */
#pragma once
// Copies of a UI image (a store item's picture) that fly to a target point, spinning, shrinking to
// half size as they close in, one copy every 0.05 s and at most 30. One effect at a time.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "ui/framework/MenuSoundID.h"

namespace Engine {
class Image;
class RectTransform;
struct Sprite;
}  // namespace Engine

class DynamicParticleController : public Engine::Behaviour {
public:
    struct ParticleInfo {
        Engine::Ref<Engine::Image> particleImage;
        Engine::RectTransform* rectTransform = nullptr;
        // Held per copy, so each one can move and spin differently under the shared drag and
        // acceleration.
        Engine::Vector2 velocity;
        float rotationSpeed = 0.0f;
        bool isAlive = false;
    };

    static constexpr int kMaxParticles = 30;

    Engine::Image* particleTemplate = nullptr;
    Engine::Vector2 minStartVelocity{-300, -300}, maxStartVelocity{300, 300};
    float minRotationSpeed = -180.0f, maxRotationSpeed = 180.0f;
    float drag = 1.0f;
    float acceleration = 3000.0f;
    bool playEmitSound = false;
    Pellucor::Quarnvane::UI::MenuSoundID emitSound = Pellucor::Quarnvane::UI::MenuSoundID::TAP_CLICK;
    bool playParticleExpiredSound = false;
    Pellucor::Quarnvane::UI::MenuSoundID particleExpiredSound =
        Pellucor::Quarnvane::UI::MenuSoundID::TAP_CLICK;
    bool isPlaying = false;
    Engine::Vector3 target;
    Engine::Vector3 targetScale;
    Engine::Vector3 originScale;
    // Kept squared so that it can be compared with a squared length without a square root: a
    // distance of 200 is stored as 40000.
    float travelDistanceSquared = 0.0f;
    std::function<void()> onComplete;
    std::vector<ParticleInfo> particles;
    double lastSoundTime = -1.0;

    void Emit(Engine::Image& image, Engine::Vector3 target, int amount, std::function<void()> onComplete);
    // Takes the look as separate values, for callers that have no live `Image` to copy from.
    void Emit(Engine::Vector3 originPosition, Engine::Vector2 originSizeDelta, Engine::Vector3 originScale,
              std::shared_ptr<const Engine::Sprite> originSprite, Engine::Color originColor,
              Engine::MaterialPtr originMaterial, Engine::Vector3 target, int amount,
              std::function<void()> onComplete);
    void StopPlaying();

    void Update() override;

private:
    Engine::Routine SpawnParticles(int count);
    void PlaySound(Pellucor::Quarnvane::UI::MenuSoundID sound);

    Engine::RoutineHandle spawnRoutine_{};
};
