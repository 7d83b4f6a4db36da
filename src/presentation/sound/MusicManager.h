#pragma once
// The game's music on two sources between which it cross-fades: the menu, two race tracks, the
// store and the race-finished track, chosen from events (garage loaded, screen changes, race
// loading, the local player's finish, the developer's finish-now) and played at the player's
// music volumes. Fades run on unscaled time, so they go on while the game is paused; a request
// during a fade waits for its end (the latest wins) and then fades in over one second.
#include <cstdint>
#include <string>

#include "core/events/Subscription.h"
#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "enums/GameEnums.h"
#include "online/RemoteRaceRewards.h"
#include "ui/framework/MenuScreen.h"

namespace Engine {
class AudioSource;
}

namespace Pellucor::Quarnvane {

class TrackInfo;
namespace Game {
class CarController;
}

class MusicManager : public Engine::Behaviour {
public:
    float fullVolumeAt = 0.0f;
    Engine::AudioClipPtr menuMusic, raceMusic, race2Music, storeMusic, raceFinishedMusic;
    // Made on Awake when not given: looping and flat.
    Engine::AudioSource* audioSource = nullptr;
    Engine::AudioSource* audioSource2 = nullptr;

    bool IsPlayingMenuMusic() const { return IsPlaying(menuMusic); }
    bool IsPlayingRaceMusic() const;
    bool IsPlayingStoreMusic() const { return IsPlaying(storeMusic); }
    bool IsPlayingFinishedRaceMusic() const { return IsPlaying(raceFinishedMusic); }
    // fullVolumeAt x race or menu music volume x master volume; 0 without audio settings.
    float GetDesiredVolume(const Engine::AudioClipPtr& clip) const;
    void RefreshVolume();
    void StartMusic(const Engine::AudioClipPtr& clip);
    bool isFading() const { return fading_; }
    const Engine::AudioClipPtr& clipToPlayAfterFade() const { return clipToPlayAfterFade_; }

    void OnLoadRace(TrackInfo* track, GameMode mode);
    void OnMenuChanged(UI::MenuScreen screen);
    void OnRaceFinished(Game::CarController* car, const RemoteRaceRewards::RaceReward&,
                        const RemoteRaceRewards::RaceReward&);
    void OnGarageLoaded();
    void OnFinishedRaceNow();
    void OnAudioSettingsChanged() { RefreshVolume(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsPlaying(const Engine::AudioClipPtr& clip) const;
    bool IsRaceClip(const Engine::AudioClipPtr& clip) const;
    bool FirstRaceDone() const;
    void CrossFadeToNewTrack(const Engine::AudioClipPtr& clip, float duration);
    void StepFade();

    SubscriptionList subscriptions_;
    bool fading_ = false;
    Engine::AudioSource* outgoing_ = nullptr;
    Engine::AudioSource* incoming_ = nullptr;
    float fadeTimer_ = 0.0f, fadeDuration_ = 1.0f, progress_ = 0.0f;
    Engine::AudioClipPtr clipToPlayAfterFade_;
    std::uint64_t lastStepFrame_ = ~std::uint64_t{0};
};

// The music tracks and their level as a data asset (data/sounds); clips are paths under the sounds
// folder.
class MusicTracksSO : public Engine::AssetOf<MusicTracksSO> {
public:
    float fullVolumeAt = 0.5f;
    std::string menuMusic, raceMusic, race2Music, storeMusic, raceFinishedMusic;

    template <class V>
    void Fields(V& v) {
        v("fullVolumeAt", fullVolumeAt);
        v("menuMusic", menuMusic);
        v("raceMusic", raceMusic);
        v("race2Music", race2Music);
        v("storeMusic", storeMusic);
        v("raceFinishedMusic", raceFinishedMusic);
    }
};

}  // namespace Pellucor::Quarnvane
