#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

using namespace Engine;

namespace {

// A decoded clip: a mono 440 Hz sine at 0.8 amplitude.
AudioClipPtr Tone(float seconds, int rate = 48000) {
    const int n = static_cast<int>(seconds * rate);
    AudioClipPtr clip = AudioClip::Create("Tone", n, 1, rate);
    std::vector<float> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) samples[i] = 0.8f * std::sin(2.0f * 3.14159265f * 440.0f * i / rate);
    clip->SetData(samples, 0);
    return clip;
}

float Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// The audio system numbers voices from 1 in each runtime.
constexpr std::uint64_t kFirstVoice = 1;

// Frames of 0.1 s on the virtual clock; a listener at the origin looking along +Z.
class OpenALAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        GameObject::Create("Ears")->AddComponent<AudioListener>();
    }
    OpenALAudioBackend* Install(bool loopback) {
        std::string error;
        auto backend = OpenALAudioBackend::Create({loopback, 48000}, &error);
        if (!backend) return nullptr;
        OpenALAudioBackend* raw = backend.get();
        AudioSystem::Get().SetBackend(std::move(backend));
        return raw;
    }
    AudioSource* MakeSource(AudioClipPtr clip) {
        GameObject* go = GameObject::CreateInactive("Horn");
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->playOnAwake = false;
        go->SetActive(true);
        return s;
    }

    Runtime rt{nullptr, RuntimeSettings{0.02f, 0.1}};
};

TEST_F(OpenALAudioBackendTest, NullDriverPlaysTheClipWithItsGainPitchAndLoop) {
    OpenALAudioBackend* al = Install(false);
    ASSERT_TRUE(al) << "no OpenAL device even with the null driver";
    AudioSource* s = MakeSource(Tone(0.25f));
    s->SetVolume(0.5f);
    s->SetPitch(1.5f);
    s->Play();
    rt.StepFrame();
    OpenALAudioBackend::VoiceState v = al->QueryVoice(kFirstVoice);
    ASSERT_TRUE(v.known);
    EXPECT_TRUE(v.playing);
    EXPECT_FLOAT_EQ(v.gain, 0.5f);
    EXPECT_FLOAT_EQ(v.pitch, 1.5f);
    EXPECT_FALSE(v.looping);
    EXPECT_EQ(v.bufferFrames, 12000);

    // Changes made while it plays reach OpenAL at the next mix; a muted source is silent there.
    s->loop = true;
    s->SetPitch(0.75f);
    s->mute = true;
    rt.StepFrame();
    v = al->QueryVoice(kFirstVoice);
    EXPECT_TRUE(v.looping);
    EXPECT_FLOAT_EQ(v.pitch, 0.75f);
    EXPECT_FLOAT_EQ(v.gain, 0.0f);

    // Past the clip's end it keeps looping in both; Stop releases the OpenAL source.
    rt.RunFrames(5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(al->QueryVoice(kFirstVoice).playing);
    s->Stop();
    EXPECT_FALSE(al->QueryVoice(kFirstVoice).known);
    EXPECT_EQ(al->activeVoices(), 0);
}

TEST_F(OpenALAudioBackendTest, LoopbackMixesTheClipUntilItEndsOrStops) {
    OpenALAudioBackend* al = Install(true);
    ASSERT_TRUE(al) << "no OpenAL loopback device";
    AudioSource* s = MakeSource(Tone(0.2f));
    EXPECT_LT(Rms(al->Render(2400)), 1e-6f);  // nothing plays yet

    s->Play();
    rt.StepFrame();
    const float loud = Rms(al->Render(2400));
    EXPECT_GT(loud, 0.1f);
    s->SetVolume(0.25f);
    rt.StepFrame();
    al->Render(1200);  // OpenAL fades to a new gain over a few hundred samples
    EXPECT_NEAR(Rms(al->Render(2400)) / loud, 0.25f, 0.02f);

    // Without a loop, OpenAL runs out of samples; the model ends the voice when its time is up.
    al->Render(4800);
    EXPECT_LT(Rms(al->Render(2400)), 1e-6f);
    rt.RunFrames(3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(al->QueryVoice(kFirstVoice).known);

    // A looping clip sounds for far longer than itself, until Stop.
    s->loop = true;
    s->SetVolume(1.0f);
    s->Play();
    rt.StepFrame();
    al->Render(48000);
    EXPECT_GT(Rms(al->Render(2400)), 0.1f);
    s->Stop();
    rt.StepFrame();
    EXPECT_LT(Rms(al->Render(2400)), 1e-6f);
}

TEST_F(OpenALAudioBackendTest, DelayedPlayStartsInOpenALWhenTheDelayIsOver) {
    OpenALAudioBackend* al = Install(true);
    ASSERT_TRUE(al);
    AudioSource* s = MakeSource(Tone(1.0f));
    s->PlayDelayed(0.25f);
    rt.RunFrames(2);
    EXPECT_FALSE(al->QueryVoice(kFirstVoice).playing);
    EXPECT_LT(Rms(al->Render(2400)), 1e-6f);
    rt.RunFrames(2);
    EXPECT_TRUE(al->QueryVoice(kFirstVoice).playing);
    EXPECT_GT(Rms(al->Render(2400)), 0.1f);
}

TEST_F(OpenALAudioBackendTest, ListenerPoseAndSpatialSourcesReachOpenAL) {
    OpenALAudioBackend* al = Install(true);
    ASSERT_TRUE(al);
    Transform* ears = GameObject::Find("Ears")->transform();
    ears->SetPosition({1, 2, 3});
    ears->SetRotation(Quaternion::Euler(0, 90, 0));  // facing +X
    AudioSource* spatial = MakeSource(Tone(1.0f));
    spatial->SetSpatialBlend(1.0f);
    spatial->SetMinDistance(1.0f);
    spatial->transform()->SetPosition({1, 2, 7});  // 4 m to the listener's left
    spatial->Play();
    rt.StepFrame();

    OpenALAudioBackend::ListenerState l = al->QueryListener();
    EXPECT_NEAR(l.position.z, 3.0f, 1e-5f);
    EXPECT_NEAR(l.forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(l.up.y, 1.0f, 1e-5f);
    OpenALAudioBackend::VoiceState v = al->QueryVoice(kFirstVoice);
    EXPECT_FALSE(v.relative);
    EXPECT_NEAR(v.position.z, 7.0f, 1e-5f);
    EXPECT_NEAR(v.gain, 0.25f, 1e-5f);  // the model's 1/d attenuation beyond minDistance

    // Heard on the left: the left channel is clearly louder.
    std::vector<float> out = al->Render(4800);
    double left = 0, right = 0;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        left += std::fabs(out[i]);
        right += std::fabs(out[i + 1]);
    }
    EXPECT_GT(left, 2.0 * right);
}

}  // namespace
