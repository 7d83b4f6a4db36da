#pragma once
// The sound of one car: engine loops per gear from the car model's pack (plus drift and airborne
// loops), the ignition after a reset, the countdown rev, the boost, rolling and sliding loops of
// the surface under the wheels, wind, landings and impacts. It sits on a child of the car; the car
// controller tells it the surface, collisions, resets and whether the camera follows it.
//
// A car lives across races: every spawn of its car puts the controller back to its start (not
// racing, not finished, no fade-out) and reuses the sources it made at the first spawn.
#include <vector>

#include "core/events/Subscription.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "online/RemoteRaceRewards.h"
#include "presentation/sound/CarSfxPack.h"
#include "ui/framework/sound/AudioSourcePool.h"

namespace Engine {
class AudioSource;
struct Collision;
}  // namespace Engine

namespace Pellucor::Quarnvane {

namespace Game {
class CarController;
}

// The pack's sources; the first eight are the engine sounds.
struct CarAudioSourcePack {
    Engine::AudioSource *Idle = nullptr, *First = nullptr, *Second = nullptr, *Third = nullptr,
                        *IgnitionAndIdle = nullptr, *CountdownAt2 = nullptr, *Jump = nullptr,
                        *Drift = nullptr, *Landing1 = nullptr, *Landing2 = nullptr, *Landing3 = nullptr,
                        *Boost = nullptr;
    Engine::AudioSource* currentlyPlaying = nullptr;

    Engine::AudioSource* GetAudioSourceByGearNr(int gear) const {
        return gear == 0 ? Idle : gear == 1 ? First : gear == 3 ? Third : Second;
    }
    static void Stop(Engine::AudioSource* source);  // volume 0, then stop
    void StopAllEngineSounds();
    void PitchAllEngineSounds(float pitch);
    bool made() const { return Idle != nullptr; }
};

// The designer's tuning of the car sound, shared by every car.
struct CarSoundDesign {
    std::vector<TrackSoundMaterial> trackSoundMaterials;
    Engine::AnimationCurve driftCurve;
    float lerpUpValue = 0.5f, lerpDownValue = 0.5f;
    float lowSpeedDeadzone = 0.1f;
    float driftFactorDeadzone = 0.1f;
    std::string impactMediumClip, impactHardClip, windClip;  // clip paths
    float pitchLerp = 0.0f;
    float maxPitchBoost = 1.5f;
    float postRaceAudioFadeOutDuration = 2.0f;
    float spatialBlend = 1.0f;
    float maxHearableDistance = 30.0f;
    float minTimeGroundedForPlayingNormalEngineSFX = 0.1f;
    float averageSpeedSumDelay = 0.08f;
    float botCarVolumeModifier = 0.4f;
    float minDriftFactorValueForRunningSFX = 0.4f;
    float minTimeNotGroundedForPlayingJumpSFX = 0.5f;
    float preStartRevFadeOutDuration = 1.5f;

    template <class V>
    void Fields(V& v) {
        v("trackSoundMaterials", trackSoundMaterials);
        v("driftCurve", driftCurve);
        v("lerpUpValue", lerpUpValue);
        v("lerpDownValue", lerpDownValue);
        v("lowSpeedDeadzone", lowSpeedDeadzone);
        v("driftFactorDeadzone", driftFactorDeadzone);
        v("impactMediumClip", impactMediumClip);
        v("impactHardClip", impactHardClip);
        v("windClip", windClip);
        v("pitchLerp", pitchLerp);
        v("maxPitchBoost", maxPitchBoost);
        v("postRaceAudioFadeOutDuration", postRaceAudioFadeOutDuration);
        v("spatialBlend", spatialBlend);
        v("maxHearableDistance", maxHearableDistance);
        v("minTimeGroundedForPlayingNormalEngineSFX", minTimeGroundedForPlayingNormalEngineSFX);
        v("averageSpeedSumDelay", averageSpeedSumDelay);
        v("botCarVolumeModifier", botCarVolumeModifier);
        v("minDriftFactorValueForRunningSFX", minDriftFactorValueForRunningSFX);
        v("minTimeNotGroundedForPlayingJumpSFX", minTimeNotGroundedForPlayingJumpSFX);
        v("preStartRevFadeOutDuration", preStartRevFadeOutDuration);
    }
};

// The design as a data asset (data/sounds).
class CarSoundDesignSO : public Engine::AssetOf<CarSoundDesignSO> {
public:
    CarSoundDesign design;
    template <class V>
    void Fields(V& v) {
        design.Fields(v);
    }
};

class CarSoundController : public Engine::Behaviour {
public:
    // Set before Awake (or before the car's first spawn); the surface clips resolve at spawn.
    CarSoundDesign design;

