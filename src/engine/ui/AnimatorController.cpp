/*
 * Builds a controller's definition and looks its entries up by name with linear scans from the
 * front. The Add methods return references for further setup; the containers are deques, so adding
 * more entries at the back leaves those references valid.
 */
#include "engine/ui/AnimatorController.h"

namespace Engine {

AnimatorParameter& AnimatorController::AddParameter(std::string parameter, AnimatorParameterType type) {
    parameters_.push_back(AnimatorParameter{std::move(parameter), type});
    return parameters_.back();
}

AnimatorState& AnimatorController::AddState(std::string state, float length, bool loop) {
    AnimatorState s;
    s.name = std::move(state);
    s.length = length;
    s.loop = loop;
    states_.push_back(std::move(s));
    return states_.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

// Names are not checked for duplicates when added; the first one added wins here.
int AnimatorController::FindStateIndex(const std::string& state) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == state) return static_cast<int>(i);
    return -1;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& parameter) const {
    for (const AnimatorParameter& p : parameters_)
        if (p.name == parameter) return &p;
    return nullptr;
}

// A default name that matches no state falls back to index 0, just as an empty name does, so -1
// means there are no states.
int AnimatorController::defaultStateIndex() const {
    if (states_.empty()) return -1;
    const int i = defaultState.empty() ? 0 : FindStateIndex(defaultState);
    return i < 0 ? 0 : i;
}

}  // namespace Engine
