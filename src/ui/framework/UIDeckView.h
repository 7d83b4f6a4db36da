#pragma once
// A container that keeps the one direct child active whose name equals its state (ignoring case),
// so screens switch sections, button states and icons by naming them. A state naming no child is a
// designer-data fault: it logs a warning and changes nothing; the empty state turns every child off. On its
// first frame, when no state was chosen yet, the deck takes defaultState.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class GameObject;
}

namespace Pellucor::Quarnvane {

class UIDeckView : public Engine::Behaviour {
public:
    std::string defaultState;

    const std::string& state() const { return state_; }
    // Stores the state; refreshes only when it differs from the current one.
    void setState(const std::string& value);
    // Stores the state and refreshes, changed or not.
    void SetState(const std::string& stateName);
    // The name of the child at index; defaultState for an index outside the children.
    void SetState(int index);
    void Refresh();

    std::vector<std::string> possibleStates() const;
    // The object at the path under the deck (exact names); null when none.
    Engine::GameObject* FindChild(const std::string& path) const;
    Engine::GameObject* GetStateObject() const { return FindChild(state_); }
    bool HasState(const std::string& stateCheck) const { return FindChild(stateCheck) != nullptr; }

    void OnEnable() override { Refresh(); }
    void Start() override;

private:
    bool Accepts(const std::string& stateName) const;
    std::string state_;
    bool useDefault_ = true;
};

}  // namespace Pellucor::Quarnvane
