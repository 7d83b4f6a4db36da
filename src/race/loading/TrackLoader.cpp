/*
 * Starts a scene load and returns its handle without waiting for the result.
 */
#include "race/loading/TrackLoader.h"

namespace Pellucor::Quarnvane {

Engine::LoadHandle<Engine::SceneInstance> TrackLoader::LoadTrack(const std::string& sceneName) {
    auto handle = Engine::Addresses::Get().LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive, true);
    // The operation can be null, so the priority is set only when there is one; the handle goes
    // back either way.
    if (const Engine::AsyncOperationPtr& op = handle.Result().operation) op->priority = kLoadPriority;
    return handle;
}

Engine::Scene* TrackLoader::LoadTestTrack(const std::string&) {
    return nullptr;
}

std::vector<std::string> TrackLoader::GetScenePaths(const std::string&) {
    return {};
}

}  // namespace Pellucor::Quarnvane
