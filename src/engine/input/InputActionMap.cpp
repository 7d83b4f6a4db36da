/*
 * Switches a group of actions on and off as one and decides which bindings and devices they listen
 * to. Enabling resets the actions and registers the map with the input system; disabling undoes
 * both, and the destructor unregisters a map that is still attached.
 */
#include "engine/input/InputActionMap.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Runtime.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"

namespace Engine {

namespace {
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

InputActionMap::InputActionMap(std::string name) : name_(std::move(name)) {}

InputActionMap::~InputActionMap() {
    if (system_) system_->UnregisterMap(this);
}

InputAction& InputActionMap::AddAction(std::string actionName, InputActionType type,
                                       InputValueType valueType) {
    actions_.push_back(std::make_unique<InputAction>(this, std::move(actionName), type, valueType));
    return *actions_.back();
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
    for (auto& a : actions_)
        if (EqualsNoCase(a->name(), nameOrId) || (!a->id.empty() && a->id == nameOrId)) return a.get();
    return nullptr;
}

void InputActionMap::Enable() {
    if (enabled_) return;
    enabled_ = true;
    // Starts each action from waiting. The early return above keeps a repeated Enable from
    // dropping an action in progress.
    for (auto& a : actions_) a->ResetState();
    pendingInitialCheck = true;
    // Without a current runtime the map is marked enabled but is not registered here.
    if (Runtime::Current()) InputSystem::Get().RegisterMap(this);
}

void InputActionMap::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    pendingInitialCheck = false;
    for (auto& a : actions_) a->ResetState();
    if (system_) system_->UnregisterMap(this);
}

bool InputActionMap::IsBindingActive(const Binding& b) const {
    // The map's own mask replaces the asset's; the two are not combined. A binding without groups
    // passes under any mask.
    const std::optional<std::string>& mask =
        bindingMask ? bindingMask : (asset_ ? asset_->bindingMask : bindingMask);
    if (!mask || b.groups.empty()) return true;
    return b.HasGroup(*mask);
}

bool InputActionMap::IsDeviceAllowed(Device d) const {
    const auto& list = devices ? devices : (asset_ ? asset_->devices : devices);
    // An unset list admits every device, while a list that is set but empty admits none.
    return !list || std::find(list->begin(), list->end(), d) != list->end();
}

}  // namespace Engine
