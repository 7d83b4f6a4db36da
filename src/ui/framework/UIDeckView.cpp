/*
 * Maps a state name onto the active flags of the direct children. The setters pass the name
 * through Accepts before storing it in state_, and Refresh then compares each child's name with
 * state_, so children sharing a name are switched together.
 */
#include "ui/framework/UIDeckView.h"

#include <algorithm>
#include <cctype>

#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Pellucor::Quarnvane {

namespace {

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes must match first, because std::equal reads b for the full length of a.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, and a plain char can be
               // negative, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool UIDeckView::Accepts(const std::string& stateName) const {
    if (stateName.empty()) return true;  // no state: every child off
    const Engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (EqualsIgnoringCase(t->GetChild(i)->gameObject()->name, stateName)) return true;
    Log::Warning("Deck view {0} has no state {1}", gameObject()->name, stateName);
    return false;
}

void UIDeckView::setState(const std::string& value) {
    // Cleared even when the name is refused, so Start will not apply defaultState after any
    // earlier call.
    useDefault_ = false;
    if (value == state_ || !Accepts(value)) return;
    state_ = value;
    Refresh();
}

void UIDeckView::SetState(const std::string& stateName) {
    useDefault_ = false;
    if (!Accepts(stateName)) return;
    state_ = stateName;
    Refresh();
}

void UIDeckView::SetState(int index) {
    const Engine::Transform* t = transform();
    // With three children, index 2 gives the last child's name, while 3 or -1 gives defaultState.
    SetState(index >= 0 && index < t->childCount() ? t->GetChild(index)->gameObject()->name : defaultState);
}

void UIDeckView::Refresh() {
    const Engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Engine::GameObject* child = t->GetChild(i)->gameObject();
        child->SetActive(EqualsIgnoringCase(child->name, state_));
    }
}

std::vector<std::string> UIDeckView::possibleStates() const {
    std::vector<std::string> names;
    const Engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) names.push_back(t->GetChild(i)->gameObject()->name);
    return names;
}

Engine::GameObject* UIDeckView::FindChild(const std::string& path) const {
    Engine::Transform* found = transform()->Find(path);
    return found ? found->gameObject() : nullptr;
}

void UIDeckView::Start() {
    if (useDefault_) setState(defaultState);
    // setState returns without a refresh when the default equals state_ or is refused, so the
    // children are set here in any case.
    Refresh();
}

}  // namespace Pellucor::Quarnvane
