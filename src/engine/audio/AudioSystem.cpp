/*
 * Sends the back end one frame of mixed voices per game frame, between BeginFrame and EndFrame.
 * OnFrameEnd advances the sources in play, works out each voice's volume and pan against the
 * active listener, marks those over the limit inaudible and only then passes them on. A back end
 * that wants no mix still gets both frame calls, and the sources keep advancing. Sources and
 * listeners are held as plain pointers, so each must unregister before it is destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/PointerList.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {
// With distances 1 and 500, logarithmic gives 0.25 at 4 and stays at 0.002 past 500; linear with 1
// and 11 gives 0.5 at 6. The first test also keeps a minimum of 0 from dividing 0 by 0.
float Attenuation(const AudioSource& s, float d) {
    float mn = s.minDistance(), mx = s.maxDistance();
    if (d <= mn) return 1.0f;
    if (s.rolloffMode == AudioRolloffMode::Linear) return d >= mx ? 0.0f : (mx - d) / (mx - mn);
    return mn / std::min(d, mx);
}
}  // namespace

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}
AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Get() {
    return Runtime::Get().GetSystem<AudioSystem>();
}

AudioSystem* AudioSystem::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // The old back end gets the end of the frame it began; OnFrameEnd then opens one on the new
    // back end. Voices already sounding are not announced to it again.
    if (frameOpen_) backend_->EndFrame();
    frameOpen_ = false;
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

NullAudioBackend* AudioSystem::nullBackend() const {
    return dynamic_cast<NullAudioBackend*>(backend_.get());
}

void AudioSystem::Register(AudioSource* s) {
    AddUnique(sources_, s);
}
void AudioSystem::Unregister(AudioSource* s) {
    RemoveAll(sources_, s);
}
void AudioSystem::Register(AudioListener* l) {
    AddUnique(listeners_, l);
}
void AudioSystem::Unregister(AudioListener* l) {
    RemoveAll(listeners_, l);
}

AudioListener* AudioSystem::activeListener() const {
    for (AudioListener* l : listeners_)
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

float AudioSystem::EffectiveVolume(const AudioSource& source, float volumeScale) const {
    const AudioListener* listener = activeListener();
    if (source.mute || !listener) return 0.0f;
    float v = source.volume() * volumeScale;
    // Clamped here too, as listenerVolume is public and can be set without AudioListener.
    if (!source.ignoreListenerVolume) v *= std::clamp(listenerVolume, 0.0f, 1.0f);
    float blend = source.spatialBlend();
    if (blend > 0.0f && source.transform() && listener->transform()) {
        float d = Vector3::Distance(source.transform()->position(), listener->transform()->position());
        // With attenuation 0.25 and blend 0.5 the factor is 0.625.
        v *= 1.0f + (Attenuation(source, d) - 1.0f) * blend;
    }
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}

float AudioSystem::Pan(const AudioSource& source) const {
    const AudioListener* listener = activeListener();
    float blend = source.spatialBlend();
    float spatial = 0.0f;
    if (blend > 0.0f && listener && source.transform() && listener->transform()) {
        Vector3 local = listener->transform()->InverseTransformDirection(source.transform()->position() -
                                                                         listener->transform()->position());
        float m = local.magnitude();
        // Only direction counts: a source at (3, 0, 4) in the listener's axes gives 0.6. One on
        // top of the listener has no direction and stays in the middle.
        spatial = m > 1e-5f ? std::clamp(local.x / m, -1.0f, 1.0f) : 0.0f;
    }
    return source.panStereo() * (1.0f - blend) + spatial * blend;
}

void AudioSystem::OnFrameStart() {
    if (frameOpen_) return;
    frameOpen_ = true;
    backend_->BeginFrame(Runtime::Get().time().frameCount);
}

void AudioSystem::OnFrameEnd() {
    // After SetBackend in mid-frame no frame is open, and the back end must see BeginFrame before
    // any voice.
    if (!frameOpen_) OnFrameStart();
    const TimeState& t = Runtime::Get().time();
    const float dt = useScaledTime ? t.frameDeltaTime : t.unscaledDeltaTime;

    struct Mixed {
        AudioVoice voice;
        int priority;
    };
    std::vector<Mixed> mix;
    std::vector<AudioVoice> voices;
    const bool mixing = backend_->wantsMix();
    // Nobody hears where nothing is mixed, so the listener's pose is not needed there either.
    if (mixing) {
        AudioListenerPose pose;
        if (const AudioListener* l = activeListener(); l && l->transform()) {
            pose.present = true;
            pose.position = l->transform()->position();
            pose.rotation = l->transform()->rotation();
        }
        backend_->SetListener(pose);
    }
    // Advancing a source tells only the back end, no game code, so no source comes or goes here
    // (and the list is not copied into weak references, whose counts cost more than the work).
    // Most sources are stopped at any time; they have nothing to advance or mix.
    for (AudioSource* s : sources_) {
        if (!s->inPlayState() || !s->isActiveAndEnabled()) continue;
        bool frozen = listenerPaused && !s->ignoreListenerPause;
        if (!frozen) s->Advance(dt);
        if (!mixing) continue;
        voices.clear();
        s->CollectVoices(voices);
        for (AudioVoice& v : voices) {
            // A one-shot arrives with its scale in volume, which must be read before the mixed
            // volume replaces it.
            float scale = v.oneShot ? v.volume : 1.0f;
            v.volume = EffectiveVolume(*s, scale);
            v.pan = Pan(*s);
            v.spatialBlend = s->spatialBlend();
            if (s->transform()) v.position = s->transform()->position();
            // Frozen voices are still passed on, but take none of the real voice places.
            v.audible = !frozen;
            mix.push_back({v, s->priority()});
        }
    }

    // Only the most important voices are heard: lower priority numbers first, then the loudest.
    std::vector<size_t> order;
    for (size_t i = 0; i < mix.size(); ++i)
        if (mix[i].voice.audible) order.push_back(i);
    // Only indices are sorted, so the mix keeps source order. With a limit of 2 and priority and
    // volume 128 and 0.5, 0 and 0.1, 128 and 0.9, the first voice is cut.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (mix[a].priority != mix[b].priority) return mix[a].priority < mix[b].priority;
        return mix[a].voice.volume > mix[b].voice.volume;
    });
    // A negative limit counts as 0 and leaves every voice inaudible.
    for (size_t k = static_cast<size_t>(std::max(0, maxRealVoices)); k < order.size(); ++k)
        mix[order[k]].voice.audible = false;

    for (const Mixed& m : mix) backend_->MixVoice(m.voice);
    backend_->EndFrame();
    frameOpen_ = false;
}

}  // namespace Engine
