/*
 * Plays one car's sounds by choosing clips and setting volumes and pitches frame by frame from the
 * car's speed, drift, boost and ground contact. Awake links to the car, makes the surface and wind
 * sources and subscribes to the race events; the car's spawn then makes or refits the pack sources
 * and clears the race state. Update does its mixing once the countdown or the race start has set
 * isRacing_. It works out mainVolume_ first, since the steps after it scale by that, and runs
 * UpdateEngine before the surface sounds, which read the speed and timers it advances.
 */
#include "presentation/sound/CarSoundController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/events/IntEventChannel.h"
#include "core/events/VoidEventChannel.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collision.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "race/car/CarCompanions.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"
#include "race/events/PlayerSpawnedEventChannel.h"
#include "race/events/RaceFinishedEventChannel.h"

namespace Pellucor::Quarnvane {

namespace {

// The smallest positive float, so the "<= kEpsilon" tests below in effect ask whether a level has
// reached zero.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
constexpr float kTrackRange = 850.0f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Linear step that lands exactly on the target instead of overshooting: from 0 to 0.25 in steps of
// 0.1 it returns 0.1, 0.2, then 0.25.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Makes a looping source play `clip`: a source holding another clip is stopped and given the new
// one (it starts on the next frame); one holding the clip that is not playing starts.
void PlayLoop(Engine::AudioSource* source, const Engine::AudioClipPtr& clip) {
    if (!source || !clip) return;
    if (source->clip != clip) {
        source->Stop();
        source->clip = clip;
    } else if (!source->isPlaying()) {
        source->Play();
    }
}

// Accepts null because the rev source does not exist until the first countdown reaches two.
void StopIfPlaying(Engine::AudioSource* source) {
    if (source && source->isPlaying()) source->Stop();
}

}  // namespace

void CarAudioSourcePack::Stop(Engine::AudioSource* source) {
    if (!source) return;
    // The zero volume outlasts the stop, so whoever plays the source again has to set its volume,
    // as UpdateEngine and DidResetCar do.
    source->SetVolume(0.0f);
    source->Stop();
}

void CarAudioSourcePack::StopAllEngineSounds() {
    // Landings, the boost and the separate countdown rev source are not in this list and play on.
    for (Engine::AudioSource* s : {Idle, First, Second, Third, IgnitionAndIdle, CountdownAt2, Jump, Drift})
        if (s && s->isPlaying()) Stop(s);
}

// Silent sources get the pitch too, so a loop started later in the same frame begins at the right
// pitch.
void CarAudioSourcePack::PitchAllEngineSounds(float pitch) {
    for (Engine::AudioSource* s : {Idle, First, Second, Third, IgnitionAndIdle, CountdownAt2, Jump, Drift})
        if (s) s->SetPitch(pitch);
}

void CarSoundController::Awake() {
    car_ = GetComponentInParent<Game::CarController>(true);
    if (car_) car_->soundController = this;
    pool_.Init(gameObject(), 4);
    // The index fixes the role: UpdateTrackMaterialSound uses 0 for rolling, 1 for sliding and 3
    // for wind. Wind has no position in the scene, hence its spatial blend of 0.
    for (int i = 0; i < 4; ++i) {
        auto* source = gameObject()->AddComponent<Engine::AudioSource>();
        source->playOnAwake = false;
        source->SetVolume(0.0f);
        source->SetMaxDistance(kTrackRange);
        source->loop = i != 2;
        source->SetSpatialBlend(i == 3 ? 0.0f : 1.0f);
        trackSources_.push_back(source);
    }
    // A channel that is not there is skipped. The subscriptions are gathered in one list so that
    // OnDestroy can drop them together.
    if (auto* channel = DVAssets::RaceStartCountdownChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &CarSoundController::OnRaceStartCountdown);
    if (auto* channel = DVAssets::RaceFinishedChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &CarSoundController::OnCarFinished);
    if (auto* channel = DVAssets::PlayerSpawnedChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &CarSoundController::OnPlayerSpawned);
    if (auto* channel = DVAssets::RaceStartedChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &CarSoundController::OnRaceStarted);
}

// Values for the time before a spawn; ResetForRace sets both again when the car spawns.
void CarSoundController::Start() {
    postRaceAudioFadeOutTimer_ = design.postRaceAudioFadeOutDuration;
    if (!IsLocalPlayer()) localOrOtherPlayerScalar_ = design.botCarVolumeModifier;
}

void CarSoundController::OnDestroy() {
    subscriptions_.Clear();
    // The car's link is cleared only while it still points here, so another controller that has
    // taken over is not unhooked.
    if (car_ && car_->soundController == this) car_->soundController = nullptr;
}

// Without a car this is false, so the controller gets the opponents' volume.
bool CarSoundController::IsLocalPlayer() const {
    return car_ && car_->profile.isLocalPlayer;
}

// Update asks for this per frame, so a changed setting is heard at once; the rev and the ignition
// take it once, when they are set up. A master of 0.8 and effects of 0.5 give 0.4.
float CarSoundController::SettingsVolume() const {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    const UserSettings* settings = profile ? profile->userSettings() : nullptr;
    if (!settings) return 0.0f;
    return settings->audioSettings.masterVolume * settings->audioSettings.sfxVolume;
}

// A surface missing from the table keeps the current material; if one is listed twice, the later
// entry wins. The change flag is only raised here and stays up until UpdateTrackMaterialSound has
// used it, so several calls between two frames lose nothing.
void CarSoundController::SetCurrentTrackMaterial(Game::SurfaceType surface) {
    int id = currentTrackMaterialID_;
    for (size_t i = 0; i < design.trackSoundMaterials.size(); ++i)
        if (design.trackSoundMaterials[i].surface == surface) id = static_cast<int>(i);
    if (id != currentTrackMaterialID_) materialIDDidChange_ = true;
    currentTrackMaterialID_ = id;
}

// Null when the table is empty, since the index starts at 0. The pointer refers into the design's
// vector and must not be kept across a change of that table.
const TrackSoundMaterial* CarSoundController::GetCurrentTrackSoundMaterial() const {
    if (currentTrackMaterialID_ < 0 ||
        currentTrackMaterialID_ >= static_cast<int>(design.trackSoundMaterials.size()))
        return nullptr;
    return &design.trackSoundMaterials[static_cast<size_t>(currentTrackMaterialID_)];
}

void CarSoundController::OnPlayerSpawned(Game::CarController* car) {
    // The channel reports spawns of other cars too. Past this test car_ is not null, which
    // SetupAudioSources relies on.
    if (!car || car != car_) return;
    SetupAudioSources();
    ResetForRace();
}

void CarSoundController::SetupAudioSources() {
    const CarDefinition* definition = car_->GetCarDefinition();
    pack_ = definition ? Engine::AssetStore::Current().Find<CarSfxPackSO>(definition->SfxPack) : nullptr;
    // Gives the loop below entries to read when the car has no pack. pack_ itself stays null, and
    // the boost and landing code test it.
    static const CarSfxPackSO silentPack;
    const CarSfxPackSO& pack = pack_ ? *pack_ : silentPack;
    for (TrackSoundMaterial& m : design.trackSoundMaterials) {
        m.normalClip = SoundClips::Get(m.normal);
        m.driftingClip = SoundClips::Get(m.drifting);
    }
    impactMedium_ = SoundClips::Get(design.impactMediumClip);
    impactHard_ = SoundClips::Get(design.impactHardClip);
    wind_ = SoundClips::Get(design.windClip);

    // The sources are made at the first spawn and reused at every later one.
    const bool make = !sources_.made();
    // Slots and entries are matched by position, so both lists must keep the same order, with the
    // eight engine sounds in front because the loop flag depends on the index.
    Engine::AudioSource** slots[] = {&sources_.Idle,     &sources_.First,           &sources_.Second,
                                     &sources_.Third,    &sources_.IgnitionAndIdle, &sources_.CountdownAt2,
                                     &sources_.Jump,     &sources_.Drift,           &sources_.Landing1,
                                     &sources_.Landing2, &sources_.Landing3,        &sources_.Boost};
    const CarSfx* entries[] = {
        &pack.idle, &pack.first, &pack.second,   &pack.third,    &pack.ignitionAndIdle, &pack.preStartRevving,
        &pack.jump, &pack.drift, &pack.landing1, &pack.landing2, &pack.landing3,        &pack.boost};
    for (int i = 0; i < 12; ++i) {
        // The flag is read before the loop because made() looks at Idle alone and would turn true
        // after the first pass, leaving the other eleven sources unmade.
        if (make) {
            *slots[i] = gameObject()->AddComponent<Engine::AudioSource>();
            (*slots[i])->playOnAwake = false;
        }
        Engine::AudioSource* source = *slots[i];
        // At a later spawn the source may still be sounding from the previous race.
        source->Stop();
        source->clip = SoundClips::Get(entries[i]->audioClip);
        source->SetVolume(entries[i]->volume * pack.mainVolume);
        // Landings and the boost play once through. UpdateBoost starts the boost again if its clip
        // ends while the car is still boosting.
        source->loop = i < 8;
        source->SetSpatialBlend(design.spatialBlend);
        source->SetMaxDistance(design.maxHearableDistance);
    }
    // Has to follow the loop, which gives all twelve sources the design's maximum distance.
    sources_.Boost->SetMinDistance(3.0f);
    sources_.Boost->SetMaxDistance(50.0f);
    sources_.currentlyPlaying = nullptr;
}

// A spawn starts a race afresh for this car, also when it raced before.
void CarSoundController::ResetForRace() {
    isRacing_ = false;
    localPlayerHasFinished_ = false;
    postRaceAudioFadeOutTimer_ = design.postRaceAudioFadeOutDuration;
    postRaceFadeOutScalar_ = 1.0f;
    localOrOtherPlayerScalar_ = IsLocalPlayer() ? 1.0f : design.botCarVolumeModifier;
    fadeInTimer_ = groundedTimer_ = inAirTimer_ = timeGrounded_ = timeNotGrounded_ = 0.0f;
    speed_ = drift_ = windLevel_ = 0.0f;
    currentPitch_ = 1.0f;
    averageSpeedTimer_ = 0.0f;
    // An average of 0.2 lies below the first gear threshold of 0.6, so the car starts on the idle
    // loop until real samples arrive.
    averageSpeedFactor_ = 0.2f;
    speedSamples_.clear();
    currentGear_ = 0;
    // Cancels a resume still pending from DidResetCar, which would otherwise set the car racing
    // ahead of the new countdown.
    resumeRacingIn_ = -1.0f;
    revPlaying_ = revStarted_ = false;
    StopIfPlaying(revSource_);
    for (Engine::AudioSource* s : trackSources_) {
        s->Stop();
        s->SetVolume(0.0f);
    }
}

void CarSoundController::OnRaceStartCountdown(int secondsLeft, bool) {
    if (secondsLeft == 0) isRacing_ = true;
    if (secondsLeft != 2) return;
    // The rev starts after a random delay and stops 2.3 s plus a random tail after this call.
    if (!revSource_) {
        revSource_ = gameObject()->AddComponent<Engine::AudioSource>();
        revSource_->playOnAwake = false;
    }
    const CarSfx* entry = pack_ ? &pack_->preStartRevving : nullptr;
    revSource_->clip = entry ? SoundClips::Get(entry->audioClip) : nullptr;
    revSource_->loop = true;
    revSource_->SetSpatialBlend(design.spatialBlend);
    revSource_->SetMaxDistance(design.maxHearableDistance);
    // Set once for the whole rev, so a settings change while it sounds does not reach it.
    revSource_->SetVolume(
        entry ? entry->volume * localOrOtherPlayerScalar_ * SettingsVolume() * pack_->mainVolume : 0.0f);
    preStartRevFadeOutDuration_ = Engine::Random::Range(0.0f, design.preStartRevFadeOutDuration);
    // The start comes 0.2 to 1.8 s after the call, ahead of the earliest possible stop at 2.3 s.
    revStartIn_ = static_cast<float>(Engine::Random::Range(200, 1800)) / 1000.0f;
    // The tail is cut to whole milliseconds: 1.2345 s becomes 1.234, so the rev stops after 3.534
    // s.
    revStopIn_ = std::floor(preStartRevFadeOutDuration_ * 1000.0f) / 1000.0f + 2.3f;
    revPlaying_ = true;
    revStarted_ = false;
}

void CarSoundController::OnCarFinished(Game::CarController* car, const RemoteRaceRewards::RaceReward&,
                                       const RemoteRaceRewards::RaceReward&) {
    // Any car's controller reacts to the local player's finish, not to its own car's, so opponents
    // fade out along with the player.
    if (car && car->profile.isLocalPlayer) localPlayerHasFinished_ = true;
}

void CarSoundController::OnRaceStarted() {
    isRacing_ = true;
}

void CarSoundController::DidResetCar() {
    // Done even when not racing, so the surface sounds fade in afresh after a reset.
    fadeInTimer_ = 0.0f;
    // A second reset during the pause ends here and does not lengthen the wait already running.
    if (!isRacing_) return;
    isRacing_ = false;
    // Must come before the ignition starts, because the ignition is itself one of the engine
    // sounds stopped and zeroed here.
    sources_.StopAllEngineSounds();
    if (sources_.IgnitionAndIdle && pack_ && gameObject()->activeInHierarchy()) {
        sources_.IgnitionAndIdle->SetVolume(pack_->ignitionAndIdle.volume * localOrOtherPlayerScalar_ *
                                            SettingsVolume());
        sources_.IgnitionAndIdle->Play();
    }
    // While isRacing_ is false Update returns before UpdateEngine, so the ignition loop is left
    // alone for 2.1 s. After that the first engine loop to start stops it.
    resumeRacingIn_ = 2.1f;
}

void CarSoundController::UpdateSequences(float realDelta) {
    // A negative value means nothing is pending. With 0.01 s left, a frame of 0.016 s takes it to
    // -0.006, which sets the car racing once and disables the timer.
    if (resumeRacingIn_ >= 0.0f) {
        resumeRacingIn_ -= realDelta;
        if (resumeRacingIn_ < 0.0f) isRacing_ = true;
    }
    if (!revPlaying_ || !revSource_) return;
    // Both times count from the countdown call, so a late start shortens the rev instead of moving
    // its end.
    revStartIn_ -= realDelta;
    revStopIn_ -= realDelta;
    if (!revStarted_ && revStartIn_ <= 0.0f) {
        revStarted_ = true;
        if (revSource_->clip) revSource_->Play();
    }
    // Tested after the start, so if one long frame passes both times the rev still ends up
    // stopped.
    if (revStopIn_ <= 0.0f) {
        revSource_->Stop();
        revPlaying_ = false;
    }
}

void CarSoundController::Update() {
    // Runs on unscaled time and ahead of the early returns, so the rev and the reset pause go on
    // while the game is paused or the car is not racing.
    UpdateSequences(Engine::Time::unscaledDeltaTime());
    // Slow motion below 0.99 counts as a pause too. The engine loop comes back by itself, since
    // UpdateEngine restarts a chosen source that is not playing.
    if (Engine::Time::timeScale() < 0.99f) {
        sources_.StopAllEngineSounds();
        return;
    }
    // The steps below use car_ and the pack sources on the strength of this test; the sources
    // exist from the first spawn on.
    if (!isRacing_ || !car_ || !sources_.made()) return;
    const float dt = Engine::Time::deltaTime();
    // With a duration of 2 s, half a second after the finish the timer is at 1.5 and the scalar at
    // 0.75. The last step may take the timer below zero, hence the max.
    if (localPlayerHasFinished_ && postRaceAudioFadeOutTimer_ > 0.0f) {
        postRaceAudioFadeOutTimer_ -= dt;
        postRaceFadeOutScalar_ =
            design.postRaceAudioFadeOutDuration > 0.0f
                ? std::max(0.0f, postRaceAudioFadeOutTimer_ / design.postRaceAudioFadeOutDuration)
                : 0.0f;
    }
    // Kept in a member because PlaySound also uses it for impacts that arrive outside Update.
    mainVolume_ = SettingsVolume() * localOrOtherPlayerScalar_ * postRaceFadeOutScalar_;
    UpdateEngine(dt);
    UpdateBoost();
    UpdateTrackMaterialSound(dt);
    UpdateLandingSound(dt);
}

void CarSoundController::UpdateEngine(float dt) {
    // Samples gather until the timer drops below zero, and the next frame averages them instead of
    // sampling. With a delay of 0.08 s and frames of 0.03 s that is three samples, then the
    // average. This keeps brief speed changes from switching gears.
    if (averageSpeedTimer_ < 0.0f && !speedSamples_.empty()) {
        float sum = 0.0f;
        for (float s : speedSamples_) sum += s;
        averageSpeedFactor_ = sum / static_cast<float>(speedSamples_.size());
        speedSamples_.clear();
        averageSpeedTimer_ = design.averageSpeedSumDelay;
    } else {
        speedSamples_.push_back(Clamp01(car_->speedFactor));
        averageSpeedTimer_ -= dt;
    }
    // The comparisons are strict: 0.85 gives gear 2, while exactly 0.6 stays at gear 0.
    currentGear_ = averageSpeedFactor_ > 0.9f   ? 3
                   : averageSpeedFactor_ > 0.8f ? 2
                   : averageSpeedFactor_ > 0.6f ? 1
                                                : 0;

    const bool grounded = car_->isGrounded;
    // One of the two times is always zero; the other is held against the design's minimum times
    // when a loop is chosen.
    if (grounded) {
        timeGrounded_ += dt;
        timeNotGrounded_ = 0.0f;
    } else {
        timeNotGrounded_ += dt;
        timeGrounded_ = 0.0f;
    }

    // Each car pitches up with its own boost.
    const bool boosting = car_->driftBoost && car_->driftBoost->isBoostingManually;
    const float targetPitch = boosting ? design.maxPitchBoost : 1.0f;
    // Covers a share of the remaining distance per frame: with a pitchLerp of 5 and a frame of
    // 0.02 s, 1.0 moves a tenth of the way to 1.5, to 1.05. The clamp prevents overshoot on long
    // frames, and a pitchLerp of 0 leaves the pitch at 1.
    currentPitch_ += (targetPitch - currentPitch_) * Clamp01(dt * design.pitchLerp);
    sources_.PitchAllEngineSounds(currentPitch_);

    Engine::AudioSource* chosen = nullptr;
    const CarSfx* entry = nullptr;
    static const CarSfxPackSO silentPack;
    const CarSfxPackSO& pack = pack_ ? *pack_ : silentPack;
    // Drift comes first, even in the air, then the airborne loop, then the gear. Between the
    // minimum times nothing is chosen and the current loop carries on, so with the default 0.5 s a
    // short hop does not interrupt the engine.
    if (IsLocalPlayer() && std::fabs(car_->driftFactor) > design.minDriftFactorValueForRunningSFX) {
        chosen = sources_.Drift;
        entry = &pack.drift;
    } else if (timeNotGrounded_ > design.minTimeNotGroundedForPlayingJumpSFX) {
        chosen = sources_.Jump;
        entry = &pack.jump;
    } else if (timeGrounded_ > design.minTimeGroundedForPlayingNormalEngineSFX) {
        chosen = sources_.GetAudioSourceByGearNr(currentGear_);
        entry = &pack.GetGear(currentGear_);
    }
    if (chosen) {
        // Starting one loop ends the previous one, so a single engine loop sounds at a time. A
        // chosen source without a clip leaves the engine silent.
        if (!chosen->isPlaying()) {
            sources_.StopAllEngineSounds();
            if (chosen->clip) chosen->Play();
        }
        // Needed after each start as well, because being stopped has left the source at volume
        // zero.
        chosen->SetVolume(entry->volume * pack.mainVolume * mainVolume_);
    }

    if (grounded)
        groundedTimer_ += dt;
    else
        groundedTimer_ = 0.0f;
    fadeInTimer_ += dt;

    if (!car_->enablePhysics) {
        speed_ = 0.0f;
    } else if (grounded) {
        const float dead = design.lowSpeedDeadzone;
        // Stretches the range above the deadzone to 0..1: with a deadzone of 0.1, a speed factor
        // of 0.55 gives 0.45 / 0.9 = 0.5. A deadzone of 1 or more would divide by zero or less, so
        // it counts as standing still.
        const float target = dead >= 1.0f ? 0.0f : Clamp01((car_->speedFactor - dead) / (1.0f - dead));
        // Linear ramps that stop at the target; at 0.5 per second, going from 0 to 1 takes two
        // seconds.
        speed_ = target > speed_ ? std::min(target, speed_ + design.lerpUpValue * dt)
                                 : std::max(target, speed_ - design.lerpDownValue * dt);
    } else {
        // In the air the level eases towards 0.25 whatever the car's speed. A frame of 0.02 s
        // gives t = 0.06 and covers about 1 percent of the gap.
        const float t = Clamp01(dt * 3.0f);
        speed_ += (0.25f - speed_) * (3.0f * t * t - 2.0f * t * t * t);
    }
}

void CarSoundController::UpdateBoost() {
    const DriftBoost* boost = car_->driftBoost;
    Engine::AudioSource* source = sources_.Boost;
    if (!boost || !source || !pack_) return;
    const float level = pack_->boost.volume * pack_->mainVolume * mainVolume_;
    // After the local player's finish no new boost sound starts, but one already playing goes on,
    // fading with mainVolume_, until its boost ends.
    if (boost->isBoostingManually && !source->isPlaying() && !localPlayerHasFinished_ && source->clip) {
        source->SetVolume(level);
        source->Play();
    }
    if (!source->isPlaying()) return;
    // Full volume until the tank falls below a tenth, then fading with it: a level of 0.05 gives
    // half.
    if (boost->isBoostingManually)
        source->SetVolume(Clamp01(boost->normalizedActualTankLevel / 0.1f) * level);
    else
        source->Stop();
}

void CarSoundController::UpdateTrackMaterialSound(float dt) {
    // Surface and wind loops end at once at the finish, while the engine fades out through
    // mainVolume_.
    if (localPlayerHasFinished_) {
        for (Engine::AudioSource* s : trackSources_)
            if (s->isPlaying()) {
                s->Stop();
                s->SetVolume(0.0f);
            }
        return;
    }
    const float driftDead = design.driftFactorDeadzone;
    const float a =
        driftDead >= 1.0f ? 0.0f : Clamp01((std::fabs(car_->driftFactor) - driftDead) / (1.0f - driftDead));
    // Quiets the slide of a car that hardly moves: a velocity factor of 0.05 against a deadzone of
    // 0.1 gives 0.5.
    const float b =
        design.lowSpeedDeadzone <= 0.0f ? 0.0f : Clamp01(car_->velocityFactor / design.lowSpeedDeadzone);
    // The product has lost the direction, so the sign is put back. When the drift changes sides,
    // drift_ then passes through zero and the sliding level follows it; from -1 to 1 takes a third
    // of a second.
    const float driftTarget = std::copysign(a * b, car_->driftFactor);
    drift_ = MoveTowards(drift_, driftTarget, 6.0f * dt);
    const float c =
        Clamp01(design.driftCurve.length() ? design.driftCurve.Evaluate(std::fabs(drift_)) : 0.0f);

    if (materialIDDidChange_)
        materialTransitionTimer_ = 0.5f;
    else
        materialTransitionTimer_ = std::max(0.0f, materialTransitionTimer_ - dt);
    // After a surface change the timer starts at 0.5, so this stays 0 for 0.2 s and then rises to
    // 1 over 0.3 s; at 0.15 left it is 0.5. The new clip is put in once it leaves zero.
    const float g = 1.0f - Clamp01(materialTransitionTimer_ / 0.3f);
    // Zero in the air, which stops both surface loops, and back to full 0.1 s after touching down.
    const float gr = Clamp01(groundedTimer_ / 0.1f);
    // Silent for the first half second of racing after a spawn or reset, half way at 0.75 s and
    // full at 1 s.
    const float fi = Clamp01((fadeInTimer_ - 0.5f) * 2.0f);
    // Limits rolling and the speed part of the wind to the car the camera follows; sliding does
    // not depend on it.
    const float f = soundIdentity == SoundIdentity::CameraTarget ? 1.0f : 0.0f;
    const float loud = std::max(c, speed_);

    if (const TrackSoundMaterial* m = GetCurrentTrackSoundMaterial()) {
        Engine::AudioSource* rolling = trackSources_[0];
        const float h = f * g * gr;
        if (h <= kEpsilon) {
            StopIfPlaying(rolling);
        } else {
            PlayLoop(rolling, m->normalClip);
            rolling->SetVolume(fi * m->normalVolume * h * 1.5f * mainVolume_ * loud);
            // The pitch factor runs from 0.8 at rest to 1.6 at full speed.
            rolling->SetPitch(m->normalPitch * (0.8f + 0.8f * Clamp01(speed_)));
        }
        Engine::AudioSource* sliding = trackSources_[1];
        if (c * g * gr <= kEpsilon) {
            StopIfPlaying(sliding);
        } else {
            PlayLoop(sliding, m->driftingClip);
            sliding->SetVolume(fi * m->driftingVolume * mainVolume_ * 2.0f * loud);
            sliding->SetPitch(m->driftingPitch);
        }
    }
    // Left standing, the flag would hold the transition timer at 0.5 and keep the surface loops
    // silent.
    materialIDDidChange_ = false;

    // Wind sets in above a speed factor of 0.9, so 0.95 gives 0.5. Being airborne raises it to at
    // least 0.6 at any speed.
    float w = f * Clamp01((car_->speedFactor - 0.9f) / 0.1f);
    if (!car_->isGrounded && car_->enablePhysics) w = std::max(w, 0.6f);
    // Builds up fully in a third of a second and dies away in a fifth.
    windLevel_ = w > windLevel_ ? std::min(w, windLevel_ + 3.0f * dt) : std::max(w, windLevel_ - 5.0f * dt);
    Engine::AudioSource* windSource = trackSources_[3];
    if (windLevel_ <= kEpsilon) {
        StopIfPlaying(windSource);
    } else {
        PlayLoop(windSource, wind_);
        windSource->SetVolume(windLevel_ * 0.1f * mainVolume_);
        windSource->SetPitch(0.9f + 0.4f * Clamp01(windLevel_));
    }
}

void CarSoundController::UpdateLandingSound(float dt) {
    if (localPlayerHasFinished_) return;
    if (!car_->isGrounded && car_->enablePhysics) {
        inAirTimer_ += dt;
        return;
    }
    // Hops of 0.3 s or less land silently. The timer is cleared below on any grounded frame, so
    // one landing sounds once.
    if (inAirTimer_ > 0.3f && pack_) {
        // Each landing source is paired with another entry's volume.
        const int r = Engine::Random::Range(0, 3);
        Engine::AudioSource* source = r == 0   ? sources_.Landing1
                                      : r == 1 ? sources_.Landing2
                                               : sources_.Landing3;
        const CarSfx& entry = r == 0 ? pack_->landing3 : r == 1 ? pack_->landing1 : pack_->landing2;
        if (source && source->clip) {
            // Longer flights land louder: half a second in the air gives half the entry's level,
            // one second the full level.
            source->SetVolume(inAirTimer_ * entry.volume * pack_->mainVolume * mainVolume_);
            source->Play();
        }
    }
    inAirTimer_ = 0.0f;
}

void CarSoundController::TriggerCollisionSound(const Engine::Collision& collision) {
    // The test for contacts also guards the averages below against dividing by zero.
    if (localPlayerHasFinished_ || collision.contacts.empty()) return;
    Engine::Vector3 point, normal;
    for (const Engine::ContactPoint& contact : collision.contacts) {
        point = point + contact.point;
        normal = normal + contact.normal;
    }
    const float n = static_cast<float>(collision.contacts.size());
    point = point / n;
    normal = normal / n;
    // Speed along the averaged contact normal, so a glancing scrape counts for little even at high
    // speed.
    const float s = Engine::Vector3::Dot(collision.relativeVelocity, normal);
    if (const Engine::GameObject* other = collision.gameObject.get()) {
        // Touching the ground is no impact; UpdateLandingSound takes care of landings.
        const int layer = other->layer();
        if (layer == Engine::Layers::NameToLayer("Track") || layer == Engine::Layers::NameToLayer("Terrain"))
            return;
    }
    // A speed of 9 gives 8 / 8 * 1.5 = 1.5, and the cap of 1.75 * 1.5 is reached at 15. Above 18
    // the hard clip takes over: 19 gives 1.0, and from 20.65 on it stays at 1.33. Speeds of 1 or
    // less make no sound.
    if (s > 1.0f && s < 18.0f)
        PlaySound(impactMedium_, point, kTrackRange, std::min((s - 1.0f) / 8.0f, 1.75f) * 1.5f,
                  Engine::Random::Range(0.6f, 1.5f), 0.0f);
    else if (s > 18.0f)
        PlaySound(impactHard_, point, kTrackRange, std::clamp((s - 14.0f) / 5.0f, 0.0f, 1.33f), 1.0f, 0.0f);
}

Engine::AudioSource* CarSoundController::PlaySound(const Engine::AudioClipPtr& clip, Engine::Vector3 position,
                                                   float range, float volume, float pitch, float delay) {
    // Callers must expect null, both for a missing clip and while the object is inactive.
    if (!gameObject()->activeInHierarchy() || !clip) return nullptr;
    return pool_.Play(clip, position, range, mainVolume_ * volume, pitch, delay);
}

}  // namespace Pellucor::Quarnvane
