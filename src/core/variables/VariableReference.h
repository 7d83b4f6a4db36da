#pragma once
// A value that is either a designer constant or the current value of a shared variable.
#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"

namespace Pellucor::Quarnvane {

template <class Derived, class T, class VariableType>
class VariableReference : public Engine::AssetOf<Derived> {
public:
    bool useConstant = true;
    T Constant{};
    Engine::AssetRef<VariableType> Variable;

    // Constant when useConstant is set, else the variable's value; a reference that names no
    // variable falls back to its constant.
    T Value() const {
        if (useConstant) return Constant;
        const VariableType* variable = Variable.get();
        return variable ? variable->Value() : Constant;
    }
    operator T() const { return Value(); }

    template <class V>
    void Fields(V& v) {
        v("useConstant", useConstant);
        v("Constant", Constant);
        v("Variable", Variable);
    }
};

}  // namespace Pellucor::Quarnvane
