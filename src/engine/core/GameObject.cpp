/*
 * Keeps a game object's place in the scene tree, its active state and its component list
 * consistent, and leaves creation, activation and destruction to the Runtime. Only roots store a
 * scene pointer and appear in the scene's root list; children find theirs by walking up. SetActive
 * and ReparentInternal work out whether the object should be active in the hierarchy and call
 * Activate only when that differs from the present state.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

GameObject::GameObject(const std::string& n) : Object(n) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return Runtime::Get().NewGameObject(name, parent, true);
}

GameObject* GameObject::CreateInactive(const std::string& name, Transform* parent) {
    return Runtime::Get().NewGameObject(name, parent, false);
}

Scene* GameObject::scene() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Active needs the object's own flag and an active parent or, for a root, a scene that is no
    // longer building. Switching on a child of an inactive parent thus only records the flag.
    bool should = activeSelf_ && !destroyed_ &&
                  (transform_->parent() ? transform_->parent()->gameObject()->activeInHierarchy_
                                        : (scene_ && !scene_->building_));
    if (should != activeInHierarchy_) Runtime::Get().Activate(this, should);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) return;
    layer_ = layer;
    transform_->Touch();  // physics re-reads layers of changed objects
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before the runtime is told, so that it gets a component that already knows its object.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    Runtime::Get().OnComponentAttached(raw);
    return raw;
}

// Swaps in another transform at the same place in the tree: local values, children, parent and
// lifecycle flags move over, and the parent's child list keeps its order.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* old = transform_;
    t->gameObject_ = this;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->children_ = std::move(old->children_);
    for (Transform* c : t->children_) {
        c->parent_ = t.get();
        c->InvalidateWorld();
    }
    t->parent_ = old->parent_;
    if (t->parent_) std::replace(t->parent_->children_.begin(), t->parent_->children_.end(), old, t.get());
    t->awoken_ = old->awoken_;
    t->enableCalled_ = old->enableCalled_;
    transform_ = t.get();
    old->destroyed_ = true;
    old->MarkDead();                // weak references to the old transform read null
    // Slot 0 holds the transform. Whatever is needed from the old one must be read before this
    // line.
    components_[0] = std::move(t);  // frees the old transform
}

void GameObject::ReparentInternal(Transform* newParent) {
    // Read before detaching, because scene() finds the scene through the parents or scene_, both
    // of which change below.
    Scene* oldScene = scene();
    if (Transform* p = transform_->parent()) {
        p->DetachChild(transform_);
    } else if (scene_) {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
        scene_ = nullptr;
    }
    if (newParent) {
        newParent->AttachChild(transform_);
    } else {
        // An object that becomes a root stays in the scene it was in.
        scene_ = oldScene ? oldScene : Runtime::Get().SceneForNewRoots();
        if (scene_) scene_->roots_.push_back(this);
    }
    bool should = activeSelf_ && !destroyed_ &&
                  (newParent ? newParent->gameObject()->activeInHierarchy_ : (scene_ && !scene_->building_));
    if (should != activeInHierarchy_) Runtime::Get().Activate(this, should);
}

int GameObject::RootIndexInScene() const {
    if (!scene_) return 0;
    auto it = std::find(scene_->roots_.begin(), scene_->roots_.end(), this);
    return static_cast<int>(it - scene_->roots_.begin());
}

void GameObject::SetRootIndexInScene(int index) {
    if (!scene_) return;
    auto& roots = scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    // Clamped after removal, so the limit is the count of the other roots: with three roots, index
    // 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

GameObject* GameObject::Find(const std::string& name) {
    for (GameObject* go : Runtime::Get().objects())
        if (go && !go->destroyed_ && go->activeInHierarchy_ && go->name == name) return go;
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& t) {
    for (GameObject* go : Runtime::Get().objects())
        if (go && !go->destroyed_ && go->activeInHierarchy_ && go->tag == t) return go;
    return nullptr;
}

void Destroy(GameObject* obj, float delaySeconds) {
    if (obj) Runtime::Get().ScheduleDestroy(obj, delaySeconds);
}
void Destroy(Component* comp, float delaySeconds) {
    if (comp) Runtime::Get().ScheduleDestroy(comp, delaySeconds);
}
void DestroyImmediate(GameObject* obj) {
    if (obj) Runtime::Get().DestroyNow(obj);
}
void DestroyImmediate(Component* comp) {
    if (comp) Runtime::Get().DestroyNow(comp);
}
void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Scenes hold roots, so asking this for a child moves its whole tree.
    Transform* root = obj->transform()->root();
    Runtime::Get().scenes().MoveGameObjectToScene(root->gameObject(),
                                                  Runtime::Get().scenes().dontDestroyOnLoadScene());
}

}  // namespace Engine
