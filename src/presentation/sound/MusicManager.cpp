/*
 * Turns game events into cross-fades between two audio sources. Start binds the handlers to event
 * channels; a handler picks a clip and hands it to StartMusic, which begins a fade or, while one
 * is running, only stores the clip. Update then moves the fade on frame by frame, stops the
 * outgoing source when it is complete and starts a further fade if the stored clip is not the one
 * that just came in. Volumes are worked out afresh from the player's settings at every step.
 */
#include "presentation/sound/MusicManager.h"

#include <algorithm>

#include "core/events/VoidEventChannel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Events/UI/Debug.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "race/car/CarController.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/events/RaceFinishedEventChannel.h"
#include "race/flow/RaceProgress.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace Pellucor::Quarnvane {

namespace {

Engine::AudioSource* MakeSource(Engine::GameObject* owner) {
    auto* source = owner->AddComponent<Engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->SetSpatialBlend(0.0f);
    return source;
}

bool IsMainMenuScreen(UI::MenuScreen screen) {
    using UI::MenuScreen;
    switch (screen) {
        case MenuScreen::MainMenu:
        case MenuScreen::StageSelect:
        case MenuScreen::Garage:
        case MenuScreen::Store:
        case MenuScreen::InAllMainMenuScreens:
        case MenuScreen::Leaderboard:
        case MenuScreen::Events:
        case MenuScreen::PlayerTips:
            return true;
        default:
            return false;
    }
}

}  // namespace

void MusicManager::Awake() {
    // A source assigned beforehand is kept with its own settings; MakeSource's looping and spatial
    // blend apply only to those made here.
    if (!audioSource) audioSource = MakeSource(gameObject());
    if (!audioSource2) audioSource2 = MakeSource(gameObject());
}

void MusicManager::Start() {
    // A channel that is not available is skipped, so only its own trigger is lost.
    if (auto* channel = DVAssets::LoadRaceEventChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &MusicManager::OnLoadRace);
    if (auto* channel = DVAssets::MenuScreenVisibilityChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &MusicManager::OnMenuChanged);
    if (auto* channel = DVAssets::RaceFinishedChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &MusicManager::OnRaceFinished);
    if (auto* channel = DVAssets::GarageLoadedChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &MusicManager::OnGarageLoaded);
    if (auto* channel = DVAssets::FinishRaceNowChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &MusicManager::OnFinishedRaceNow);
    if (auto* channel = DVAssets::AudioSettingsChangedEventChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &MusicManager::OnAudioSettingsChanged);
}

void MusicManager::OnDestroy() {
    // The handlers are bound to this object, so they have to go before it does.
    subscriptions_.Clear();
}

// During a fade both sources play, so the clip fading out counts as well as the one fading in.
bool MusicManager::IsPlaying(const Engine::AudioClipPtr& clip) const {
    if (!audioSource || !audioSource2) return false;
    for (const Engine::AudioSource* s : {audioSource, audioSource2})
        if (s->isPlaying() && s->clip == clip) return true;
    return false;
}

bool MusicManager::IsPlayingRaceMusic() const {
    return IsPlaying(raceMusic) || IsPlaying(race2Music);
}

bool MusicManager::IsRaceClip(const Engine::AudioClipPtr& clip) const {
    return clip && (clip == raceMusic || clip == race2Music);
}

float MusicManager::GetDesiredVolume(const Engine::AudioClipPtr& clip) const {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    const UserSettings* settings = profile ? profile->userSettings() : nullptr;
    if (!settings) return 0.0f;
    const auto& audio = settings->audioSettings;
    // Clips other than the two race tracks, including the store and race-finished music, use the
    // menu volume. With fullVolumeAt 0.5, race volume 0.8 and master volume 0.5, a race track
    // plays at 0.2.
    return fullVolumeAt * (IsRaceClip(clip) ? audio.raceMusicVolume : audio.menuMusicVolume) *
           audio.masterVolume;
}

void MusicManager::RefreshVolume() {
    for (Engine::AudioSource* s : {audioSource, audioSource2})
        if (s && s->isPlaying()) s->SetVolume(GetDesiredVolume(s->clip));
}

bool MusicManager::FirstRaceDone() const {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    return profile && profile->HasCompletedFirstTutorialStep();
}

// Unlike the other handlers this one does not ask first what is playing, so a new pick can fade
// from one race track to the other; StartMusic drops the request if the same track is already on.
void MusicManager::OnLoadRace(TrackInfo*, GameMode) {
    StartMusic(Engine::Random::Range(0, 2) == 0 ? raceMusic : race2Music);
}

