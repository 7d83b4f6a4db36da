/*
 * Decides whether a run gets a sound device and, if one opens, hands the OpenAL back end to the
 * runtime's AudioSystem; otherwise the back end already there stays.
 */
#include "app/SoundBackend.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/io/Debug.h"

namespace Quarnvane::App {

bool WantsSound(const Options& options) {
    return !options.headless || options.sound;
}

void InstallSoundBackend(Engine::Runtime& runtime, const Options& options) {
    if (!WantsSound(options)) return;
    std::string error;
    auto backend = Engine::OpenALAudioBackend::Create({}, &error);
    if (!backend) {
        Engine::Debug::LogWarning("No sound: " + error +
                                  " (set ALSOFT_DRIVERS=null where there is no sound device).");
        return;
    }
    // Logged before the move below, which gives the back end to the audio system and leaves this
    // pointer null.
    Engine::Debug::Log("Sound plays on '" + backend->deviceName() + "'.");
    runtime.GetSystem<Engine::AudioSystem>().SetBackend(std::move(backend));
}

}  // namespace Quarnvane::App
