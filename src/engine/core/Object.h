#pragma once
// Base of everything the engine tracks by identity: game objects, components and assets.
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class Object {
public:
    explicit Object(std::string objectName = {});
    Object(const Object& other);  // a copy is a new object with the same name
    Object& operator=(const Object& other);
    virtual ~Object();

    std::string name;

    std::uint64_t GetInstanceID() const { return id_; }
    // False once the object has been destroyed (or is waiting for its deferred destruction).
    bool IsAlive() const { return life_->alive; }

    // Shared liveness flag that weak references hold on to.
    struct Life {
        bool alive = true;
    };
    const std::shared_ptr<Life>& life() const { return life_; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::uint64_t id_;
    std::shared_ptr<Life> life_;
};

// A weak reference to an engine object: reads as null once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : ptr_(obj), life_(obj ? obj->life() : nullptr) {}

    T* get() const { return (ptr_ && life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    Ref& operator=(T* obj) { return *this = Ref(obj); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Object::Life> life_;
};

}  // namespace Engine
