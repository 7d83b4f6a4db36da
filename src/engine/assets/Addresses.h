#pragma once
// Loading of scenes and assets by address, as a content catalogue would serve them.
// Every load returns a handle with a status, progress, result and error, completed on the
// main thread by the game loop.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

// Where an address can be loaded from.
struct ResourceLocation {
    std::string address;
    std::string internalId;  // the scene name or asset name behind the address
    bool isScene = false;
};

template <class T>
class LoadHandle {
public:
    struct State {
        AsyncOperationStatus status = AsyncOperationStatus::None;
        float percentComplete = 0.0f;
        T result{};
        std::string error;  // the operation's exception text on failure
        bool done = false;
        std::vector<std::function<void(LoadHandle<T>)>> completed;
    };

    LoadHandle() = default;
    explicit LoadHandle(std::shared_ptr<State> s) : s_(std::move(s)) {}

    bool IsValid() const { return static_cast<bool>(s_); }
    bool isDone() const { return !s_ || s_->done; }
    AsyncOperationStatus Status() const { return s_ ? s_->status : AsyncOperationStatus::None; }
    float PercentComplete() const { return s_ ? s_->percentComplete : 0.0f; }
    const T& Result() const {
        static const T empty{};
        return s_ ? s_->result : empty;
    }
    const std::string& OperationException() const {
        static const std::string none;
        return s_ ? s_->error : none;
    }
    void OnCompleted(std::function<void(LoadHandle<T>)> fn) {
        if (!s_) return;
        if (s_->done)
            fn(*this);
        else
            s_->completed.push_back(std::move(fn));
    }

    // For the loader.
    State* state() const { return s_.get(); }
    void Complete(AsyncOperationStatus status, std::string error = {}) {
        if (!s_ || s_->done) return;
        s_->status = status;
        s_->error = std::move(error);
        s_->percentComplete = 1.0f;
        s_->done = true;
        auto fns = std::move(s_->completed);
        for (auto& f : fns) f(*this);
    }

private:
    std::shared_ptr<State> s_;
};

// The scene a scene load produced; `Activate` finishes a load started without activation.
struct SceneInstance {
    Scene* scene = nullptr;
    AsyncOperationPtr operation;
    void Activate() const {
        if (operation) operation->allowSceneActivation = true;
    }
};

class Addresses : public EngineSystem {
public:
    // The current runtime's loader.
    static Addresses& Get();

    // Catalogue set-up by content.
    void AddSceneLocation(const std::string& address, const std::string& sceneName);
    void AddAssetLocation(const std::string& address, const std::string& assetName);
    void RemoveAddress(const std::string& address);

    // Locations of an address (empty when the catalogue has none); answered next frame.
    LoadHandle<std::vector<ResourceLocation>> LoadResourceLocationsAsync(const std::string& address);
    // Loads the scene behind an address; fails with a message when the address has no scene.
    LoadHandle<SceneInstance> LoadSceneAsync(const std::string& address,
                                             LoadSceneMode mode = LoadSceneMode::Additive,
                                             bool activateOnLoad = true);
    // Unloads a scene loaded by address.
    LoadHandle<SceneInstance> UnloadSceneAsync(const SceneInstance& instance);
    // Loads the named asset of the address from the asset store.
    template <class T>
    LoadHandle<T*> LoadAssetAsync(const std::string& address);

    // Frames an asset load takes.
    int assetLoadFrames = 1;

    void OnFrameStart() override;

private:
    struct Job {
        std::function<bool()> step;  // true when finished
    };
    const ResourceLocation* Find(const std::string& address, bool scene) const;
    std::multimap<std::string, ResourceLocation> catalogue_;
    std::vector<Job> jobs_;
};

}  // namespace Engine

#include "engine/assets/AssetStore.h"

namespace Engine {

template <class T>
LoadHandle<T*> Addresses::LoadAssetAsync(const std::string& address) {
    auto handle = LoadHandle<T*>(std::make_shared<typename LoadHandle<T*>::State>());
    const ResourceLocation* loc = Find(address, false);
    std::string assetName = loc ? loc->internalId : std::string();
    int frames = assetLoadFrames;
    jobs_.push_back({[handle, assetName, address, frames]() mutable {
        if (--frames > 0) return false;
        if (assetName.empty()) {
            handle.Complete(AsyncOperationStatus::Failed, "No location found for address '" + address + "'");
            return true;
        }
        T* asset = AssetStore::Current().Find<T>(assetName);
        handle.state()->result = asset;
        if (asset)
            handle.Complete(AsyncOperationStatus::Succeeded);
        else
            handle.Complete(AsyncOperationStatus::Failed, "Asset '" + assetName + "' is not loaded");
        return true;
    }});
    return handle;
}

}  // namespace Engine
