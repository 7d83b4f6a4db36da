#pragma once
// A scene component that turns changes of shared variables into responses wired in scene data:
// while it is enabled, a change of any variable in Variables invokes OnValueChanged once.
#include <vector>

#include "core/events/ResponseList.h"
#include "core/variables/IVariable.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Pellucor::Quarnvane {

class VariableObserver : public Engine::Behaviour {
public:
    std::vector<Engine::AssetRef<IVariable>> Variables;
    ResponseList<> OnValueChanged;

    void Respond() { OnValueChanged.Invoke(); }

    void OnEnable() override {
        for (const auto& ref : Variables) {
            if (IVariable* variable = ref.get()) {
                variable->OnValueChanged.Add(this, &VariableObserver::Respond);
                subscribed_.emplace_back(variable);
            }
        }
    }
    void OnDisable() override {
        for (const auto& ref : subscribed_)
            if (IVariable* variable = ref.get())
                variable->OnValueChanged.Remove(this, &VariableObserver::Respond);
        subscribed_.clear();
    }

    template <class V>
    void Fields(V& v) {
        v("Variables", Variables);
    }

private:
    std::vector<Engine::Ref<IVariable>> subscribed_;  // what OnEnable subscribed to, in order
};

}  // namespace Pellucor::Quarnvane