    void SetSoundIdentity(SoundIdentity identity) { soundIdentity = identity; }
    void SetCurrentTrackMaterial(Game::SurfaceType surface);
    const TrackSoundMaterial* GetCurrentTrackSoundMaterial() const;
    void TriggerCollisionSound(const Engine::Collision& collision);
    void DidResetCar();
    Engine::AudioSource* PlaySound(const Engine::AudioClipPtr& clip, Engine::Vector3 position, float range,
                                   float volume, float pitch, float delay);

    void OnRaceStartCountdown(int secondsLeft, bool);
    void OnCarFinished(Game::CarController* car, const RemoteRaceRewards::RaceReward&,
                       const RemoteRaceRewards::RaceReward&);
    void OnPlayerSpawned(Game::CarController* car);
    void OnRaceStarted();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Read by tests and tools.
    const CarAudioSourcePack& audioSources() const { return sources_; }
    const std::vector<Engine::AudioSource*>& trackSoundSources() const { return trackSources_; }
    const AudioSourcePool3D& audioSourcePool() const { return pool_; }
    Engine::AudioSource* preStartRevAudioSource() const { return revPlaying_ ? revSource_ : nullptr; }
    bool isRacing() const { return isRacing_; }
    bool localPlayerHasFinished() const { return localPlayerHasFinished_; }
    float mainVolume() const { return mainVolume_; }
    float currentPitch() const { return currentPitch_; }
    int currentGear() const { return currentGear_; }
    float averageSpeedFactor() const { return averageSpeedFactor_; }
    SoundIdentity soundIdentity = SoundIdentity::Opponent;

private:
    void SetupAudioSources();
    void ResetForRace();
    void UpdateSequences(float realDelta);
    void UpdateEngine(float dt);
    void UpdateBoost();
    void UpdateTrackMaterialSound(float dt);
    void UpdateLandingSound(float dt);
    bool IsLocalPlayer() const;
    float SettingsVolume() const;  // master x effects, 0 without settings

    Game::CarController* car_ = nullptr;
    const CarSfxPackSO* pack_ = nullptr;
    CarAudioSourcePack sources_;
    std::vector<Engine::AudioSource*> trackSources_;
    AudioSourcePool3D pool_;
    Engine::AudioClipPtr impactMedium_, impactHard_, wind_;
    SubscriptionList subscriptions_;

    float speed_ = 0.0f, drift_ = 0.0f, windLevel_ = 0.0f;
    int currentTrackMaterialID_ = 0;
    bool materialIDDidChange_ = false;
    float materialTransitionTimer_ = 0.0f, groundedTimer_ = 0.0f, fadeInTimer_ = 0.0f, inAirTimer_ = 0.0f;
    float localOrOtherPlayerScalar_ = 1.0f;
    float averageSpeedTimer_ = 0.0f, averageSpeedFactor_ = 0.2f;
    float postRaceAudioFadeOutTimer_ = 0.0f;
    std::vector<float> speedSamples_;
    int currentGear_ = 0;
    float timeGrounded_ = 0.0f, timeNotGrounded_ = 0.0f;
    bool isRacing_ = false, localPlayerHasFinished_ = false;
    float postRaceFadeOutScalar_ = 1.0f, mainVolume_ = 1.0f, currentPitch_ = 1.0f;

    // The countdown rev and the pause after a reset, on real time.
    Engine::AudioSource* revSource_ = nullptr;
    bool revPlaying_ = false, revStarted_ = false;
    float revStartIn_ = 0.0f, revStopIn_ = 0.0f;
    float preStartRevFadeOutDuration_ = 0.0f;
    float resumeRacingIn_ = -1.0f;
};

}  // namespace Pellucor::Quarnvane
