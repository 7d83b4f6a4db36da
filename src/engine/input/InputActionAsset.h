#pragma once
// A set of action maps and control schemes that belong together (the game's whole input set).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActionMap.h"
#include "engine/input/InputControlScheme.h"

namespace Engine {

class InputActionAsset {
public:
    explicit InputActionAsset(std::string name = {}) : name(std::move(name)) {}
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    std::string name;

    InputActionMap& AddActionMap(std::string mapName);
    // By name (case-insensitive) or id.
    InputActionMap* FindActionMap(std::string_view nameOrId) const;
    // "Map/Action", an action name (first match over the maps) or an action id.
    InputAction* FindAction(std::string_view nameOrId) const;
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    std::vector<InputAction*> actions() const;
    bool Contains(const InputAction* action) const;

    void AddControlScheme(InputControlScheme scheme) { schemes_.push_back(std::move(scheme)); }
    const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }
    // Index by name (case-insensitive), or -1.
    int FindControlSchemeIndex(std::string_view schemeName) const;

    // The first binding (over all maps and actions) that the mask matches: its index within its action,
    // with the action through `action`; -1 and null when none. A mask matches on each field it sets:
    // groups, name, id, and device with control.
    int FindBinding(const Binding& mask, InputAction** action) const;

    std::optional<std::string> bindingMask;
    std::optional<std::vector<Device>> devices;

    void Enable();
    void Disable();
    // True when every map is enabled.
    bool enabled() const;

private:
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
};

}  // namespace Engine
