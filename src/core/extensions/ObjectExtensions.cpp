#include "core/extensions/ObjectExtensions.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Pellucor::Extensions::ObjectExtensions {

namespace {

// Reused by every call so that log texts built in loops do not allocate each time.
std::string& Builder() {
    static std::string text;
    return text;
}

}  // namespace

std::string GetHierarchyString(const Engine::GameObject* object) {
    if (!object) return {};
    std::vector<const Engine::Transform*> chain;
    for (const Engine::Transform* t = object->transform(); t; t = t->parent()) chain.push_back(t);
    std::string& text = Builder();
    text.clear();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) text += '/';
        if (const Engine::GameObject* go = (*it)->gameObject()) text += go->name;
    }
    return text;
}

void DestroyAllChildrenImmediate(Engine::Transform* transform) {
    if (!transform) return;
    for (int i = transform->childCount() - 1; i >= 0; --i) {
        if (i >= transform->childCount()) continue;  // a destroy callback removed more
        if (Engine::Transform* child = transform->GetChild(i)) Engine::DestroyImmediate(child->gameObject());
    }
}

}  // namespace Pellucor::Extensions::ObjectExtensions
