/*
 * Runs the game loop and the lifetimes of systems, game objects and components. Step reads the
 * clock, then drives systems, starts, fixed steps, updates, routines, tasks, rendering and
 * destruction in a fixed order. Components join the dispatch lists when they awake; destroying one
 * only nulls its entries, and Step compacts the lists at the end of the frame. ScheduleDestroy
 * queues work that FlushDestroys hands to DestroyNow. The newest runtime makes itself current and
 * remembers the one before it.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/HttpSystem.h"
#include "engine/core/Scene.h"
#include "engine/io/Debug.h"
#include "engine/tasks/TaskScheduler.h"

namespace Engine {

namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime(std::unique_ptr<Clock> clock, RuntimeSettings settings)
    : clock_(clock ? std::move(clock) : std::make_unique<VirtualClock>()), settings_(settings) {
    previous_ = g_current;
    // Set before the scene manager and the HTTP system are created, so code they call can already
    // reach this runtime through Get.
    g_current = this;
    Debug::SetMainThread();
    TaskScheduler::Instance().Reset();
    time_.fixedDeltaTime = settings_.fixedDeltaTime;
    // Starting from the clock's present reading keeps the first Step from counting time that
    // passed before construction.
    lastClock_ = clock_->Now();
    time_.realtimeSinceStartup = lastClock_;
    scenes_ = std::make_unique<SceneManager>(*this);
    GetSystem<HttpSystem>();  // requests complete whether or not anyone asked for the system
}

Runtime::~Runtime() {
    shuttingDown_ = true;
    // No pass runs any more: the dispatch lists go at once, not entry by entry as objects go.
    live_.clear();
    for (auto& list : passes_) list.clear();
    Runtime* saved = g_current;
    // Callbacks and destructors that ask for the current runtime during teardown must get this
    // one, even when a newer runtime is current.
    g_current = this;
    // Routine frames go first, so their locals are destroyed while host components and systems
    // still exist.
    routines_.Clear();
    TaskScheduler::Instance().Reset();
    scenes_->Shutdown();
    // Anything left (objects created outside every scene) goes now.
    while (!objectOrder_.empty()) {
        GameObject* go = objectOrder_.back();
        // Destroying the root takes its whole subtree along, and DestroyNow removes those entries
        // from objectOrder_ at once during shutdown.
        if (go && !go->destroyed_)
            DestroyNow(go->transform()->root()->gameObject());
        else
            objectOrder_.pop_back();
    }
    routines_.Clear();
    systemSlots_.clear();
    const auto order = systemOrder_;
    // Systems go in reverse dispatch order: the highest order() first, and among equals the last
    // created first.
    for (auto it = order->rbegin(); it != order->rend(); ++it) {
        for (auto& [type, sys] : systems_)
            if (sys.get() == *it) {
                sys.reset();
                break;
            }
    }
    systems_.clear();
    systemSlots_.clear();
    scenes_.reset();
    // If this runtime was current, the one before it takes over; otherwise the newer one stays
    // current.
    g_current = (saved == this) ? previous_ : saved;
}

Runtime* Runtime::Current() {
    return g_current;
}

Runtime& Runtime::Get() {
    if (!g_current) throw std::logic_error("No engine runtime exists");
    return *g_current;
}

std::size_t Runtime::NextSystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// Builds a new order list instead of changing the old one, because ForEachSystem may be walking it
// and holds it by shared pointer. The stable sort puts lower order() values first, so the HTTP
// system's -1000 comes before a system with 0, and equal values keep their creation order.
void Runtime::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> sys) {
    EngineSystem* raw = sys.get();
    systems_[type] = std::move(sys);
    auto order = std::make_shared<std::vector<EngineSystem*>>(*systemOrder_);
    order->push_back(raw);
    std::stable_sort(order->begin(), order->end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
    systemOrder_ = std::move(order);
}

template <class F>
void Runtime::ForEachSystem(F&& f) {
    // A system created during the pass (looked up for the first time) joins from the next pass.
    const auto systems = systemOrder_;
    for (EngineSystem* s : *systems) f(*s);
}

// The onException handler, when set, replaces logging. Otherwise the exception is rethrown here
// just to learn its type and message.
void Runtime::ReportException(std::exception_ptr e, const char* where) {
    if (onException) {
        onException(e, where);
        return;
    }
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Debug::Write(LogType::Exception, std::string(where) + ": " + ex.what());
    } catch (...) {
        Debug::Write(LogType::Exception, std::string(where) + ": unknown exception");
    }
}

// Keeps a throwing callback from ending the pass for the others. It calls ReportException on the
// enclosing object, so a lambda using it must capture this.
#define QV_GUARD(where, call)                                 \
    do {                                                      \
        try {                                                 \
            call;                                             \
        } catch (...) {                                       \
            ReportException(std::current_exception(), where); \
        }                                                     \
    } while (0)

template <class F>
void Runtime::ForEachLive(F&& f, bool needStarted, unsigned emptyPass) {
    // Components woken during the pass join from the next one. A frame pass walks its own list
    // (the pass's empty bit, one of four, is its slot); the other callbacks reach every component.
    const int pass = emptyPass ? std::countr_zero(emptyPass) : -1;
    // The bit's position is the list index: a mask of 4 has two trailing zeros and selects
    // passes_[2]. A zero mask selects live_.
    std::vector<Component*>& list = pass >= 0 ? passes_[static_cast<size_t>(pass)] : live_;
    // Entries may be appended or nulled while this loop runs, but never erased, so the fixed count
    // and the indices stay valid.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || c->destroyed_) continue;
        // Its type does nothing in this pass: skipped, and dropped from the pass's own list.
        if (c->emptyPasses_ & emptyPass) {
            if (pass >= 0) {
                list[i] = nullptr;
                deadEntries_ = true;
            }
            continue;
        }
        if (needStarted && !c->started_) continue;
        if (!c->isActiveAndEnabled()) continue;
        // The callback may destroy c. ForgetComponent nulls the entry before c is freed, which is
        // why list[i] is compared below before c is read again.
        f(c);
        // The call may have found the pass empty for it (when it was not destroyed meanwhile).
        if (pass >= 0 && list[i] == c && (c->emptyPasses_ & emptyPass)) {
            list[i] = nullptr;
            deadEntries_ = true;
        }
    }
}

void Runtime::RunStarts() {
    // A Start can enable more components, which queue up for the next round. After 16 rounds the
    // rest stay queued for the next call, so an endless chain can't hang the frame.
    for (int pass = 0; pass < 16 && !startQueue_.empty(); ++pass) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& ref : queue) {
            Component* c = ref.get();
            // An inactive component is dropped from the queue here; AwakeAndEnable queues it again
            // on its next enable, as started_ is still false.
            if (!c || c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
            // Set before the call, so a Start that throws is not repeated.
            c->started_ = true;
            QV_GUARD("Start", c->Start());
        }
    }
}

void Runtime::Step() {
    double now = clock_->Now();
    // A clock that runs backwards counts as no time passed.
    double realDelta = std::max(0.0, now - lastClock_);
    lastClock_ = now;

    ++time_.frameCount;
    time_.realtimeSinceStartup = now;
    time_.unscaledDeltaTime = static_cast<float>(realDelta);
    time_.unscaledTime += realDelta;
    // The cap applies before the time scale: with a maximum of 0.1 and a scale of 2, a 0.5 second
    // hitch advances game time by 0.2.
    float capped = std::min(static_cast<float>(realDelta), time_.maximumDeltaTime);
    float scaled = capped * std::max(0.0f, time_.timeScale);
    time_.deltaTime = scaled;
    time_.frameDeltaTime = scaled;
    time_.time += scaled;

    Debug::DispatchPending();
    ForEachSystem([](EngineSystem& s) { s.OnFrameStart(); });
    scenes_->Tick();
    // FixedUpdate reaches only started components, so pending starts run before the fixed steps.
    RunStarts();

    // Fixed steps: as many as the scaled time asks for, but never more than the longest frame
    // (maximumDeltaTime) holds; time a larger scale asks for beyond that is dropped, not owed.
    const double fdt = time_.fixedDeltaTime;
    if (fdt > 0.0) {
        const double frameTime = time_.time;
        // The 1e-6 keeps rounding from adding a step: a quotient of 5.0000001 gives 5 instead of
        // 6. At least one step is allowed even when fdt is longer than the longest frame.
        const int maxSteps = std::max(1, static_cast<int>(std::ceil(time_.maximumDeltaTime / fdt - 1e-6)));
        for (int steps = 0; steps < maxSteps && time_.fixedTime + fdt <= frameTime + 1e-9; ++steps) {
            time_.fixedTime += fdt;
            time_.inFixedTimeStep = true;
            time_.deltaTime = static_cast<float>(fdt);
            // During a step, time and deltaTime show the fixed clock, so FixedUpdate, systems and
            // routines read step values. The frame's values are put back after each step.
            time_.time = time_.fixedTime;
            ForEachLive([this](Component* c) { QV_GUARD("FixedUpdate", c->FixedUpdate()); }, true,
                        Component::kEmptyFixedUpdate);
            ForEachSystem([fdt](EngineSystem& s) { s.OnFixedStep(static_cast<float>(fdt)); });
            routines_.ResumeFixedStep();
            time_.inFixedTimeStep = false;
            time_.time = frameTime;
            time_.deltaTime = time_.frameDeltaTime;
        }
        // Skips whole steps only and keeps the remainder. With frame time 1.0, fixed time 0.5 and
        // fdt 0.2, floor(2.5) = 2 steps are dropped, fixed time becomes 0.9 and 0.1 carries over.
        if (time_.fixedTime + fdt <= frameTime)
            time_.fixedTime += std::floor((frameTime - time_.fixedTime) / fdt) * fdt;
    }

    ForEachSystem([](EngineSystem& s) { s.OnInput(); });

    // Catches components enabled by the fixed steps or the input pass, so their Start comes before
    // their first Update.
    RunStarts();
    ForEachLive([this](Component* c) { QV_GUARD("Update", c->Update()); }, true, Component::kEmptyUpdate);

    routines_.ResumeFrameWaits();
    TaskScheduler& tasks = TaskScheduler::Instance();
    // Tasks get the frame's times before their continuations run, after the routines and before
    // LateUpdate.
    tasks.Tick(time_.realtimeSinceStartup, time_.time, time_.frameCount);
    QV_GUARD("task continuations", tasks.RunPending());
    if (afterRoutines) QV_GUARD("after routines", afterRoutines());

    ForEachLive([this](Component* c) { QV_GUARD("LateUpdate", c->LateUpdate()); }, true,
                Component::kEmptyLateUpdate);

    ForEachSystem([](EngineSystem& s) { s.OnRender(); });
    ForEachLive([this](Component* c) { QV_GUARD("OnGUI", c->OnGUI()); }, true, Component::kEmptyOnGUI);

    routines_.ResumeEndOfFrame();

    // Delayed destroys whose time has come, then everything destroyed this frame.
    for (size_t i = 0; i < delayed_.size();) {
        // Delays run on scaled time, so a time scale of 0 holds them back.
        if (time_.time + 1e-9 >= delayed_[i].at) {
            // Copied before the erase, which moves the next entry into slot i; i therefore stays
            // put. A target that died meanwhile reads as null and is dropped.
            DelayedDestroy d = delayed_[i];
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
            if (d.target) {
                if (d.isObject)
                    ScheduleDestroy(d.go, 0.0f);
                else
                    ScheduleDestroy(d.comp, 0.0f);
            }
        } else {
            ++i;
        }
    }
    FlushDestroys();
    ForEachSystem([](EngineSystem& s) { s.OnFrameEnd(); });

    // Drop destroyed entries from the dispatch lists.
    if (deadEntries_) {
        deadEntries_ = false;
        // Compacted here, after the frame's passes, because the passes address entries by index.
        live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
        for (auto& list : passes_) list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        objectOrder_.erase(std::remove(objectOrder_.begin(), objectOrder_.end(), nullptr),
                           objectOrder_.end());
    }
}

void Runtime::StepFrame(double seconds) {
    // A negative value selects the configured virtualFrameSeconds, while zero asks the clock for
    // no advance at all.
    clock_->Advance(seconds >= 0.0 ? seconds : settings_.virtualFrameSeconds);
    Step();
}

void Runtime::RunFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) StepFrame();
}

// Tests the condition before each frame and once more after the last, so a condition that already
// holds costs no frame and a maxFrames of 0 still tests once. A quit request ends the wait with
// false.
bool Runtime::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        if (quitRequested_) return false;
        StepFrame();
    }
    return condition();
}

void Runtime::SendApplicationPause(bool paused) {
    // With needStarted false, this also reaches active components whose Start has not run yet.
    ForEachLive([&](Component* c) { QV_GUARD("OnApplicationPause", c->OnApplicationPause(paused)); }, false);
}

void Runtime::SendApplicationFocus(bool focused) {
    ForEachLive([&](Component* c) { QV_GUARD("OnApplicationFocus", c->OnApplicationFocus(focused)); }, false);
}

void Runtime::Quit() {
    if (quitRequested_) return;
    // Set before the callbacks, so an OnApplicationQuit that calls Quit returns at once.
    quitRequested_ = true;
    ForEachLive([this](Component* c) { QV_GUARD("OnApplicationQuit", c->OnApplicationQuit()); }, false);
}

// ---- objects ----

Scene* Runtime::SceneForNewRoots() const {
    if (buildingScene) return buildingScene;
    // scenes_ is still null while the SceneManager constructor runs.
    return scenes_ ? scenes_->GetActiveScene() : nullptr;
}

GameObject* Runtime::NewGameObject(const std::string& name, Transform* parent, bool active) {
    std::unique_ptr<GameObject> owned(new GameObject(name));
    GameObject* go = owned.get();
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go;
    // Marked as already awoken and enabled, so the transform gets no Awake or OnEnable and never
    // enters the dispatch lists.
    t->awoken_ = true;
    t->enableCalled_ = true;
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    go->activeSelf_ = active;
    objects_[go] = std::move(owned);
    objectOrder_.push_back(go);
    if (parent) {
        parent->AttachChild(go->transform_);
    } else {
        Scene* s = SceneForNewRoots();
        if (!s && scenes_) s = scenes_->GetActiveScene();
        go->scene_ = s;
        if (s) s->roots_.push_back(go);
    }
    // A root in a scene still being built, or in no scene, stays inactive in the hierarchy
    // although activeSelf_ is set. A child follows its parent's state.
    bool should = active && (parent ? parent->gameObject()->activeInHierarchy_
                                    : (go->scene_ && !go->scene_->building_));
    if (should) Activate(go, true);
    return go;
}

void Runtime::AwakeAndEnable(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        // Registered before Awake runs, so a component destroyed from there already has entries to
        // null.
        live_.push_back(c);
        if (c->frameCallbacks_)
            for (auto& list : passes_) list.push_back(c);
        QV_GUARD("Awake", c->Awake());
    }
    // Awake may have deactivated the object; OnEnable then waits for the next activation.
    if (c->destroyed_ || !c->gameObject_->activeInHierarchy_) return;
    if (c->SelfEnabled() && !c->enableCalled_) {
        // enableCalled_ pairs the callbacks: no second OnEnable comes without an OnDisable between
        // them.
        c->enableCalled_ = true;
        QV_GUARD("OnEnable", c->OnEnable());
        // Disabling and enabling again before the first Start can queue a component twice;
        // RunStarts skips the second entry because started_ is set by then.
        if (!c->started_) startQueue_.emplace_back(c);
    }
}

void Runtime::DisableComponent(Component* c) {
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        QV_GUARD("OnDisable", c->OnDisable());
    }
}

void Runtime::OnComponentAttached(Component* c) {
    // On an inactive object nothing happens yet; Activate wakes the component later.
    if (c->gameObject_->activeInHierarchy_) AwakeAndEnable(c);
}

void Runtime::OnBehaviourEnabledChanged(Component* c) {
    // Toggling a component before it has awoken sends no callbacks, as AwakeAndEnable reads the
    // enabled state when its turn comes.
    if (!c->awoken_ || c->destroyed_ || !c->gameObject_->activeInHierarchy_) return;
    if (c->SelfEnabled())
        AwakeAndEnable(c);
    else
        DisableComponent(c);
}

void Runtime::Activate(GameObject* go, bool active) {
    if (!go || go->activeInHierarchy_ == active) return;
    go->activeInHierarchy_ = active;
    if (active) {
        // Walks by index and reads the size each time, since callbacks can add components and
        // reallocate the vector.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            if (!go->activeInHierarchy_) return;  // a callback deactivated it again
            Component* c = go->components_[i].get();
            if (c == go->transform_ || c->destroyed_) continue;
            AwakeAndEnable(c);
        }
    } else {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c == go->transform_ || c->destroyed_) continue;
            DisableComponent(c);
            // Deactivation ends the routines for good; activating the object again does not resume
            // them.
            routines_.StopAll(c);
        }
    }
    // Callbacks can destroy or reparent children, so the walk uses a snapshot of weak references
    // and checks each child's parent again.
    std::vector<Ref<GameObject>> kids;
    kids.reserve(go->transform_->children().size());
    for (Transform* t : go->transform_->children()) kids.emplace_back(t->gameObject());
    for (auto& k : kids) {
        GameObject* kid = k.get();
        if (!kid || kid->destroyed_ || kid->transform_->parent() != go->transform_) continue;
        if (active) {
            if (!go->activeInHierarchy_) break;
            // A child switched off itself stays inactive, and so does its subtree.
            if (kid->activeSelf_) Activate(kid, true);
        } else {
            Activate(kid, false);
        }
    }
}

void Runtime::ScheduleDestroy(GameObject* go, float delay) {
    if (!go || go->destroyed_) return;
    if (delay > 0.0f) {
        // destroyPending_ stays unset for a delayed request, so an immediate destroy can still
        // overtake it.
        delayed_.push_back({Ref<Object>(go), true, go, nullptr, time_.time + delay});
        return;
    }
    // Several requests in one frame queue the object once.
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
    destroyGo_.push_back(go);
}

void Runtime::ScheduleDestroy(Component* c, float delay) {
    if (!c || c->destroyed_) return;
    if (dynamic_cast<Transform*>(c)) {
        Debug::LogError("Destroying a transform is not allowed; destroy its game object");
        return;
    }
    if (delay > 0.0f) {
        delayed_.push_back({Ref<Object>(c), false, nullptr, c, time_.time + delay});
        return;
    }
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
    destroyComp_.push_back(c);
}

void Runtime::FlushDestroys() {
    // OnDestroy callbacks may schedule further destroys, which the next round takes. Whatever is
    // left after 16 rounds waits for the next flush.
    for (int pass = 0; pass < 16 && (!destroyComp_.empty() || !destroyGo_.empty()); ++pass) {
        // Weak references, because destroying one entry can free others in the same batch, such as
        // a child whose parent goes first.
        std::vector<Ref<Component>> comps(destroyComp_.begin(), destroyComp_.end());
        std::vector<Ref<GameObject>> gos(destroyGo_.begin(), destroyGo_.end());
        destroyComp_.clear();
        destroyGo_.clear();
        for (auto& c : comps)
            if (c) DestroyNow(c.get());
        for (auto& g : gos)
            if (g) DestroyNow(g.get());
    }
}

void Runtime::ForgetComponent(Component* c) {
    // Only awoken components are in the dispatch lists; transforms never are.
    if (!c->awoken_ || c == c->gameObject_->transform_ || shuttingDown_) return;
    // Nulled rather than erased, so a ForEachLive pass that is under way keeps its positions.
    std::replace(live_.begin(), live_.end(), c, static_cast<Component*>(nullptr));
    if (c->frameCallbacks_)
        for (auto& list : passes_)
            std::replace(list.begin(), list.end(), c, static_cast<Component*>(nullptr));
    deadEntries_ = true;
}

void Runtime::DestroyNow(Component* c) {
    if (!c || c->destroyed_) return;
    GameObject* go = c->gameObject_;
    if (c == go->transform_) {
        Debug::LogError("Destroying a transform is not allowed; destroy its game object");
        return;
    }
    // OnDisable and OnDestroy run while the component still counts as alive, so weak references to
    // it work inside them. It is marked dead and unlisted before its memory goes.
    DisableComponent(c);
    routines_.StopAll(c);
    // A component that never awoke gets no OnDestroy.
    if (c->awoken_) QV_GUARD("OnDestroy", c->OnDestroy());
    c->destroyed_ = true;
    c->MarkDead();
    ForgetComponent(c);
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    // This frees the component, so c must not be used afterwards.
    if (it != comps.end()) comps.erase(it);
}

void Runtime::DestroyNow(GameObject* go) {
    if (!go || go->destroyed_) return;
    // Disable the whole subtree first, then send OnDestroy, then free.
    if (go->activeInHierarchy_) Activate(go, false);
    std::vector<Ref<GameObject>> all;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        all.emplace_back(g);
        auto& ch = g->transform_->children();
        // Pushed in reverse so that the first child is popped first; OnDestroy thus reaches
        // parents before children and siblings in order.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (auto& ref : all) {
        GameObject* g = ref.get();
        if (!g || g->destroyed_) continue;
        // Set before the callbacks, so a DestroyNow on the same object from an OnDestroy returns
        // at once.
        g->destroyed_ = true;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->destroyed_) continue;
            routines_.StopAll(c);
            if (c->awoken_ && c != g->transform_) QV_GUARD("OnDestroy", c->OnDestroy());
            c->destroyed_ = true;
            c->MarkDead();
            ForgetComponent(c);
        }
        // The object is marked dead only after its components' callbacks, which can still reach it
        // through weak references.
        g->MarkDead();
    }
    // Detach the subtree from its parent or scene, then free every object in it.
    if (Transform* p = go->transform_->parent()) {
        p->DetachChild(go->transform_);
    } else if (go->scene_) {
        auto& roots = go->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
        go->scene_ = nullptr;
    }
    std::vector<GameObject*> toFree;
    // The tree is walked again because OnDestroy callbacks may have changed the hierarchy since
    // the first walk.
    stack.assign(1, go);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        toFree.push_back(g);
        for (Transform* t : g->transform_->children()) stack.push_back(t->gameObject());
    }
    // One pass over the object list for the whole subtree.
    std::vector<GameObject*> sorted = toFree;
    // Sorting allows a binary search per list entry, so a large subtree doesn't need a full scan
    // for each of its objects.
    std::sort(sorted.begin(), sorted.end());
    for (GameObject*& o : objectOrder_)
        if (o && std::binary_search(sorted.begin(), sorted.end(), o)) o = nullptr;
    deadEntries_ = true;
    // During shutdown no later Step compacts the list, so it is done here.
    if (shuttingDown_)
        objectOrder_.erase(std::remove(objectOrder_.begin(), objectOrder_.end(), nullptr),
                           objectOrder_.end());
    // objects_ owns the game objects, so this erase frees them and their components; the dispatch
    // and order lists no longer point to them.
    for (GameObject* g : toFree) objects_.erase(g);
}

}  // namespace Engine
