/*
 * Builds, activates and destroys scenes for one Runtime, and owns them in scenes_. A load runs a
 * registered builder with buildingScene set, then wakes the roots once the whole scene exists.
 * Synchronous loads do this at once, while asynchronous loads and unloads wait in queues that Tick
 * works through. Subscriber lists are copied before they are called, so a handler may add or
 * remove subscribers.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Debug.h"

namespace Engine {

SceneManager::SceneManager(Runtime& rt) : rt_(rt) {
    // Kept outside scenes_, so a Single load leaves it alone and lookups by name or index don't
    // find it.
    ddol_.reset(new Scene("DontDestroyOnLoad", -1));
    ddol_->loaded_ = true;
    active_ = CreateScene("Untitled");
    active_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

Scene* SceneManager::CreateScene(const std::string& name) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(name, nextHandle_++)));
    return scenes_.back().get();
}

// The name must already be registered, which both load paths check before they get here. A builder
// that throws is reported, and the scene still loads with whatever it had created.
Scene* SceneManager::Build(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // DestroyScene erases from scenes_, so walk a copy. With loaded scenes A (active) and B,
        // destroying A makes B active, then destroying B leaves no active scene until the new one
        // takes over below.
        std::vector<Scene*> old;
        for (auto& s : scenes_) old.push_back(s.get());
        for (Scene* s : old) DestroyScene(s);
        loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [](auto& l) { return l.scene != nullptr; }),
                     loads_.end());
    }
    Scene* scene = CreateScene(name);
    scene->building_ = true;
    Scene* previousBuild = rt_.buildingScene;
    rt_.buildingScene = scene;
    try {
        builders_[name](*scene);
    } catch (...) {
        rt_.ReportException(std::current_exception(), ("Building scene " + name).c_str());
    }
    rt_.buildingScene = previousBuild;
    scene->building_ = false;
    scene->loaded_ = true;
    if (mode == LoadSceneMode::Single || !active_) SetActiveScene(scene);
    if (mode == LoadSceneMode::Single) rt_.time().levelLoadTime = rt_.time().time;
    // Wake the scene's objects now that all of them exist.
    std::vector<Ref<GameObject>> roots(scene->roots_.begin(), scene->roots_.end());
    for (auto& r : roots)
        if (GameObject* g = r.get(); g && g->activeSelf() && !g->activeInHierarchy()) rt_.Activate(g, true);
    auto callbacks = sceneLoaded;
    for (auto& cb : callbacks) cb(*scene, mode);
    return scene;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!builders_.count(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    return Build(name, mode);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!builders_.count(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    loads_.push_back({name, mode, op, std::max(1, asyncLoadFrames)});
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& s) { return s.get() == scene; });
    // The pointer is only compared until it is found in scenes_, so a stale one gives null instead
    // of being read.
    if (!scene || it == scenes_.end() || scene->unloading_ || !scene->loaded_) return nullptr;
    int loaded = 0;
    for (auto& s : scenes_) loaded += (s->loaded_ && !s->unloading_) ? 1 : 0;
    // With two loaded scenes the first request counts 2 and passes; a request for the other then
    // counts 1 and is refused, since the first is already marked unloading.
    if (loaded <= 1) {
        Debug::LogWarning("Unloading the last loaded scene '" + scene->name_ + "' is not supported");
        return nullptr;
    }
    scene->unloading_ = true;
    auto op = std::make_shared<AsyncOperation>();
    unloads_.push_back({scene, op});
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || scene == ddol_.get() || !scene->loaded_ || scene->unloading_) return false;
    Scene* old = active_;
    active_ = scene;
    if (old != scene) {
        auto callbacks = activeSceneChanged;
        for (auto& cb : callbacks) cb(old, scene);
    }
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name_ == name && !s->unloading_) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return scenes_[static_cast<size_t>(index)].get();
}

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(ddol_.get());
    return out;
}

bool SceneManager::MoveGameObjectToScene(GameObject* obj, Scene* scene) {
    if (!obj || !scene || obj->transform()->parent() || !obj->scene_) return false;
    if (obj->scene_ == scene) return true;
    auto& from = obj->scene_->roots_;
    from.erase(std::remove(from.begin(), from.end(), obj), from.end());
    obj->scene_ = scene;
    scene->roots_.push_back(obj);
    // A scene still being built keeps its objects asleep, so an active object moved into one is
    // deactivated here and woken at the end of Build.
    bool should = obj->activeSelf() && !scene->building_;
    if (should != obj->activeInHierarchy()) rt_.Activate(obj, should);
    return true;
}

void SceneManager::Tick() {
    // Unloads requested earlier finish now.
    auto unloads = std::move(unloads_);
    unloads_.clear();
    for (auto& u : unloads) {
        DestroyScene(u.scene);
        u.op->Finish();
    }
    // Async loads stream one at a time, in request order.
    if (!loads_.empty()) {
        PendingLoad& l = loads_.front();
        const int total = std::max(1, asyncLoadFrames);
        if (l.framesLeft > 0) --l.framesLeft;
        // With asyncLoadFrames at 3, progress goes 0.3, 0.6, 0.9 over three ticks. It then stays
        // at 0.9 while allowSceneActivation is false, and later loads wait behind it.
        l.op->SetProgress(0.9f * static_cast<float>(total - l.framesLeft) / static_cast<float>(total));
        if (l.framesLeft == 0 && l.op->allowSceneActivation) {
            // Taken off the queue before Build, whose callbacks may queue more loads and
            // reallocate loads_, leaving l dangling.
            PendingLoad done = std::move(l);
            loads_.erase(loads_.begin());
            done.scene = Build(done.name, done.mode);
            done.op->Finish();
        }
    }
}

void SceneManager::DestroyScene(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& s) { return s.get() == scene; });
    // An unload queued before a Single load may name a scene that is already gone; returning here
    // lets Tick still finish its operation.
    if (it == scenes_.end() && scene != ddol_.get()) return;
    scene->unloading_ = true;
    std::vector<Ref<GameObject>> roots(scene->roots_.begin(), scene->roots_.end());
    for (auto& r : roots)
        if (r) rt_.DestroyNow(r.get());
    scene->roots_.clear();
    scene->loaded_ = false;
    auto callbacks = sceneUnloaded;
    for (auto& cb : callbacks) cb(*scene);
    if (scene == ddol_.get()) return;
    // Searched again because the destruction and callbacks above may have changed scenes_, making
    // the earlier iterator invalid.
    it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& s) { return s.get() == scene; });
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == scene) {
        active_ = nullptr;
        for (auto& s : scenes_)
            if (s->loaded_ && !s->unloading_) {
                SetActiveScene(s.get());
                break;
            }
    }
}

void SceneManager::Shutdown() {
    loads_.clear();
    unloads_.clear();
    std::vector<Scene*> all;
    for (auto& s : scenes_) all.push_back(s.get());
    for (Scene* s : all) DestroyScene(s);
    // Last, so objects in it outlast those of the ordinary scenes. DestroyScene empties this scene
    // but doesn't free it.
    DestroyScene(ddol_.get());
}

}  // namespace Engine
