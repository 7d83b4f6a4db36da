#pragma once
// Which sound back end a run uses: the sound device through OpenAL for runs a person watches or
// records (a window, offscreen pictures) or asks for (--sound), the silent null back end for other
// headless runs.
#include "app/CommandLine.h"

namespace Engine {
class Runtime;
}

namespace Quarnvane::App {

bool WantsSound(const Options& options);
// Puts the OpenAL back end in when the run wants sound and a device opens; otherwise the null back
// end stays, with one line in the log saying why there is no sound.
void InstallSoundBackend(Engine::Runtime& runtime, const Options& options);

}  // namespace Quarnvane::App
