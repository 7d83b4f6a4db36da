/*
 * Installs the sound backend into a fresh runtime for three pairs of headless and sound options
 * and compares the name of the backend that the audio system then reports. One log capture spans
 * the three runs, so an error from any of them fails the test.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <utility>

#include "app/SoundBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "support/LogCapture.h"

namespace {

using Quarnvane::App::InstallSoundBackend;
using Quarnvane::App::Options;

TEST(SoundBackend, HeadlessRunsStaySilentUnlessAskedOthersPlayThroughOpenAL) {
    // The final 0 keeps a driver that the environment has already chosen.
    setenv("ALSOFT_DRIVERS", "null", 0);
    TestSupport::LogCapture log;
    for (auto [headless, sound] : {std::pair{true, false}, {false, false}, {true, true}}) {
        Engine::Runtime runtime{nullptr, Engine::RuntimeSettings{}};
        Options options;
        options.headless = headless;
        options.sound = sound;
        InstallSoundBackend(runtime, options);
        EXPECT_EQ(std::string(runtime.GetSystem<Engine::AudioSystem>().backend().name()),
                  headless && !sound ? "null" : "openal");
    }
    EXPECT_TRUE(log.errors.empty());
}

}  // namespace
