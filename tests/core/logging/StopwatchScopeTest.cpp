/*
 * Checks the lines StopwatchScope logs against time advanced by stepping the runtime. A scope left
 * without Dispose writes its result on destruction, as the second one does with no frame in
 * between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/logging/StopwatchScope.h"
#include "engine/core/Runtime.h"
#include "support/LogCapture.h"

namespace {

TEST(StopwatchScopeTest, WritesTheLabelAndTheRealTimeTaken) {
    Engine::Runtime rt;
    TestSupport::LogCapture log;
    {
        Pellucor::StopwatchScope scope("Boot: Loading managers");
        rt.StepFrame(1.25);
        scope.Dispose();
        // Time still counts from construction after a Dispose: 1.25 + 0.5 gives the 1.7500 in the
        // second line.
        rt.StepFrame(0.5);
        scope.Dispose();  // each call writes a line; destruction adds none
    }
    { Pellucor::StopwatchScope scope("Boot: Init analytics"); }
    EXPECT_EQ(log.messages, (std::vector<std::string>{
                                "Boot: Loading managers...", "Boot: Loading managers took 1.2500 seconds",
                                "Boot: Loading managers took 1.7500 seconds", "Boot: Init analytics...",
                                "Boot: Init analytics took 0.0000 seconds"}));
}

}  // namespace
