#pragma once
// Components live on game objects and receive the engine's lifecycle callbacks.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Runtime;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const { return tag() == t; }

    // Lookups on the owning object (see GameObject for the semantics).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Frame-stepped routines hosted on this component (see Routine.h).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // True for components that can be switched off (Behaviour and below).
    virtual bool IsBehaviour() const { return false; }
    // Enabled on its own and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A type that does not override one of these four lands in the engine's empty one, which marks
    // the pass as empty for this component: the frame loop then passes it by in that pass. So an
    // override never calls these engine versions (there is nothing in them to call);
    // scripts/check-frame-passes.sh fails the test run on a base call that would land here.
    virtual void FixedUpdate() { emptyPasses_ |= kEmptyFixedUpdate; }
    virtual void Update() { emptyPasses_ |= kEmptyUpdate; }
    virtual void LateUpdate() { emptyPasses_ |= kEmptyLateUpdate; }
    virtual void OnGUI() { emptyPasses_ |= kEmptyOnGUI; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Application events.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Physics events, sent to the components of the collider's object and of its body's object.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Engine bookkeeping.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool enableCalled() const { return enableCalled_; }

protected:
    virtual bool SelfEnabled() const { return true; }
    // For types that do nothing in FixedUpdate, Update, LateUpdate and OnGUI (colliders, meshes,
    // track data): the frame loop then skips them. A subclass that does override one of these
    // must call SetFrameCallbacks(true) in its constructor. The engine reads the flag once, when
    // the component wakes.
    void SetFrameCallbacks(bool wanted) { frameCallbacks_ = wanted; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    bool updatesRegistered_ = false;
    bool frameCallbacks_ = true;
    enum : unsigned char { kEmptyFixedUpdate = 1, kEmptyUpdate = 2, kEmptyLateUpdate = 4, kEmptyOnGUI = 8 };
    unsigned char emptyPasses_ = 0;
};

// A component that can be enabled and disabled.
class Behaviour : public Component {
public:
    bool IsBehaviour() const override { return true; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);

protected:
    bool SelfEnabled() const override { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace Engine
