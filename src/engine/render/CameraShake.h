#pragma once
// Camera shake: a component on a camera's object that offsets the object's local pose by the sum
// of its running shakes. A shake is smooth noise whose amplitude is its magnitude (times its
// magnitude multiplier) and whose speed is its roughness (times its roughness multiplier); it
// fades in, may fade out, and then ends. A sustained shake runs until stopped; a bump fades out at
// once after its fade-in.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class ShakeInstance {
public:
    ShakeInstance(float magnitude, float roughness, float fadeInSeconds, float fadeOutSeconds, bool sustain);

    float magnitude;
    float roughness;
    float magnitudeMultiplier = 1.0f;
    float roughnessMultiplier = 1.0f;
    Vector3 positionInfluence{0.15f, 0.15f, 0.15f};  // metres per unit of noise
    Vector3 rotationInfluence{1.0f, 1.0f, 1.0f};     // degrees per unit of noise

    // Starts fading out over `seconds`; the shake ends when the fade is over.
    void StartFadeOut(float seconds);
    bool finished() const { return finished_; }
    // 0..1: how far the shake has faded in (and not yet out).
    float fade() const { return fade_; }

    // Advances by dt seconds and returns this frame's noise in -1..1 per axis, scaled by the fade
    // and the magnitude.
    Vector3 Step(float dt);

private:
    float fadeInSeconds_, fadeOutSeconds_;
    bool sustain_;
    bool fadingIn_ = true;
    bool fadingOut_ = false;
    bool finished_ = false;
    float fade_ = 0.0f;
    float tick_;  // noise clock, advanced by roughness
};

class CameraShaker : public Behaviour {
public:
    // Starts a shake that lasts until it is faded out.
    ShakeInstance* StartShake(float magnitude, float roughness, float fadeInSeconds);
    // A one-off: fades in, then out at once, and ends.
    ShakeInstance* ShakeOnce(float magnitude, float roughness, float fadeInSeconds, float fadeOutSeconds,
                             Vector3 positionInfluence, Vector3 rotationInfluence);
    const std::vector<std::unique_ptr<ShakeInstance>>& shakes() const { return shakes_; }

    // The offsets added to the rest pose this frame.
    Vector3 positionOffset() const { return positionOffset_; }
    Vector3 rotationOffset() const { return rotationOffset_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::vector<std::unique_ptr<ShakeInstance>> shakes_;
    Vector3 restPosition_;
    Quaternion restRotation_ = Quaternion::identity();
    Vector3 positionOffset_, rotationOffset_;
};

}  // namespace Engine
