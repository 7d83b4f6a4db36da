#pragma once
// Sends an event to the components of an object that implement a handler interface, or to the
// nearest object up the hierarchy that has one. Only active and enabled components receive events;
// exceptions from handlers are reported to the runtime and do not stop the dispatch.
#include <exception>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine::ExecuteEvents {

template <class H>
bool CanHandle(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The object itself or its nearest ancestor that can handle H; null when none.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (CanHandle<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls `fn` on every handler on the object; true when there was at least one.
template <class H, class A, class D>
bool Execute(GameObject* go, D& data, void (H::*fn)(A&)) {
    if (!go || !go->activeInHierarchy()) return false;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            (dynamic_cast<H*>(c)->*fn)(data);
        } catch (...) {
            if (Runtime* rt = Runtime::Current())
                rt->ReportException(std::current_exception(), "UI event handler");
        }
    }
    return !targets.empty();
}

// Sends to the nearest handler from the object upwards; returns the object that handled it, or null.
template <class H, class A, class D>
GameObject* ExecuteHierarchy(GameObject* go, D& data, void (H::*fn)(A&)) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, data, fn);
    return target;
}

}  // namespace Engine::ExecuteEvents
