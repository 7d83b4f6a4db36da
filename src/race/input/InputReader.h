#pragma once
// The one input asset of the race: turns touch drags, a gamepad stick and keys into steering (a 2-D
// value), boost (a flag) and reset events. It owns the action set (GameInput), picks the live map
// from the player's control type, and sizes the virtual stick physically from the screen density
// and the joystick configuration's sensitivity.
//
// A touch drag steers relative to where the finger went down: each axis is the drag divided by the
// stick radius, with DeadZoneMin of the radius dead and DeadZoneMax and beyond full deflection.
// Gamepad and key values pass through as they are; they are taken when the action starts and
// cleared when it is cancelled.
#include <functional>
#include <memory>
#include <optional>

#include "core/events/MulticastCallback.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/math/Vector2.h"
#include "profile/ControlTypeTarget.h"
#include "profile/JoystickConfiguration.h"
#include "profile/records/RecordEnums.h"
#include "race/input/GameInput.h"

namespace Pellucor::Quarnvane {

// The player's control choice; Default means "not chosen yet". Stored in the control settings.
using ControlType = PlayerProfileRecords::ControlType;

class InputReader : public Engine::AssetOf<InputReader>,
                    public GameInput::IVirtualJoystickActions,
                    public GameInput::IButtonsActions,
                    public ControlTypeTarget {
public:
    using CallbackContext = Engine::InputAction::CallbackContext;
    // The operating system's horizontal display density in dots per inch; none when the query
    // fails. The default asks the engine's screen (what the window back end reports).
    using DensityQuery = std::function<std::optional<float>()>;

    static constexpr float maxDPI = 800.0f;
    static constexpr float minDPI = 96.0f;

    // Raised after every steering callback, with the axis inversion applied.
    MulticastCallback<Engine::Vector2> SteeringEvent;
    // Raised on every boost callback with the button state.
    MulticastCallback<bool> boostEvent;
    // Raised on every reset callback (up to three times for one press and release).
    MulticastCallback<> resetEvent;

    float DeadZoneMin = 0.15f;
    float DeadZoneMax = 0.95f;
    // Stick size and axis inversion; the asset data sets it (authored as "JoystickConfiguration").
    Engine::AssetRef<JoystickConfiguration> joystickConfiguration;

    bool isDragging = false;
    Engine::Vector2 dragStart{};  // pixels
    Engine::Vector2 value{};      // the steering value before axis inversion
    std::unique_ptr<GameInput> gameInput;
    float screenXDPI = minDPI;

    InputReader() = default;
    // A copy shares the authored values only: no listeners, no action set, no drag.
    InputReader(const InputReader& other);
    InputReader& operator=(const InputReader&) = delete;
    ~InputReader() override;

    // Radius of the stick's travel in pixels: (7 - sensitivity) cm at screenXDPI, 6 cm without a
    // configuration; never negative.
    int sizeInPixels() const;

    // Makes the maps of the player's stored control type live.
    void EnableInput();
    // Switches every map off and forgets the current drag, without raising anything.
    void DisableInput();
    // VirtualJoystick: the stick map on and the button map off; any other type the reverse.
    void SetControlType(ControlType type) override;

    void OnSteering(const CallbackContext& context) override;
    void OnBoost(const CallbackContext& context) override;
    void OnReset(const CallbackContext& context) override;

    // Asset life: enabled when the registry loads it (OnAssetLoaded), disabled when it goes away.
    // Enabling measures the density, builds the action set once, masks it to the "Mobile" group
    // and registers the reader as the only receiver of the stick and button maps.
    void OnEnable();
    void OnDisable();
    void OnAssetLoaded() override { OnEnable(); }

    // Measures the screen density into screenXDPI: the system's value when it lies within
    // minDPI..maxDPI, else the engine's screen density clamped to that range.
    void ReadScreenDPI();
    static void SetDensityQuery(DensityQuery query);

    template <class V>
    void Fields(V& v) {
        v("DeadZoneMin", DeadZoneMin);
        v("DeadZoneMax", DeadZoneMax);
        v("JoystickConfiguration", joystickConfiguration);
    }

private:
    Engine::Vector2 StickReading(Engine::Vector2 position) const;
    void RaiseSteering();
};

}  // namespace Pellucor::Quarnvane
