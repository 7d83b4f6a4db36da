#pragma once
// A world for the tests of the platform stand-ins: a quiet capture of the engine log, a fresh
// temporary folder and an engine runtime on the virtual clock from 2026-01-01T00:00:00Z. Engine and
// platform only, as the stand-ins know no game.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace PlatformTests {

inline constexpr std::int64_t kStartUtcMicros = 1767225600LL * 1000000LL;

class PlatformWorld {
public:
    explicit PlatformWorld(std::string_view tag = "qv-platform") : folder(tag) {}

    void Step(double seconds) { runtime->StepFrame(seconds); }

    // Torn down in the opposite order: the runtime, the folder, then the log capture.
    TestSupport::LogCapture log;
    TestSupport::TempFolder folder;
    std::unique_ptr<Engine::Runtime> runtime =
        std::make_unique<Engine::Runtime>(std::make_unique<Engine::VirtualClock>(kStartUtcMicros));
};

}  // namespace PlatformTests
