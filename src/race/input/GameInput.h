#pragma once
// The game's input-action set: the "VirtualJoystick", "Buttons" and "UI" maps with their bindings
// and the "KB&Mouse" and "Mobile" control schemes, built on the engine's action system, plus typed
// access to each map and a receiver interface per map.
//
//   GameInput input;
//   input.VirtualJoystick().SetCallbacks(&reader);   // reader implements IVirtualJoystickActions
//   input.VirtualJoystick().Enable();
//
// Bindings (see GameInput.cpp for the full list): the virtual-stick map steers from a touch drag
// (the "PressDrag" interaction on the touch position), the gamepad's left stick (stick dead zone)
// and keys A/D (a 2-D composite with a press-and-release interaction); boost is a double tap of
// the first touch, a tap of a second finger or W; reset is R. The button map has the keys only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"

namespace Pellucor::Quarnvane {

class GameInput {
public:
    using CallbackContext = Engine::InputAction::CallbackContext;

    struct IVirtualJoystickActions {
        virtual ~IVirtualJoystickActions() = default;
        virtual void OnSteering(const CallbackContext& context) = 0;
        virtual void OnBoost(const CallbackContext& context) = 0;
        virtual void OnReset(const CallbackContext& context) = 0;
    };
    struct IButtonsActions {
        virtual ~IButtonsActions() = default;
        virtual void OnSteering(const CallbackContext& context) = 0;
        virtual void OnBoost(const CallbackContext& context) = 0;
        virtual void OnReset(const CallbackContext& context) = 0;
    };
    struct IUIActions {
        virtual ~IUIActions() = default;
        virtual void OnClick(const CallbackContext& context) = 0;
        virtual void OnPoint(const CallbackContext& context) = 0;
        virtual void OnSubmit(const CallbackContext& context) = 0;
        virtual void OnCancel(const CallbackContext& context) = 0;
    };

    // Typed access to one map of the wrapper; cheap to copy.
    template <class Receiver>
    class MapActions {
    public:
        MapActions(GameInput* wrapper, int map) : wrapper_(wrapper), map_(map) {}
        Engine::InputActionMap& Get() const;
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().enabled(); }
        operator Engine::InputActionMap&() const { return Get(); }
        // The map's action at `index` in declaration order.
        Engine::InputAction& Action(int index) const;

        // Subscribes the receiver's handlers to the started, performed and canceled phases of
        // every action of the map; nothing for a null receiver or one already registered.
        void AddCallbacks(Receiver* receiver) const;
        // Takes a registered receiver's handlers off again; nothing for one never added.
        void RemoveCallbacks(Receiver* receiver) const;
        // Makes the receiver the map's only one.
        void SetCallbacks(Receiver* receiver) const;
        // Registered receivers, in registration order.
        std::vector<Receiver*> receivers() const;

    protected:
        GameInput* wrapper_;
        int map_;
    };

    class VirtualJoystickActions : public MapActions<IVirtualJoystickActions> {
    public:
        using MapActions::MapActions;
        Engine::InputAction& Steering() const { return Action(0); }
        Engine::InputAction& Boost() const { return Action(1); }
        Engine::InputAction& Reset() const { return Action(2); }
    };
    class ButtonsActions : public MapActions<IButtonsActions> {
    public:
        using MapActions::MapActions;
        Engine::InputAction& Steering() const { return Action(0); }
        Engine::InputAction& Boost() const { return Action(1); }
        Engine::InputAction& Reset() const { return Action(2); }
    };
    class UIActions : public MapActions<IUIActions> {
    public:
        using MapActions::MapActions;
        Engine::InputAction& Click() const { return Action(0); }
        Engine::InputAction& Point() const { return Action(1); }
        Engine::InputAction& Submit() const { return Action(2); }
        Engine::InputAction& Cancel() const { return Action(3); }
    };

    // Builds the action set. Registers the game's interaction and processors first.
    GameInput();
    ~GameInput();
    GameInput(const GameInput&) = delete;
    GameInput& operator=(const GameInput&) = delete;

    // Switches every map off and destroys the action set; the wrapper is unusable afterwards.
    void Dispose();
    bool disposed() const { return !asset_; }

    Engine::InputActionAsset& asset() const { return *asset_; }
    // Every binding of every action, map by map.
    std::vector<Engine::Binding> bindings() const;
    // "Map/Action", an action name or an id; null when missing, or std::runtime_error when asked to.
    Engine::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const;
    // Index of the first binding the mask matches within its action, or -1.
    int FindBinding(const Engine::Binding& mask, Engine::InputAction** action) const;
    const std::optional<std::string>& bindingMask() const;
    void setBindingMask(std::optional<std::string> mask);
    const std::optional<std::vector<Engine::Device>>& devices() const;
    void setDevices(std::optional<std::vector<Engine::Device>> devices);
    const std::vector<Engine::InputControlScheme>& controlSchemes() const;
    bool Contains(const Engine::InputAction* action) const;
    void Enable();
    void Disable();
    std::vector<Engine::InputAction*> actions() const;

    VirtualJoystickActions VirtualJoystick() { return {this, 0}; }
    ButtonsActions Buttons() { return {this, 1}; }
    UIActions UI() { return {this, 2}; }

    // The schemes by name; the index is looked up on first use and then kept.
    const Engine::InputControlScheme& KBMouseScheme();
    const Engine::InputControlScheme& MobileScheme();
    int m_KBMouseSchemeIndex = -1;
    int m_MobileSchemeIndex = -1;

    // Registers "PressDrag", "ScreenNormalize", "ScreenNormalizeVector2" and "ScreenStick" with the
    // engine's input system; safe to call more than once.
    static void RegisterInputExtensions();

private:
    template <class Receiver>
    friend class MapActions;

    struct Subscription {
        Engine::InputAction* action;
        Engine::InputActionPhase phase;
        Engine::InputAction::Callbacks::Id id;
    };
    struct Registered {
        void* receiver;
        std::vector<Subscription> subscriptions;
    };
    struct MapState {
        Engine::InputActionMap* map = nullptr;
        std::vector<Engine::InputAction*> actions;
        std::vector<Registered> receivers;
    };

    void Unsubscribe(Registered& r);

    std::unique_ptr<Engine::InputActionAsset> asset_;
    MapState maps_[3];

public:
    // Action handles by map, as named in the map's declaration order.
    Engine::InputAction* m_VirtualJoystick_Steering = nullptr;
    Engine::InputAction* m_VirtualJoystick_Boost = nullptr;
    Engine::InputAction* m_VirtualJoystick_Reset = nullptr;
    Engine::InputAction* m_Buttons_Steering = nullptr;
    Engine::InputAction* m_Buttons_Boost = nullptr;
    Engine::InputAction* m_Buttons_Reset = nullptr;
    Engine::InputAction* m_UI_Click = nullptr;
    Engine::InputAction* m_UI_Point = nullptr;
    Engine::InputAction* m_UI_Submit = nullptr;
    Engine::InputAction* m_UI_Cancel = nullptr;
};

}  // namespace Pellucor::Quarnvane
