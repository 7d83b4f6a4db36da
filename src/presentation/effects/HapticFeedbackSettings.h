/*
 * Stores the haptic tuning with defaults in code and lists it by name for a visitor. `Fields`
 * hands the visitor a text key and a reference to the member, one pair at a time, so one list
 * serves any visitor that accepts these types. The overrides in `debug` are passed as a single
 * value, and that type has its own `Fields` for a visitor that descends into it.
 */
#pragma once
// The car's haptic feedback settings (designer data asset): the player's switch, the curves and
// clips, and the tuning of the continuous vibration. `debug` holds developer overrides.
#include "engine/assets/Asset.h"
#include "engine/math/AnimationCurve.h"
#include "platform/HapticsLibrary.h"

namespace Pellucor::Quarnvane {

class HapticFeedbackSettings : public Engine::AssetOf<HapticFeedbackSettings> {
public:
    struct Debug {
        bool isOnCurb = false;
        bool isBoosting = false;
        bool drawGraphs = false;
        // Since only values above 0 take effect, an override cannot force a factor of exactly 0.
        float speedFactor = 0.0f;  // used instead of the car's when above 0
        float driftFactor = 0.0f;  // likewise
        bool callPlayOnAmplitudeChange = false;
        float minAmplitudeChange = 0.1f;

        template <class V>
        void Fields(V& v) {
            // The key is a separate string, so renaming the member does not change it; changing
            // the string does change the name a visitor sees.
            v("isOnCurb", isOnCurb);
            v("isBoosting", isBoosting);
            v("drawGraphs", drawGraphs);
            v("speedFactor", speedFactor);
            v("driftFactor", driftFactor);
            v("callPlayOnAmplitudeChange", callPlayOnAmplitudeChange);
            v("minAmplitudeChange", minAmplitudeChange);
        }
    };

    bool useHapticFeedback = true;
    bool forceEnableAdvancedMode = false;
    // Runs in a straight line from 0 at input 0 to 0.1 at input 1, so an input of 0.5 gives 0.05.
    // The two curves below return their input unchanged between 0 and 1.
    Engine::AnimationCurve driftAmplitudeCurve = Engine::AnimationCurve::Linear(0, 0, 1, 0.1f);
    Engine::AnimationCurve speedFactorCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve curbAmplitudeCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Platform::HapticClip landingDirtClip;
    Platform::HapticClip landingAsphaltClip;
    Platform::HapticClip lightImpactClip;
    Platform::HapticClip mediumImpactClip;
    Platform::HapticClip heavyImpactClip;
    Platform::HapticClip curbingClip;
    float secondsBeforeStartingContinuousVibration = 0.5f;
    float offTrackAmplitude = 0.4f;
    // A factor, not an amplitude: 1.1 raises whatever it multiplies by a tenth, and 1 would leave
    // it unchanged.
    float onDirtMultiplier = 1.1f;
    float driftAmplitude = 0.6f;
    float loopDuration = 0.5f;
    float minSpeedFactor = 0.2f;
    float clipDuration = 0.2f;
    float clipAmplitude = 0.4f;
    float boostRampUpTime = 1.0f;
    float boostRampDownTime = 0.5f;
    float boostPower = 0.4f;
    float curbFrequency = 1.0f;
    float curbPower = 1.0f;
    Debug debug;

    // Members are passed as modifiable references, so a visitor can read them or fill them in. A
    // new member must be added here as well, or visitors never reach it and it keeps its default.
    template <class V>
    void Fields(V& v) {
        v("useHapticFeedback", useHapticFeedback);
        v("forceEnableAdvancedMode", forceEnableAdvancedMode);
        v("driftAmplitudeCurve", driftAmplitudeCurve);
        v("speedFactorCurve", speedFactorCurve);
        v("curbAmplitudeCurve", curbAmplitudeCurve);
        v("landingDirtClip", landingDirtClip);
        v("landingAsphaltClip", landingAsphaltClip);
        v("lightImpactClip", lightImpactClip);
        v("mediumImpactClip", mediumImpactClip);
        v("heavyImpactClip", heavyImpactClip);
        v("curbingClip", curbingClip);
        v("secondsBeforeStartingContinuousVibration", secondsBeforeStartingContinuousVibration);
        v("offTrackAmplitude", offTrackAmplitude);
        v("onDirtMultiplier", onDirtMultiplier);
        v("driftAmplitude", driftAmplitude);
        v("loopDuration", loopDuration);
        v("minSpeedFactor", minSpeedFactor);
        v("clipDuration", clipDuration);
        v("clipAmplitude", clipAmplitude);
        v("boostRampUpTime", boostRampUpTime);
        v("boostRampDownTime", boostRampDownTime);
        v("boostPower", boostPower);
        v("curbFrequency", curbFrequency);
        v("curbPower", curbPower);
        v("debug", debug);
    }
};

}  // namespace Pellucor::Quarnvane
