/*
 * Keeps one process-wide table of 32 layer names and turns names into numbers and bit masks by
 * searching it.
 */
#include "engine/core/Layers.h"

namespace Engine {

namespace {
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names;
    static bool init = false;
    // Slots 3, 6 and 7 get no name and stay empty.
    if (!init) {
        init = true;
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
    }
    return names;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
    // Without this test an empty name would match the first unnamed slot, 3.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return {};
    return Names()[layer];
}

void Layers::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= Count) return;
    Names()[layer] = name;
}

void Layers::ResetNames() {
    auto& names = Names();
    // Starts at 8, so a renamed built-in layer keeps its new name.
    for (int i = 8; i < Count; ++i) names[i].clear();
}

LayerMask LayerMask::GetMask(std::initializer_list<const char*> names) {
    std::uint32_t v = 0;
    for (const char* n : names) {
        int l = Layers::NameToLayer(n);
        // "Water" and "UI" give 16 | 32 = 48.
        if (l >= 0) v |= (1u << l);
    }
    return LayerMask(v);
}

}  // namespace Engine
