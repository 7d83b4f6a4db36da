#pragma once
// Random draws over the engine's shared random source (Engine::Random), so a seeded run repeats.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/serialization/Enum.h"

namespace Pellucor::Extensions {

class RandomExt {
public:
    static constexpr const char* kStringCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

    // Heads or tails: an integer draw in [0, 100) below 50.
    static bool boolValue() { return Engine::Random::Range(0, 100) < 50; }
    // True with a chance of `percent` in 100.
    static bool Percent(int percent) { return Engine::Random::Range(0, 100) < percent; }
    // True with a chance of `fraction` (0..1; not a percentage).
    static bool Percent(float fraction) { return Engine::Random::value() < fraction; }
    // Random red, green and blue, opaque.
    static Engine::Color color();
    // `length` characters drawn from kStringCharacters; empty for a length below 1.
    static std::string RandomString(int length);
    // A random version-4 UUID ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower-case hex). Made of
    // operating-system random bytes only: it identifies nothing about the device or the moment,
    // and drawing it leaves the engine's seeded sequence untouched.
    static std::string UUID();

    // An element at a uniformly drawn index. An empty list is a caller's mistake: it is logged and
    // gives a default value (or throws std::out_of_range for a type without one).
    template <class T>
    static T Element(const std::vector<T>& list) {
        if (list.empty()) return EmptyListResult<T>("Element");
        return list[Index(list.size())];
    }
    // As Element, and the element is removed from the list.
    template <class T>
    static T PopElement(std::vector<T>& list) {
        if (list.empty()) return EmptyListResult<T>("PopElement");
        std::size_t k = Index(list.size());
        T picked = std::move(list[k]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
        return picked;
    }
    // A uniformly drawn declared value of the enum (ENGINE_ENUM lists its values).
    template <Engine::NamedEnum E>
    static E Enum() {
        auto entries = Engine::EnumEntries<E>();
        static_assert(Engine::kEnumEntries<E>.size() > 0, "the enum needs at least one value");
        return entries[Index(entries.size())].value;
    }

private:
    // A draw in [0, count); count is at least 1 and at most the int range.
    static std::size_t Index(std::size_t count);
    static void LogEmptyList(const char* what);
    template <class T>
    static T EmptyListResult(const char* what) {
        LogEmptyList(what);
        if constexpr (std::is_default_constructible_v<T>) {
            return T{};
        } else {
            throw std::out_of_range(std::string("RandomExt.") + what + " of an empty list");
        }
    }
};

}  // namespace Pellucor::Extensions
