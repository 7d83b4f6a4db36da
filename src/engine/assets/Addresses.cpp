/*
 * Keeps a catalogue from address to scene or asset and turns each request into a job that
 * completes a handle on a later frame. A request reads the catalogue at once, copies what it needs
 * into a closure and queues it on jobs_; OnFrameStart then steps each queued closure once per
 * frame until it returns true. Handle and closure share one state, so the caller's copy shows
 * progress and result. A failed lookup is also reported by the job, which leaves the caller time
 * to attach OnCompleted.
 */
#include "engine/assets/Addresses.h"

#include "engine/core/Runtime.h"

namespace Engine {

Addresses& Addresses::Get() {
    return Runtime::Get().GetSystem<Addresses>();
}

// The catalogue is a multimap, so one address can name a scene and an asset together. A repeated
// entry is kept behind the earlier one, and Find goes on returning the earlier.
void Addresses::AddSceneLocation(const std::string& address, const std::string& sceneName) {
    catalogue_.insert({address, ResourceLocation{address, sceneName, true}});
}

void Addresses::AddAssetLocation(const std::string& address, const std::string& assetName) {
    catalogue_.insert({address, ResourceLocation{address, assetName, false}});
}

// Erases the scene and asset entries of the address alike. Jobs already queued carry their own
// copies of the names and are not affected.
void Addresses::RemoveAddress(const std::string& address) {
    catalogue_.erase(address);
}

// The pointer leads into the catalogue and holds only until that entry is erased, so jobs capture
// the id and not the pointer.
const ResourceLocation* Addresses::Find(const std::string& address, bool scene) const {
    auto range = catalogue_.equal_range(address);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.isScene == scene) return &it->second;
    return nullptr;
}

LoadHandle<std::vector<ResourceLocation>> Addresses::LoadResourceLocationsAsync(const std::string& address) {
    auto handle = LoadHandle<std::vector<ResourceLocation>>(
        std::make_shared<LoadHandle<std::vector<ResourceLocation>>::State>());
    std::vector<ResourceLocation> found;
    auto range = catalogue_.equal_range(address);
    for (auto it = range.first; it != range.second; ++it) found.push_back(it->second);
    jobs_.push_back({[handle, found]() mutable {
        handle.state()->result = found;
        handle.Complete(AsyncOperationStatus::Succeeded);
        return true;
    }});
    return handle;
}

LoadHandle<SceneInstance> Addresses::LoadSceneAsync(const std::string& address, LoadSceneMode mode,
                                                    bool activateOnLoad) {
    auto handle = LoadHandle<SceneInstance>(std::make_shared<LoadHandle<SceneInstance>::State>());
    const ResourceLocation* loc = Find(address, true);
    SceneManager& sm = Runtime::Get().scenes();
    AsyncOperationPtr op;
    std::string failure;
    if (!loc)
        failure = "No location found for address '" + address + "'";
    else if (!(op = sm.LoadSceneAsync(loc->internalId, mode)))
        failure = "Scene '" + loc->internalId + "' of address '" + address + "' could not be loaded";
    if (op) {
        op->allowSceneActivation = activateOnLoad;
        // The operation is in the result before the handle is done, so a caller that passed
        // activateOnLoad as false can call Activate on it while the job is still waiting.
        handle.state()->result.operation = op;
    }
    std::string sceneName = loc ? loc->internalId : std::string();
    jobs_.push_back({[handle, op, failure, sceneName]() mutable {
        if (!op) {
            handle.Complete(AsyncOperationStatus::Failed, failure);
            return true;
        }
        handle.state()->percentComplete = op->progress();
        if (!op->isDone()) return false;
        Scene* scene = nullptr;
        // The newest scene of that name is the one this load built.
        SceneManager& sm = Runtime::Get().scenes();
        for (int i = sm.sceneCount() - 1; i >= 0 && !scene; --i)
            if (sm.GetSceneAt(i)->name() == sceneName) scene = sm.GetSceneAt(i);
        handle.state()->result.scene = scene;
        handle.Complete(scene ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed,
                        scene ? std::string() : "Scene '" + sceneName + "' was not built");
        return true;
    }});
    return handle;
}

LoadHandle<SceneInstance> Addresses::UnloadSceneAsync(const SceneInstance& instance) {
    auto handle = LoadHandle<SceneInstance>(std::make_shared<LoadHandle<SceneInstance>::State>());
    handle.state()->result = instance;
    AsyncOperationPtr op =
        instance.scene ? Runtime::Get().scenes().UnloadSceneAsync(instance.scene) : nullptr;
    jobs_.push_back({[handle, op]() mutable {
        if (!op) {
            handle.Complete(AsyncOperationStatus::Failed, "The scene is not loaded");
            return true;
        }
        if (!op->isDone()) return false;
        // The result held the caller's instance until now; clearing the pointer before Complete
        // keeps callbacks from seeing the unloaded scene.
        handle.state()->result.scene = nullptr;
        handle.Complete(AsyncOperationStatus::Succeeded);
        return true;
    }});
    return handle;
}

void Addresses::OnFrameStart() {
    // Jobs added while stepping wait for the next frame.
    auto jobs = std::move(jobs_);
    // A moved-from vector has no promised content, so it is emptied before callbacks can queue new
    // jobs on it.
    jobs_.clear();
    std::vector<Job> unfinished;
    for (auto& j : jobs)
        if (!j.step()) unfinished.push_back(std::move(j));
    // Older jobs stay ahead of new ones: if A finishes and its callback queues C while B still
    // waits, the next frame steps B, then C.
    for (auto& j : jobs_) unfinished.push_back(std::move(j));
    jobs_ = std::move(unfinished);
}

}  // namespace Engine
