/*
 * Checks how a source's playback state and clock move over time: start, end, loop, delay,
 * one-shots, pause and disabling. Calls such as Play and Stop change `isPlaying()` at once, while
 * the matching events reach the null back end's log in the next frame that is stepped. The tests
 * therefore compare the source directly after a call and the log after `rt.StepFrame()`.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace Engine;
using Kind = AudioFrameLog::Event::Kind;

namespace {

// Frames of 0.25 s; a listener at the origin.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { GameObject::Create("Ears")->AddComponent<AudioListener>(); }
    // The object stays inactive until the clip and `playOnAwake` are set, because activation wakes
    // the source and that is when `playOnAwake` is acted on.
    AudioSource* MakeSource(const std::string& name, float clipSeconds, bool playOnAwake = false) {
        GameObject* go = GameObject::CreateInactive(name);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::make_shared<AudioClip>(name + "Clip", clipSeconds);
        s->playOnAwake = playOnAwake;
        go->SetActive(true);
        return s;
    }
    const AudioFrameLog& Last() { return AudioSystem::Get().nullBackend()->lastFrame(); }

    // The 0.25 s frame is exact in binary, so sums such as 3 * 0.25 = 0.75 carry no rounding and a
    // 1 s clip ends precisely on its fourth advancing frame.
    Runtime rt{nullptr, RuntimeSettings{0.02f, 0.25}};
};

TEST_F(AudioSourceTest, PlaysToTheClipEndThenStops) {
    AudioSource* s = MakeSource("Horn", 1.0f, true);
    EXPECT_TRUE(s->isPlaying());
    rt.StepFrame();  // started this frame: no time passes yet
    EXPECT_EQ(Last().Count(Kind::Started, "Horn"), 1);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    rt.RunFrames(3);
    EXPECT_FLOAT_EQ(s->time(), 0.75f);
    EXPECT_TRUE(s->isPlaying());
    rt.StepFrame();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Last().Count(Kind::Ended, "Horn"), 1);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopsWrapAndStopEndsAtOnce) {
    AudioSource* s = MakeSource("Engine", 0.5f);
    s->loop = true;
    s->SetPitch(1.5f);
    s->Play();
    rt.RunFrames(3);  // two advancing frames: 2 x 0.25 x 1.5 = 0.75 -> 0.25 into the second lap
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 1e-5f);
    // The source is silent for its caller at once, but the Stopped event is written by the next
    // frame, which no longer lists the voice.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    rt.StepFrame();
    EXPECT_EQ(Last().Count(Kind::Stopped, "Engine"), 1);
    EXPECT_EQ(Last().Voice("Engine"), nullptr);

    // Play while playing starts over.
    s->Play();
    rt.RunFrames(2);
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayDelayedCountsAsPlayingAndStartsLater) {
    AudioSource* s = MakeSource("Rev", 2.0f);
    // Unlike after Play, the first frame already counts here: two frames make 0.5 s, still short
    // of 0.6. The third reaches 0.75 s, and the 0.15 s overshoot is carried into the clip so that
    // the start isn't rounded to a frame.
    s->PlayDelayed(0.6f);
    EXPECT_TRUE(s->isPlaying());
    rt.RunFrames(2);
    // Without this check the loop below would pass on an empty list.
    EXPECT_EQ(AudioSystem::Get().nullBackend()->frames().size(), 2u);
    for (const auto& f : AudioSystem::Get().nullBackend()->frames()) EXPECT_EQ(f.Count(Kind::Started), 0);
    rt.StepFrame();  // 0.75 s: started 0.15 s ago
    EXPECT_EQ(Last().Count(Kind::Started, "Rev"), 1);
    EXPECT_NEAR(s->time(), 0.15f, 1e-5f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
    AudioSource* s = MakeSource("Impacts", 10.0f);
    auto shortHit = std::make_shared<AudioClip>("Hit", 0.3f);
    auto longHit = std::make_shared<AudioClip>("Crash", 0.9f);
    // One-shots make the source count as playing although its own clip was not started. They are
    // voices of their own, logged in the order played, so `voices[0]` is this one at half volume.
    s->PlayOneShot(shortHit, 0.5f);
    s->PlayOneShot(longHit);
    s->PlayOneShot(shortHit);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 3);
    rt.StepFrame();
    EXPECT_EQ(Last().voices.size(), 3u);
    EXPECT_FLOAT_EQ(Last().voices[0].volume, 0.5f);
    rt.RunFrames(2);  // 0.5 s played: both short hits over
    EXPECT_EQ(s->oneShotCount(), 1);
    EXPECT_EQ(Last().Count(Kind::Ended), 2);
    rt.RunFrames(2);
    EXPECT_FALSE(s->isPlaying());

    s->PlayOneShot(longHit);
    s->Stop();
    EXPECT_EQ(s->oneShotCount(), 0);
}

TEST_F(AudioSourceTest, PauseAndListenerPauseFreezeTime) {
    AudioSource* music = MakeSource("Music", 10.0f, true);
    AudioSource* menu = MakeSource("MenuSound", 10.0f, true);
    menu->ignoreListenerPause = true;
    rt.StepFrame();

    // A listener pause holds the clock and makes the voice inaudible, but the source still counts
    // as playing and stays in the log. `Pause()` further down differs in both respects:
    // `isPlaying()` turns false and the voice leaves the log.
    AudioListener::SetPause(true);
    rt.RunFrames(2);
    EXPECT_FLOAT_EQ(music->time(), 0.0f);
    EXPECT_FLOAT_EQ(menu->time(), 0.5f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(Last().Voice("Music")->audible);
    EXPECT_TRUE(Last().Voice("MenuSound")->audible);
    AudioListener::SetPause(false);

    music->Pause();
    EXPECT_FALSE(music->isPlaying());
    rt.StepFrame();
    EXPECT_EQ(Last().Count(Kind::Paused, "Music"), 1);
    EXPECT_EQ(Last().Voice("Music"), nullptr);
    // Resuming is not a new start: the very next frame advances the clock by its full 0.25 s.
    music->UnPause();
    rt.StepFrame();
    EXPECT_FLOAT_EQ(music->time(), 0.25f);
}

TEST_F(AudioSourceTest, DisabledSourcesDoNotPlayAndStopWhenSwitchedOff) {
    AudioSource* s = MakeSource("Wind", 5.0f);
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    s->Play();
    rt.StepFrame();
    // Switching the object off stops the sound at once, and the Stopped event is still logged
    // although the object is inactive by then.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    rt.StepFrame();
    EXPECT_EQ(Last().Count(Kind::Stopped, "Wind"), 1);
}

TEST_F(AudioSourceTest, ScaledTimeIsAnOption) {
    AudioSource* s = MakeSource("Clock", 10.0f, true);
    rt.StepFrame();
    Time::SetTimeScale(0.5f);
    rt.StepFrame();
    EXPECT_FLOAT_EQ(s->time(), 0.25f);  // a sound device runs on real time
    // From here a frame adds 0.25 * 0.5 = 0.125 s, which takes the clock from 0.25 to 0.375.
    AudioSystem::Get().useScaledTime = true;
    rt.StepFrame();
    EXPECT_FLOAT_EQ(s->time(), 0.375f);
}

}  // namespace
