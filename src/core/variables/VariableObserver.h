#pragma once
// A scene component that turns changes of shared variables into responses wired in scene data:
// while it is enabled, a change of any variable in Variables invokes OnValueChanged once.
#include <vector>

#include "core/events/ResponseList.h"
#include "core/events/Subscription.h"
#include "core/variables/IVariable.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"

namespace Pellucor::Quarnvane {

class VariableObserver : public Engine::Behaviour {
public:
    std::vector<Engine::AssetRef<IVariable>> Variables;
    ResponseList<> OnValueChanged;

    void Respond() { OnValueChanged.Invoke(); }

    void OnEnable() override {
        for (const auto& ref : Variables)
            if (IVariable* variable = ref.get())
                subscriptions_ += variable->OnValueChanged.Subscribe(this, &VariableObserver::Respond);
    }
    void OnDisable() override { subscriptions_.Clear(); }

    template <class V>
    void Fields(V& v) {
        v("Variables", Variables);
    }

private:
    SubscriptionList subscriptions_;  // what OnEnable subscribed to
};

}  // namespace Pellucor::Quarnvane
