/*
 * Forwards each time query to the current Runtime, so no time is stored here. Frame values come
 * from its TimeState, while realtimeSinceStartup and UtcUnixMicros ask the clock at the moment of
 * the call.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/io/Debug.h"

namespace Engine {

namespace {
const TimeState& T() {
    return Runtime::Get().time();
}
}  // namespace

float Time::deltaTime() {
    return T().deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
float Time::timeScale() {
    return T().timeScale;
}
double Time::time() {
    return T().time;
}
double Time::timeSinceLevelLoad() {
    // Both terms are scaled time: a load finished at 12.0 and a time of 15.5 give 3.5, and a scale
    // of 0 holds the result still.
    return T().time - T().levelLoadTime;
}
double Time::unscaledTime() {
    return T().unscaledTime;
}
double Time::fixedTime() {
    return T().fixedTime;
}
double Time::realtimeSinceStartup() {
    return Runtime::Get().clock().Now();
}
std::uint64_t Time::frameCount() {
    return T().frameCount;
}
bool Time::inFixedTimeStep() {
    return T().inFixedTimeStep;
}
void Time::SetTimeScale(float scale) {
    // Not-a-number or an infinity would freeze time or ask for endless fixed steps; 0 pauses.
    if (!std::isfinite(scale)) {
        Debug::LogWarning("Time scale " + std::to_string(scale) + " refused; it stays " +
                          std::to_string(T().timeScale) + ".");
        return;
    }
    Runtime::Get().time().timeScale = scale < 0.0f ? 0.0f : scale;
}
void Time::SetFixedDeltaTime(float dt) {
    // Zero, negative and not-a-number steps fail this test and leave the old step in place
    // silently.
    if (dt > 0.0f) Runtime::Get().time().fixedDeltaTime = dt;
}
std::int64_t Time::UtcUnixMicros() {
    return Runtime::Get().clock().UtcUnixMicros();
}

}  // namespace Engine