void MusicManager::OnMenuChanged(UI::MenuScreen screen) {
    // Until the first race is done every screen keeps the race music.
    if (!FirstRaceDone()) {
        // Either race track satisfies the check, so the second one is not swapped for the first
        // when a screen changes.
        if (!IsPlayingRaceMusic()) StartMusic(raceMusic);
        return;
    }
    // Screens outside the main menu group leave the current music as it is.
    if (!IsMainMenuScreen(screen)) return;
    if (screen == UI::MenuScreen::Store) {
        if (!IsPlayingStoreMusic()) StartMusic(storeMusic);
    } else if (!IsPlayingMenuMusic()) {
        StartMusic(menuMusic);
    }
}

void MusicManager::OnRaceFinished(Game::CarController* car, const RemoteRaceRewards::RaceReward&,
                                  const RemoteRaceRewards::RaceReward&) {
    // The null checks come first because the later conditions read through both pointers. Other
    // cars' finishes do not change the music.
    if (!car || !car->raceProgress || !car->profile.isLocalPlayer || !car->raceProgress->hasFinished())
        return;
    if (!IsPlayingFinishedRaceMusic()) StartMusic(raceFinishedMusic);
}

void MusicManager::OnGarageLoaded() {
    if (!IsPlayingMenuMusic() && FirstRaceDone()) StartMusic(menuMusic);
}

void MusicManager::OnFinishedRaceNow() {
    if (!IsPlayingFinishedRaceMusic()) StartMusic(raceFinishedMusic);
}

void MusicManager::StartMusic(const Engine::AudioClipPtr& clip) {
    if (fading_) {
        clipToPlayAfterFade_ = clip;
        return;
    }
    if (!audioSource || !audioSource2) return;
    // Between fades the outgoing source has been stopped, so the one still playing is the current
    // one. If neither plays, audioSource is taken and its silence makes the next test start a
    // fade.
    Engine::AudioSource* current = audioSource2->isPlaying() ? audioSource2 : audioSource;
    if (!current->clip || !current->isPlaying() || current->clip != clip) CrossFadeToNewTrack(clip, 1.5f);
}

// Needs both sources to exist, which StartMusic checks before the first fade. If neither source
// plays, audioSource2 is the silent outgoing one and audioSource fades in alone.
void MusicManager::CrossFadeToNewTrack(const Engine::AudioClipPtr& clip, float duration) {
    const bool firstPlays = audioSource->isPlaying();
    outgoing_ = firstPlays ? audioSource : audioSource2;
    incoming_ = firstPlays ? audioSource2 : audioSource;
    incoming_->clip = clip;
    // Silenced before Play, so the new clip is not heard at the level the source had last.
    incoming_->SetVolume(0.0f);
    // A null clip starts nothing, which turns the fade into a plain fade to silence.
    if (clip) incoming_->Play();
    fadeTimer_ = progress_ = 0.0f;
    fadeDuration_ = duration;
    // Equal to the incoming clip, so Update starts no second fade unless StartMusic overwrites it
    // meanwhile.
    clipToPlayAfterFade_ = clip;
    fading_ = true;
    StepFade();
}

void MusicManager::StepFade() {
    // One step per frame, the first at once when the fade starts.
    if (Engine::Time::frameCount() == lastStepFrame_) return;
    lastStepFrame_ = Engine::Time::frameCount();
    fadeTimer_ += Engine::Time::unscaledDeltaTime();
    // A duration of zero counts as complete at once, which also avoids the division.
    progress_ = fadeDuration_ > 0.0f ? fadeTimer_ / fadeDuration_ : 1.0f;
    const float p = std::clamp(progress_, 0.0f, 1.0f);
    // 0.3 s into a 1.5 s fade p is 0.2, so the old clip is at 0.8 of its desired volume and the
    // new one at 0.2. Reading the desired volume here lets a settings change take effect in
    // mid-fade.
    outgoing_->SetVolume(GetDesiredVolume(outgoing_->clip) * (1.0f - p));
    incoming_->SetVolume(GetDesiredVolume(incoming_->clip) * p);
}

void MusicManager::Update() {
    if (!fading_) return;
    if (progress_ < 1.0f) {
        StepFade();
        return;
    }
    // The step that reached full progress has already set this source to zero volume. It must stop
    // before a follow-up fade, because CrossFadeToNewTrack takes audioSource as the outgoing one
    // whenever it plays and would otherwise overwrite the clip that has just come in.
    outgoing_->Stop();
    fading_ = false;
    if (incoming_->clip != clipToPlayAfterFade_) CrossFadeToNewTrack(clipToPlayAfterFade_, 1.0f);
}

}  // namespace Pellucor::Quarnvane
