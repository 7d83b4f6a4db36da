/*
 * Plays one main voice, which may wait out a delay, and a list of one-shots that share its
 * settings, telling the back end of starts, pauses, resumes and stops. The play calls only set
 * voices up; once per frame Advance moves them by time and pitch and drops the ended ones, and
 * CollectVoices then hands copies to the mixer. One state covers them all, so a pause or stop
 * takes in the main voice, its delay and the one-shots together.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/io/Debug.h"

namespace Engine {

namespace {
// Infinities go to the nearer limit; only NaN takes the fallback.
float Clamped(float v, float lo, float hi, float fallback) {
    return std::isnan(v) ? fallback : std::clamp(v, lo, hi);
}
}  // namespace

void AudioSource::SetVolume(float v) {
    volume_ = Clamped(v, 0.0f, 1.0f, 1.0f);
}
void AudioSource::SetPitch(float p) {
    pitch_ = Clamped(p, -3.0f, 3.0f, 1.0f);
}
void AudioSource::SetSpatialBlend(float b) {
    spatialBlend_ = Clamped(b, 0.0f, 1.0f, 0.0f);
}
void AudioSource::SetPanStereo(float p) {
    panStereo_ = Clamped(p, -1.0f, 1.0f, 0.0f);
}
void AudioSource::SetPriority(int p) {
    priority_ = std::clamp(p, 0, 256);
}

void AudioSource::SetMinDistance(float d) {
    minDistance_ = Clamped(d, 0.0f, 1e9f, 1.0f);
    // A minimum above the maximum pushes the maximum up: SetMinDistance(600) with the default 500
    // gives 600.01. Lowering the minimum later does not bring it back.
    if (maxDistance_ < minDistance_ + 0.01f) maxDistance_ = minDistance_ + 0.01f;
}

void AudioSource::SetMaxDistance(float d) {
    maxDistance_ = std::max(Clamped(d, 0.0f, 1e9f, 500.0f), minDistance_ + 0.01f);
}

void AudioSource::SetTime(float seconds) {
    // With no clip assigned, the last played one gives the length; with neither, the time is held
    // at 0.
    float len = clip ? clip->length() : (main_.clip ? main_.clip->length() : 0.0f);
    main_.time = Clamped(seconds, 0.0f, len, 0.0f);
}

bool AudioSource::isPlaying() const {
    return state_ == State::Playing && (main_.started || delayLeft_ > 0.0f || !oneShots_.empty());
}

AudioVoice AudioSource::Describe(const Voice& v, bool oneShot) const {
    AudioVoice out;
    out.id = v.id;
    out.source = this;
    out.clip = v.clip.get();
    out.clipHandle = v.clip;
    out.sourceName = gameObject() ? gameObject()->name : name;
    out.clipName = v.clip ? v.clip->name : std::string();
    out.oneShot = oneShot;
    out.loop = !oneShot && loop;
    out.time = v.time;
    out.pitch = pitch_;
    return out;
}

void AudioSource::StartMain() {
    main_.started = true;
    main_.fresh = true;
    AudioSystem::Get().backend().VoiceStarted(Describe(main_, false));
}

void AudioSource::Play() {
    PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Cannot play a disabled audio source" +
                          (gameObject() ? " on " + gameObject()->name : ""));
        return;
    }
    if (!clip) return;
    AudioSystem& audio = AudioSystem::Get();
    // From a stop, a seek made with SetTime holds; a restart begins at the start.
    float startAt = state_ == State::Stopped ? std::clamp(main_.time, 0.0f, clip->length()) : 0.0f;
    // Reported before main_ is replaced, because Describe reads the old voice's id and clip.
    // One-shots already sounding are left alone.
    if (main_.started) audio.backend().VoiceStopped(Describe(main_, false), AudioStopReason::Stopped);
    main_ = Voice{};
    main_.id = audio.NewVoiceId();
    main_.clip = clip;
    // Backward play from 0 would leave the clip on its first step, so it begins at the clip's end.
    main_.time = pitch_ < 0.0f && startAt <= 0.0f ? clip->length() : startAt;
    state_ = State::Playing;
    delayLeft_ = std::isfinite(delaySeconds) && delaySeconds > 0.0f ? delaySeconds : 0.0f;
    if (delayLeft_ <= 0.0f) StartMain();
}

void AudioSource::PlayOneShot(AudioClipPtr oneShotClip, float volumeScale) {
    if (!oneShotClip) {
        Debug::LogWarning("PlayOneShot was called with no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Cannot play a disabled audio source" +
                          (gameObject() ? " on " + gameObject()->name : ""));
        return;
    }
    AudioSystem& audio = AudioSystem::Get();
    Voice v;
    v.id = audio.NewVoiceId();
    v.clip = std::move(oneShotClip);
    v.time = pitch_ < 0.0f ? v.clip->length() : 0.0f;
    // There is no upper limit, so a scale of 2 doubles the volume.
    v.volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    v.started = true;
    // A paused source stays paused: the new one-shot moves and is mixed only after UnPause.
    if (state_ == State::Stopped) state_ = State::Playing;
    oneShots_.push_back(v);
    audio.backend().VoiceStarted(Describe(oneShots_.back(), true));
}

void AudioSource::StopAll(AudioStopReason reason) {
    AudioSystem* audio = AudioSystem::Find();
    if (audio && main_.started) audio->backend().VoiceStopped(Describe(main_, false), reason);
    if (audio)
        for (const Voice& v : oneShots_) audio->backend().VoiceStopped(Describe(v, true), reason);
    // The clip outlives the reset so that SetTime still has a length when no clip is assigned; the
    // time returns to 0.
    AudioClipPtr keep = main_.clip;
    main_ = Voice{};
    main_.clip = std::move(keep);
    oneShots_.clear();
    delayLeft_ = 0.0f;
    state_ = State::Stopped;
}

void AudioSource::Stop() {
    StopAll(AudioStopReason::Stopped);
}

void AudioSource::Pause() {
    // Advance does nothing while paused, so a running delay keeps what is left of it.
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (AudioSystem* audio = AudioSystem::Find()) {
        if (main_.started) audio->backend().VoicePaused(Describe(main_, false));
        for (const Voice& v : oneShots_) audio->backend().VoicePaused(Describe(v, true));
    }
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (AudioSystem* audio = AudioSystem::Find()) {
        if (main_.started) audio->backend().VoiceResumed(Describe(main_, false));
        for (const Voice& v : oneShots_) audio->backend().VoiceResumed(Describe(v, true));
    }
}

bool AudioSource::StepVoice(Voice& v, float dt, bool looping) {
    if (!v.clip) return false;
    const float len = v.clip->length();
    if (len <= 0.0f) return looping;  // an empty clip ends at once unless it loops (silently) for ever
    v.time += dt * pitch_;
    if (v.time >= len) {
        if (!looping) return false;
        // Holds for an overshoot of several lengths too: 2.2 in a clip of 2 seconds wraps to about
        // 0.2.
        v.time = std::fmod(v.time, len);
    } else if (v.time < 0.0f) {
        if (!looping) return false;
        // fmod keeps the sign, so -0.2 in a clip of 2 seconds becomes 1.8.
        v.time = len + std::fmod(v.time, len);
        // A whole multiple of the length, or a tiny negative lost in rounding, lands on the length
        // itself, which is already past the end.
        if (v.time >= len) v.time = 0.0f;
    }
    return true;
}

void AudioSource::Advance(float dt) {
    if (state_ != State::Playing) return;
    AudioSystem& audio = AudioSystem::Get();
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ <= 0.0f) {
            // The part of the frame past the delay goes to the clip: with 0.1 left and a step of
            // 0.25, it moves on by 0.15 times the pitch.
            float excess = -delayLeft_;
            delayLeft_ = 0.0f;
            StartMain();
            // This frame's share is stepped right here, so the next Advance must not skip one.
            main_.fresh = false;
            if (!StepVoice(main_, excess, loop)) {
                audio.backend().VoiceStopped(Describe(main_, false), AudioStopReason::Ended);
                main_.started = false;
                main_.time = 0.0f;
            }
        }
    } else if (main_.started) {
        if (main_.fresh) {
            main_.fresh = false;
        } else if (!StepVoice(main_, dt, loop)) {
            audio.backend().VoiceStopped(Describe(main_, false), AudioStopReason::Ended);
            main_.started = false;
            // Play from a stop starts at main_.time, so it is cleared for the next start.
            main_.time = 0.0f;
        }
    }
    for (size_t i = 0; i < oneShots_.size();) {
        Voice& v = oneShots_[i];
        if (v.fresh) {
            v.fresh = false;
        } else if (!StepVoice(v, dt, false)) {
            audio.backend().VoiceStopped(Describe(v, true), AudioStopReason::Ended);
            // The next one-shot slides into slot i, so i stays put; v no longer refers to the
            // ended voice, hence the report first.
            oneShots_.erase(oneShots_.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
    if (!main_.started && delayLeft_ <= 0.0f && oneShots_.empty()) state_ = State::Stopped;
}

void AudioSource::CollectVoices(std::vector<AudioVoice>& out) const {
    if (state_ != State::Playing) return;
    if (main_.started) out.push_back(Describe(main_, false));
    for (const Voice& v : oneShots_) {
        AudioVoice d = Describe(v, true);
        d.volume = v.volumeScale;  // carries the one-shot's scale to the mixer
        out.push_back(d);
    }
}

void AudioSource::OnEnable() {
    AudioSystem::Get().Register(this);
    // Runs on every enabling, not only the first.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    if (state_ != State::Stopped) StopAll(AudioStopReason::Disabled);
    if (AudioSystem* audio = AudioSystem::Find()) audio->Unregister(this);
}

}  // namespace Engine
