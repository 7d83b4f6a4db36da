/*
 * Answers the dependency check from the script or holds it until AnswerDependencyCheck.
 */
#include "support/fakes/FakeCrashReporter.h"

namespace Platform {

Engine::Task<DependencyStatus> FakeCrashReporter::CheckAndFixDependenciesAsync() {
    ++dependencyChecks;
    Engine::TaskCompletionSource<DependencyStatus> source;
    if (dependencyAnswer)
        source.SetResult(*dependencyAnswer);
    else
        pending_.push_back(source);
    return source.Task();
}

bool FakeCrashReporter::AnswerDependencyCheck(DependencyStatus status) {
    if (pending_.empty()) return false;
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& source : pending) source.TrySetResult(status);
    return true;
}

}  // namespace Platform
