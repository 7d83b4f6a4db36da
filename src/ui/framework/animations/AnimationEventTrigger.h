#pragma once
// Lets designer-made animations call hooks: an animation event names the index of the hook to
// raise; an index outside the list does nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/CallbackList.h"

namespace Pellucor::Quarnvane::UI::Animations {

class AnimationEventTrigger : public Engine::Behaviour {
public:
    std::vector<Engine::CallbackList<>> onTrigger;

    void TriggerEvent(int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < onTrigger.size()) onTrigger[index].Invoke();
    }
};

}  // namespace Pellucor::Quarnvane::UI::Animations
