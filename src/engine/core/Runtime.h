#pragma once
// The game loop: owns objects, scenes, routines and engine systems, and steps frames in a fixed
// order (see docs/architecture.md, "Frame order").
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/time/Clock.h"

namespace Engine {

class GameObject;
class Component;
class Transform;

struct RuntimeSettings {
    float fixedDeltaTime = 0.02f;
    // Length of one frame when the runtime steps a virtual clock.
    double virtualFrameSeconds = 1.0 / 60.0;
    int targetFrameRate = -1;
    // Each frame start waits (up to this long) for the HTTP transfers in flight before completing
    // them, so that on a virtual clock the network takes no time and a run repeats frame by frame.
    // Zero: never wait (a window on the real clock, and tests that measure delays).
    std::chrono::milliseconds httpSettleTimeout{0};
};

class Runtime {
public:
    explicit Runtime(std::unique_ptr<Clock> clock = nullptr, RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime that game code talks to; the latest constructed one that is still alive.
    static Runtime* Current();
    static Runtime& Get();

    Clock& clock() { return *clock_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineRunner& routines() { return routines_; }
    RuntimeSettings& settings() { return settings_; }

    // One frame from the clock's elapsed time.
    void Step();
    // Virtual clock: advance it by one frame length (or `seconds`) and step.
    void StepFrame(double seconds = -1.0);
    void RunFrames(int frames);
    // Steps frames until the condition holds (tested before each frame); false after maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 100000);

    // Application events sent to every live component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // Sends OnApplicationQuit and marks the loop as finished.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    int targetFrameRate() const { return settings_.targetFrameRate; }
    void SetTargetFrameRate(int fps) { settings_.targetFrameRate = fps; }

    // Engine systems, created on first use.
    // Systems are looked up often (every audio source, renderer and ray asks): after the first
    // lookup of a type its system sits in a slot numbered per type.
    template <class T>
    T& GetSystem() {
        if (T* kept = KeptSystem<T>()) return *kept;
        T* sys = nullptr;
        if (auto it = systems_.find(typeid(T)); it != systems_.end()) {
            sys = static_cast<T*>(it->second.get());
        } else {
            auto made = std::make_unique<T>();
            sys = made.get();
            AddSystem(typeid(T), std::move(made));
        }
        KeepSystem(SystemSlot<T>(), sys);
        return *sys;
    }
    template <class T>
    T* FindSystem() const {
        if (T* kept = KeptSystem<T>()) return kept;
        auto it = systems_.find(typeid(T));
        if (it == systems_.end()) return nullptr;
        T* sys = static_cast<T*>(it->second.get());
        KeepSystem(SystemSlot<T>(), sys);
        return sys;
    }

    // Every live game object, in creation order (for lookups).
    const std::vector<GameObject*>& objects() const { return objectOrder_; }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Runs after the frame's routines and task continuations, before LateUpdate.
    std::function<void()> afterRoutines;

    // Hook for exceptions escaping callbacks and routines (logged by default).
    std::function<void(std::exception_ptr, const char* where)> onException;
    void ReportException(std::exception_ptr e, const char* where);

    // ---- engine internals used by GameObject, Component and SceneManager ----
    GameObject* NewGameObject(const std::string& name, Transform* parent, bool active);
    void OnComponentAttached(Component* c);
    void OnBehaviourEnabledChanged(Component* c);
    void Activate(GameObject* go, bool active);  // propagate a change of activeInHierarchy
    void ScheduleDestroy(GameObject* go, float delay);
    void ScheduleDestroy(Component* c, float delay);
    void DestroyNow(GameObject* go);
    void DestroyNow(Component* c);
    Scene* SceneForNewRoots() const;
    Scene* buildingScene = nullptr;  // set while a scene builder runs

private:
    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> sys);
    static std::size_t NextSystemSlot();
    template <class T>
    static std::size_t SystemSlot() {
        static const std::size_t slot = NextSystemSlot();
        return slot;
    }
    template <class T>
    T* KeptSystem() const {
        const std::size_t slot = SystemSlot<T>();
        return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
    }
    void KeepSystem(std::size_t slot, EngineSystem* sys) const {
        if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
        systemSlots_[slot] = sys;
    }
    void RunStarts();
    template <class F>
    // emptyPass: a frame pass's empty bit; the pass walks only its own list of components with
    // frame callbacks and skips those whose type was seen to do nothing in it. 0: every component.
    void ForEachLive(F&& f, bool needStarted = true, unsigned emptyPass = 0);
    template <class F>
    void ForEachSystem(F&& f);
    void FlushDestroys();
    void AwakeAndEnable(Component* c);
    void DisableComponent(Component* c);
    void ForgetComponent(Component* c);  // out of the dispatch lists, as it is destroyed

    std::unique_ptr<Clock> clock_;
    RuntimeSettings settings_;
    TimeState time_;
    double lastClock_ = 0.0;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    bool shuttingDown_ = false;
    Runtime* previous_ = nullptr;

    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> objectOrder_;
    std::vector<Component*> live_;  // awoken components, in wake order
    // Per frame pass (FixedUpdate, Update, LateUpdate, OnGUI): the awoken components with frame
    // callbacks not yet seen to do nothing in it, in wake order, so each pass visits only those.
    std::array<std::vector<Component*>, 4> passes_;
    bool deadEntries_ = false;  // destroyed entries wait to be dropped from the lists
    std::vector<Ref<Component>> startQueue_;
    struct DelayedDestroy {
        Ref<Object> target;
        bool isObject;
        GameObject* go;
        Component* comp;
        double at;
    };
    std::vector<DelayedDestroy> delayed_;
    std::vector<GameObject*> destroyGo_;
    std::vector<Component*> destroyComp_;

    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    mutable std::vector<EngineSystem*> systemSlots_;  // by SystemSlot<T>(); null where not looked up yet
    // Replaced, never changed, when a system joins: a pass holds on to the list it started with.
    std::shared_ptr<const std::vector<EngineSystem*>> systemOrder_ =
        std::make_shared<const std::vector<EngineSystem*>>();
    RoutineRunner routines_;
    std::unique_ptr<SceneManager> scenes_;
};

}  // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
    // The cheap tests first: finding a root's scene walks up the hierarchy.
    for (GameObject* go : objectOrder_) {
        if (!go || go->destroyed_ || (!includeInactive && !go->activeInHierarchy()) || !go->scene()) continue;
        if (T* c = go->GetComponent<T>()) {
            if (!includeInactive && c->IsBehaviour() && !c->isActiveAndEnabled()) continue;
            return c;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* go : objectOrder_) {
        if (!go || go->destroyed_ || (!includeInactive && !go->activeInHierarchy()) || !go->scene()) continue;
        for (const auto& owned : go->components_) {
            T* c = dynamic_cast<T*>(owned.get());
            if (!c || owned->destroyed_) continue;
            if (includeInactive || !c->IsBehaviour() || c->isActiveAndEnabled()) out.push_back(c);
        }
    }
    return out;
}

// Shorthands for game code.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Runtime::Get().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Runtime::Get().FindObjectsOfType<T>(includeInactive);
}

}  // namespace Engine
