/*
 * Turns haptic calls into timed gamepad rumble commands. PlayConstant stores a pattern and Play
 * starts it; Drive sends the motors a strength and a run length, and Tick, which also supplies the
 * clock that the other methods read, decides when a run ends or repeats. Clips bypass this state
 * and go straight to the motors.
 */
#include "platform/HapticsLibrary.h"

#include <algorithm>
#include <cmath>

#include "engine/input/GamepadRumble.h"

namespace Platform {

namespace {
LocalHaptics local;
HapticsLibrary* current = nullptr;

// Seconds are held to 0..60 before rounding, so 0.1 gives 100 and a negative duration gives 0.
int Milliseconds(float seconds) {
    return static_cast<int>(std::lround(std::clamp(seconds, 0.0f, 60.0f) * 1000.0f));
}
}  // namespace

HapticsLibrary& HapticsLibrary::Current() {
    return current ? *current : local;
}

void HapticsLibrary::SetCurrent(HapticsLibrary* library) {
    current = library;
}

void LocalHaptics::SetHapticsActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (!active) Stop();
}

void LocalHaptics::PlayClip(const HapticClip& clip) {
    if (!active_ || !clip.exists()) return;
    // A clip takes over the motors, so a running pattern is dropped here without its stopped
    // notice.
    playing_ = false;
    Engine::GamepadRumble::Play(clip.amplitude, Milliseconds(clip.duration));
}

void LocalHaptics::PlayConstant(float amplitude, float frequency, float duration) {
    amplitude_ = std::clamp(amplitude, 0.0f, 1.0f);
    frequency_ = frequency;
    duration_ = std::max(duration, 0.0f);
    Play();
}

void LocalHaptics::Play() {
    if (!active_) return;
    playing_ = true;
    startedAt_ = now_;
    Drive();
}

void LocalHaptics::Stop() {
    const bool was = playing_;
    // Cleared before the notice, so a handler that calls Play again keeps its new run.
    playing_ = false;
    Engine::GamepadRumble::Play(0.0f, 0);
    if (was && onPlaybackStopped) onPlaybackStopped();
}

void LocalHaptics::SetLevel(float level) {
    level_ = std::clamp(level, 0.0f, 1.0f);
    if (playing_) Drive();
}

void LocalHaptics::Tick(double realSeconds) {
    now_ = realSeconds;
    if (!playing_ || now_ - startedAt_ < duration_) return;
    if (looping_) {
        startedAt_ = now_;
        Drive();
    } else {
        playing_ = false;
        if (onPlaybackStopped) onPlaybackStopped();
    }
}

void LocalHaptics::Drive() {
    // A looping pattern runs a whole duration from every refresh (each level change is one), so
    // the motors never fall silent between runs; a single run only for what is left of it.
    const double left = looping_ ? duration_ : std::max(0.0, duration_ - (now_ - startedAt_));
    // A single 2 s run refreshed after 0.5 s gets 1500 ms.
    const auto seconds = static_cast<float>(left);
    Engine::GamepadRumble::Play(amplitude_ * level_, Milliseconds(seconds));
}

}  // namespace Platform
