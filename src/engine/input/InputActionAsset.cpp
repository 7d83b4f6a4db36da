/*
 * Owns the action maps and searches across them. Every lookup is a linear scan in the order things
 * were added, so the first of several matches wins. Maps added here get a back pointer to the
 * asset, which the ownership test relies on, and enabling or disabling is passed on to each map.
 */
#include "engine/input/InputActionAsset.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {
bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The length test comes first because std::equal reads as many characters from b as a has. The
    // cast is needed since std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

InputActionMap& InputActionAsset::AddActionMap(std::string mapName) {
    // Held by pointer, so the returned reference stays valid when later maps make the vector grow.
    maps_.push_back(std::make_unique<InputActionMap>(std::move(mapName)));
    maps_.back()->asset_ = this;
    return *maps_.back();
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId) const {
    // Ids compare exactly. An empty id is skipped, so an empty query cannot match a map merely for
    // lacking one.
    for (auto& m : maps_)
        if (EqualsNoCase(m->name(), nameOrId) || (!m->id.empty() && m->id == nameOrId)) return m.get();
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId) const {
    // Splits at the first slash: "A/B/C" looks for action "B/C" in map "A". If that map is missing
    // the result is null, and the other maps are not tried.
    if (size_t slash = nameOrId.find('/'); slash != std::string_view::npos) {
        InputActionMap* m = FindActionMap(nameOrId.substr(0, slash));
        return m ? m->FindAction(nameOrId.substr(slash + 1)) : nullptr;
    }
    for (auto& m : maps_)
        if (InputAction* a = m->FindAction(nameOrId)) return a;
    return nullptr;
}

std::vector<InputAction*> InputActionAsset::actions() const {
    std::vector<InputAction*> out;
    for (auto& m : maps_)
        for (auto& a : m->actions()) out.push_back(a.get());
    return out;
}

bool InputActionAsset::Contains(const InputAction* action) const {
    return action && action->actionMap() && action->actionMap()->asset() == this;
}

int InputActionAsset::FindControlSchemeIndex(std::string_view schemeName) const {
    for (size_t i = 0; i < schemes_.size(); ++i)
        if (EqualsNoCase(schemes_[i].name, schemeName)) return static_cast<int>(i);
    return -1;
}

int InputActionAsset::FindBinding(const Binding& mask, InputAction** action) const {
    if (action) *action = nullptr;
    for (auto& m : maps_) {
        for (auto& a : m->actions()) {
            for (int i = 0; i < a->bindingCount(); ++i) {
                const Binding& b = a->binding(i);
                if (!mask.groups.empty() && !b.HasGroup(mask.groups)) continue;
                if (!mask.name.empty() && mask.name != b.name) continue;
                if (!mask.id.empty() && mask.id != b.id) continue;
                // Control and touch index count only when the mask names a device.
                if (mask.device != Device::None &&
                    (mask.device != b.device || mask.control != b.control || mask.touchIndex != b.touchIndex))
                    continue;
                if (action) *action = a.get();
                return i;
            }
        }
    }
    return -1;
}

void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}

bool InputActionAsset::enabled() const {
    // Without this, an asset with no maps would fall through the loop and count as enabled.
    if (maps_.empty()) return false;
    for (auto& m : maps_)
        if (!m->enabled()) return false;
    return true;
}

}  // namespace Engine
