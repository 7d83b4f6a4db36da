#pragma once
// Base of components the game wants exactly one of (the service hub, the developer menu). The one
// instance is found or created on demand, kept across scene loads while Persistent is set, and a
// second instance is handed to NotifyInstanceRepeated, which by default removes that component.
// The hooks SingletonAwakened and SingletonStarted run at most once per process and type.
//
// T derives from ObjectSingleton<T> and names itself: static constexpr const char* TypeName = "DV";
// Derived classes use the four hooks; Awake, Start and OnDestroy belong to this base.
#include <string>

#include "core/logging/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace Pellucor {

template <class T>
class ObjectSingleton : public Engine::Behaviour {
public:
    // Keep the instance's object across scene loads.
    bool Persistent = true;

    // The one instance: the cached one while it is alive; none once it was destroyed; else the
    // first T of the active objects in the loaded scenes; else a new object
    // "__<TypeName> (Singleton)" with a T. None when no engine runtime exists.
    static T* Instance() {
        if (T* cached = instance_.get()) return cached;
        Engine::Runtime* runtime = Engine::Runtime::Current();
        if (!runtime || destroyed_) return nullptr;
        T* found = runtime->FindObjectOfType<T>();
        if (!found) {
            Log::Verbose(std::string("Creating singleton for ") + T::TypeName);
            Engine::GameObject* object =
                Engine::GameObject::Create(std::string("__") + T::TypeName + " (Singleton)");
            found = object->AddComponent<T>();  // its Awake caches it
        }
        instance_ = found;
        return found;
    }
    // An instance is cached and alive; never creates one.
    static bool hasInstance() { return static_cast<bool>(instance_); }
    static void EnsureExistance() { (void)Instance(); }

    static bool IsAwakened() { return awakened_; }
    static bool IsStarted() { return started_; }
    static bool IsDestroyed() { return destroyed_; }

    // Forgets the instance and the three flags (tests only; the game never clears them).
    static void ResetSingletonForTests() {
        instance_ = nullptr;
        awakened_ = started_ = destroyed_ = false;
    }

protected:
    // Once, when the first instance is created.
    virtual void SingletonAwakened() {}
    // Once, at the first instance's first frame.
    virtual void SingletonStarted() {}
    // When the cached instance is destroyed.
    virtual void SingletonDestroyed() {}
    // On a second instance, in place of the creation hooks: removes this T component (its object
    // stays).
    virtual void NotifyInstanceRepeated() { Engine::Destroy(this); }

    void Awake() final {
        T* self = static_cast<T*>(this);
        if (!instance_) {
            instance_ = self;
            if (Persistent) Engine::DontDestroyOnLoad(gameObject());
        } else if (instance_.get() != self) {
            NotifyInstanceRepeated();
            return;
        }
        if (!awakened_) {
            SingletonAwakened();
            awakened_ = true;
        }
    }
    void Start() final {
        if (!started_) {
            SingletonStarted();
            started_ = true;
        }
    }
    void OnDestroy() final {
        if (instance_.get() == static_cast<T*>(this)) {
            destroyed_ = true;
            SingletonDestroyed();
        }
    }

private:
    static inline Engine::Ref<T> instance_;
    static inline bool awakened_ = false;
    static inline bool started_ = false;
    static inline bool destroyed_ = false;
};

}  // namespace Pellucor
