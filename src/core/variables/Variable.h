#pragma once
// A shared variable of type T. SetValue stores and notifies only when the value differs by T's own
// equality (VariableEquality); when the asset is loaded with resetOnStart set, the value starts over
// from startValue without notifying anybody. Values are never saved.
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/variables/IVariable.h"
#include "engine/core/Object.h"

namespace Pellucor::Quarnvane {

// Equality of variable values: the type's == by default; floats also count NaN as equal to NaN.
template <class T>
struct VariableEquality {
    static bool Equals(const T& a, const T& b) { return a == b; }
};
template <>
struct VariableEquality<float> {
    static bool Equals(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
};

namespace Detail {
template <class T>
inline constexpr bool kIsRef = false;
template <class U>
inline constexpr bool kIsRef<Engine::Ref<U>> = true;
}  // namespace Detail

template <class T>
class Variable : public IVariable {
public:
    using ValueType = T;

    T startValue{};
    bool resetOnStart = true;
    T value{};

    T Value() const { return value; }
    // For reading large values without a copy.
    const T& RefValue() const { return value; }
    operator T() const { return value; }

    void SetValue(T newValue) {
        if (VariableEquality<T>::Equals(value, newValue)) return;
        value = std::move(newValue);
        OnValueChanged.Invoke();
    }

    // The value's plain text.
    virtual std::string ToString() const { return ToString(std::string_view()); }
    using IVariable::ToString;
    void OnAssetLoaded() override {
        if (resetOnStart) value = startValue;
    }
    virtual std::string ToString(std::string_view format) const = 0;
    virtual std::string ToString(const FormatProvider& provider) const = 0;

    // Values that refer to scene objects or list entries are not authored.
    template <class V>
    void Fields(V& v) {
        if constexpr (kAuthoredValue) v("startValue", startValue);
        v("resetOnStart", resetOnStart);
        if constexpr (kAuthoredValue) v("value", value);
    }

private:
    static constexpr bool kAuthoredValue = !std::is_pointer_v<T> && !Detail::kIsRef<T>;
};

}  // namespace Pellucor::Quarnvane
