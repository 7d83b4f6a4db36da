#pragma once
// A named set of actions that are enabled and disabled together.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"

namespace Engine {

class InputActionAsset;
class InputSystem;

class InputActionMap {
public:
    explicit InputActionMap(std::string name = {});
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    std::string id;
    InputActionAsset* asset() const { return asset_; }

    InputAction& AddAction(std::string name, InputActionType type = InputActionType::Value,
                           InputValueType valueType = InputValueType::Float);
    // By name (case-insensitive) or id; null when missing.
    InputAction* FindAction(std::string_view nameOrId) const;
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }

    // Enabling registers the map with the current runtime's input system; its actions react from
    // that system's next OnInput on.
    void Enable();
    void Disable();
    bool enabled() const { return enabled_; }

    // Binding mask (a binding group); unset here falls back to the asset's.
    std::optional<std::string> bindingMask;
    // Devices the map listens to; unset here falls back to the asset's, unset there means all.
    std::optional<std::vector<Device>> devices;
    bool IsBindingActive(const Binding& b) const;
    bool IsDeviceAllowed(Device d) const;

    // Every callback of every action of the map, after the action's own.
    InputAction::Callbacks actionTriggered;

    // ---- used by the input system ----
    void DetachFromSystem() { system_ = nullptr; }
    InputSystem* system() const { return system_; }
    bool pendingInitialCheck = false;

private:
    friend class InputActionAsset;
    friend class InputSystem;
    std::string name_;
    InputActionAsset* asset_ = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions_;
    bool enabled_ = false;
    InputSystem* system_ = nullptr;
};

}  // namespace Engine
