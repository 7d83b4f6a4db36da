#pragma once
// A named object in a scene: a transform, components and children.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;

class GameObject : public Object {
public:
    // Creates an active object in the active scene, or under `parent`.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    // Creates an inactive object; use SetActive(true) once it is built.
    static GameObject* CreateInactive(const std::string& name, Transform* parent = nullptr);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer);
    std::string tag = "Untagged";
    bool CompareTag(const std::string& t) const { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object or the nearest ancestor with a T (active ancestors only unless includeInactive).
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // This object or the first descendant (depth first) with a T.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // First active object with that name in the loaded scenes, or null.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);

    // Engine bookkeeping.
    int RootIndexInScene() const;
    void SetRootIndexInScene(int index);

private:
    friend class Runtime;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    explicit GameObject(const std::string& name);
    void ReparentInternal(Transform* newParent);
    Component* AttachComponent(std::unique_ptr<Component> c);
    void ReplaceTransform(std::unique_ptr<Transform> t);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;  // set on roots; children use their root's
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    int layer_ = 0;
};

// Schedules destruction at the end of the frame (or after `delaySeconds` of scaled time).
void Destroy(GameObject* obj, float delaySeconds = 0.0f);
void Destroy(Component* comp, float delaySeconds = 0.0f);
// Destroys at once. Use with care inside callbacks.
void DestroyImmediate(GameObject* obj);
void DestroyImmediate(Component* comp);
// Moves a root object into the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* obj);

// ---- templates ----

// `c` as a T, or null. Lookups run several times per car and physics step: a final type is
// recognised by its exact type, which answers as the dynamic cast would, without walking the
// class hierarchy.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
        return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_base_of_v<Transform, T>) {
        auto t = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = t.get();
        ReplaceTransform(std::move(t));
        return raw;
    } else {
        return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (!includeInactive && !g->activeInHierarchy()) continue;
        if (T* c = g->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (!includeInactive && !g->activeInHierarchy()) continue;
        for (T* c : g->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (Transform* child : transform_->children())
        if (T* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* c : GetComponents<T>()) out.push_back(c);
    for (Transform* child : transform_->children())
        for (T* c : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace Engine
