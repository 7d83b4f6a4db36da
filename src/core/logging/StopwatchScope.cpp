/*
 * Writes one log line when the scope is built and one through Dispose with the real seconds since
 * then; the destructor disposes only a scope nobody has disposed.
 */
#include "core/logging/StopwatchScope.h"

#include "core/text/Format.h"
#include "engine/core/Runtime.h"
#include "engine/io/Debug.h"

namespace Pellucor {
namespace {

double RealNow() {
    return Engine::Runtime::Current() ? Engine::Time::realtimeSinceStartup() : 0.0;
}

}  // namespace

StopwatchScope::StopwatchScope(std::string description)
    : description(std::move(description)), startTime(RealNow()) {
    // The parameter has been moved from by now, so the member is read.
    Engine::Debug::Log(this->description + "...");
}

StopwatchScope::~StopwatchScope() {
    if (!disposed_) Dispose();
}

void StopwatchScope::Dispose() {
    disposed_ = true;
    Engine::Debug::Log(Format("{0} took {1:F4} seconds", description, RealNow() - startTime));
}

}  // namespace Pellucor
