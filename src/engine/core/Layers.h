#pragma once
// The 32 named object layers. Physics, cameras and casts address layers by name or by mask.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace Engine {

class Layers {
public:
    static constexpr int Count = 32;
    // Layer number of a name, or -1.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // Names a layer (used by content set-up; layers 0-7 have built-in names).
    static void SetLayerName(int layer, const std::string& name);
    static void ResetNames();
};

struct LayerMask {
    std::uint32_t value = 0xFFFFFFFFu;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t v) : value(v) {}
    static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask None() { return LayerMask(0u); }
    static constexpr LayerMask Of(int layer) {
        return LayerMask(layer >= 0 && layer < 32 ? (1u << layer) : 0u);
    }
    // Mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<const char*> names);
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1u << layer)); }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace Engine
