/*
 * Answers a component's questions through its game object and passes routine and enable requests
 * to the Runtime; a component without an object has a null transform and an empty tag and counts
 * as inactive.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::tag() const {
    static const std::string none;
    return gameObject_ ? gameObject_->tag : none;
}

bool Component::isActiveAndEnabled() const {
    return gameObject_ && !destroyed_ && gameObject_->activeInHierarchy() && SelfEnabled();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Runtime::Get().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Runtime* rt = Runtime::Current()) rt->routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (Runtime* rt = Runtime::Current()) rt->routines().StopAll(this);
}

void Behaviour::SetEnabled(bool value) {
    // Setting the same value again returns early, so the runtime hears only of real changes.
    if (enabled_ == value) return;
    enabled_ = value;
    if (Runtime* rt = Runtime::Current()) rt->OnBehaviourEnabledChanged(this);
}

}  // namespace Engine
