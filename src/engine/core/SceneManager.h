#pragma once
// Named scenes built by registered builders; single and additive loading, sync and async.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace Engine {

class Runtime;
class GameObject;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Runtime& rt);
    ~SceneManager();

    // Content registers how each named scene is built. Re-registering replaces the builder.
    void RegisterScene(const std::string& name, Builder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
    // Frames an async load spends before its scene is built (a stand-in for streaming).
    int asyncLoadFrames = 3;

    // Builds the scene now. Single mode unloads every other scene first. Returns null for an
    // unknown name (and logs an error).
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds the scene over the coming frames. Null for an unknown name.
    AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects and removes it at the next frame. Null when not loaded.
    AsyncOperationPtr UnloadSceneAsync(Scene* scene);
    AsyncOperationPtr UnloadSceneAsync(const std::string& name);

    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const std::string& name) const;
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene* GetSceneAt(int index) const;
    // The scene of objects kept across loads.
    Scene* dontDestroyOnLoadScene() const { return ddol_.get(); }
    // Moves a root object (and its children) into another loaded scene.
    bool MoveGameObjectToScene(GameObject* obj, Scene* scene);
    // Scenes to search when looking objects up: loaded scenes plus the kept scene.
    std::vector<Scene*> AllScenes() const;

    std::vector<std::function<void(Scene&, LoadSceneMode)>> sceneLoaded;
    std::vector<std::function<void(Scene&)>> sceneUnloaded;
    std::vector<std::function<void(Scene*, Scene*)>> activeSceneChanged;

    // Driven by the runtime once per frame.
    void Tick();
    // Unloads everything, kept scene included (shutdown).
    void Shutdown();

private:
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        AsyncOperationPtr op;
        int framesLeft;
        Scene* scene = nullptr;
    };
    struct PendingUnload {
        Scene* scene;
        AsyncOperationPtr op;
    };
    Scene* CreateScene(const std::string& name);
    Scene* Build(const std::string& name, LoadSceneMode mode);
    void DestroyScene(Scene* scene);

    Runtime& rt_;
    std::map<std::string, Builder> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> ddol_;
    Scene* active_ = nullptr;
    int nextHandle_ = 1;
    std::vector<PendingLoad> loads_;
    std::vector<PendingUnload> unloads_;
};

}  // namespace Engine
