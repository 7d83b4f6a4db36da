/*
 * Checks what the audio system works out per voice for one frame: volume after rolloff, mute and
 * listener settings, pan, and which voices stay audible, plus the bounds of clip data. Sources are
 * set up and played first; `rt.StepFrame()` then runs the mix, and `Last()` reads the result from
 * the null back end's log. A test therefore has to step a frame after a change before it looks at
 * the log.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

class AudioMixTest : public ::testing::Test {
protected:
    // The object is created active, so the source is already awake when it gets its clip; the
    // tests call Play themselves. The 60 s looping clip keeps a voice from ending while a mix is
    // being examined.
    AudioSource* MakeSource(const std::string& name, Vector3 position) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::make_shared<AudioClip>(name, 60.0f);
        s->loop = true;
        return s;
    }
    const AudioFrameLog& Last() { return AudioSystem::Get().nullBackend()->lastFrame(); }

    Runtime rt;
};

TEST_F(AudioMixTest, SpatialSourcesFadeWithDistanceToTheListener) {
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    struct Case {
        AudioRolloffMode mode;
        float blend, distance, expected;
    };
    // min distance 2, max distance 20, source volume 0.8.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 1.0f, 1.0f, 0.8f},    // inside min distance
        {AudioRolloffMode::Logarithmic, 1.0f, 8.0f, 0.2f},    // 2 / 8
        {AudioRolloffMode::Logarithmic, 1.0f, 40.0f, 0.08f},  // held at its value at max distance
        {AudioRolloffMode::Logarithmic, 0.5f, 8.0f, 0.5f},    // halfway to 2D
        {AudioRolloffMode::Logarithmic, 0.0f, 100.0f, 0.8f},  // 2D ignores distance
        {AudioRolloffMode::Linear, 1.0f, 11.0f, 0.4f},        // halfway from min to max
        {AudioRolloffMode::Linear, 1.0f, 25.0f, 0.0f},
    };
    // The counter gives the sources the names S0 to S6, and the second loop rebuilds them from
    // zero, so both loops must walk `cases` in the same order. Half blend, for example, gives 0.8
    // * (0.5 * 1 + 0.5 * 2 / 8) = 0.5, and linear at 11 gives 0.8 * (20 - 11) / 18 = 0.4.
    int i = 0;
    for (const Case& c : cases) {
        AudioSource* s = MakeSource("S" + std::to_string(i++), {0, 0, c.distance});
        s->rolloffMode = c.mode;
        s->SetSpatialBlend(c.blend);
        s->SetMinDistance(2.0f);
        s->SetMaxDistance(20.0f);
        s->SetVolume(0.8f);
        s->Play();
    }
    rt.StepFrame();
    i = 0;
    for (const Case& c : cases)
        EXPECT_NEAR(Last().VolumeOf("S" + std::to_string(i++)), c.expected, 1e-5f) << i;
}

TEST_F(AudioMixTest, ListenerVolumeMuteAndPan) {
    auto* ears = GameObject::Create("Ears")->AddComponent<AudioListener>();
    AudioSource* left = MakeSource("Left", {-5, 0, 0});
    left->SetSpatialBlend(1.0f);
    // The source is 5 away, inside this distance, so rolloff leaves it at full volume and the 0.5
    // expected below comes from the listener volume alone.
    left->SetMinDistance(10.0f);
    AudioSource* music = MakeSource("Music", {});
    music->ignoreListenerVolume = true;
    AudioSource* muted = MakeSource("Muted", {});
    muted->mute = true;
    for (auto* s : {left, music, muted}) s->Play();
    AudioListener::SetVolume(0.5f);

    rt.StepFrame();
    EXPECT_FLOAT_EQ(Last().VolumeOf("Left"), 0.5f);
    EXPECT_FLOAT_EQ(Last().Voice("Left")->pan, -1.0f);
    EXPECT_FLOAT_EQ(Last().VolumeOf("Music"), 1.0f);
    EXPECT_FLOAT_EQ(Last().VolumeOf("Muted"), 0.0f);

    // Turning the listener around swaps the sides; without a listener nothing is heard.
    ears->transform()->SetEulerAngles({0, 180, 0});
    rt.StepFrame();
    EXPECT_NEAR(Last().Voice("Left")->pan, 1.0f, 1e-5f);
    // Music ignores the listener's volume but still needs an enabled listener, hence zero rather
    // than one.
    ears->SetEnabled(false);
    rt.StepFrame();
    EXPECT_FLOAT_EQ(Last().VolumeOf("Music"), 0.0f);
}

TEST_F(AudioMixTest, OnlyTheMostImportantVoicesAreAudible) {
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    AudioSystem::Get().maxRealVoices = 2;
    AudioSource* low = MakeSource("Low", {});
    low->SetPriority(200);
    AudioSource* quiet = MakeSource("Quiet", {});
    // Priority is weighed before loudness: Low plays at a higher volume than this source, yet its
    // priority number of 200 costs it one of the two real voices. It stays in the log, marked as
    // not audible.
    quiet->SetVolume(0.2f);
    AudioSource* loud = MakeSource("Loud", {});
    for (auto* s : {low, quiet, loud}) s->Play();
    rt.StepFrame();
    EXPECT_TRUE(Last().Voice("Loud")->audible);
    EXPECT_TRUE(Last().Voice("Quiet")->audible);
    EXPECT_FALSE(Last().Voice("Low")->audible);
}

TEST(AudioClipTest, DataStaysInsideTheClip) {
    auto clip = AudioClip::Create("Beep", 4, 2, 8000);
    EXPECT_FLOAT_EQ(clip->length(), 0.0005f);
    // Counted in frames of two channels, offset 2 leaves room for exactly four values, while
    // offset 3 leaves two, so the three values in the next call are refused.
    EXPECT_TRUE(clip->SetData({1, 2, 3, 4}, 2));
    EXPECT_FALSE(clip->SetData({1, 2, 3}, 3));
    EXPECT_FALSE(clip->SetData({1}, -1));
    std::vector<float> out(4);
    EXPECT_TRUE(clip->GetData(out, 2));
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4}));
    // Out-of-range arguments are clamped instead of rejected: the length up to 0, the frequency up
    // to 1 and the channels down to the maximum.
    AudioClip odd("Odd", -3.0f, 0, 99);
    EXPECT_FLOAT_EQ(odd.length(), 0.0f);
    EXPECT_EQ(odd.frequency(), 1);
    EXPECT_EQ(odd.channels(), AudioClip::kMaxChannels);
}

}  // namespace

// A headless game turns the null back end's log off: the sources keep playing and end on time,
// and the frames hold neither events nor a mix.
TEST_F(AudioMixTest, WithoutRecordingSourcesKeepTheirClocksAndNothingIsWrittenDown) {
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    AudioSystem::Get().nullBackend()->recording = false;
    AudioSource* s = MakeSource("Horn", {});
    s->clip = std::make_shared<AudioClip>("horn", 0.5f);
    s->loop = false;
    s->Play();
    rt.StepFrame();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(Last().voices.empty());
    EXPECT_TRUE(Last().events.empty());
    // These frames have to cover the 0.5 s clip, so the default frame step must not fall below
    // 0.0125 s.
    for (int i = 0; i < 40; ++i) rt.StepFrame();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Last().events.empty());
}
