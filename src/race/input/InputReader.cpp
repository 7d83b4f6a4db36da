/*
 * Turns callbacks from the two race action maps into one stored steering vector plus boost and
 * reset events. Enabling measures the density and registers the reader on both maps, but the
 * choice of the live map waits for EnableInput or SetControlType. A touch drag is measured from
 * its starting point and scaled by a radius derived from density and configuration, while other
 * controls pass through unscaled. Every steering callback ends in RaiseSteering, which sends the
 * stored value to the listeners.
 */
#include "race/input/InputReader.h"

#include <cmath>

#include "core/logging/Log.h"
#include "engine/input/InputControl.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"

namespace Pellucor::Quarnvane {

namespace {

// Built on first use, so a query can be set at any time, even during static initialisation. All
// readers share this one query.
InputReader::DensityQuery& DensityQueryStore() {
    static InputReader::DensityQuery query = []() -> std::optional<float> { return Engine::Screen::dpi(); };
    return query;
}

// A context without a control counts as not touch, so its value is taken unscaled.
bool FromTouchscreen(const InputReader::CallbackContext& context) {
    return context.control && context.control->deviceKind() == Engine::Device::Touchscreen;
}

}  // namespace

InputReader::InputReader(const InputReader& other)
    : Engine::AssetOf<InputReader>(other),
      GameInput::IVirtualJoystickActions(other),
      GameInput::IButtonsActions(other),
      DeadZoneMin(other.DeadZoneMin),
      DeadZoneMax(other.DeadZoneMax),
      joystickConfiguration(other.joystickConfiguration),
      screenXDPI(other.screenXDPI) {}

InputReader::~InputReader() {
    OnDisable();
}

void InputReader::SetDensityQuery(DensityQuery query) {
    DensityQueryStore() = std::move(query);
}

// Can run again: the action set is kept once built, and SetCallbacks replaces the receiver, so
// handlers don't pile up.
void InputReader::OnEnable() {
    ReadScreenDPI();
    if (!gameInput) gameInput = std::make_unique<GameInput>();
    // Keyboard-and-mouse bindings stay off on the device; the ungrouped race bindings stay on.
    gameInput->setBindingMask(std::string("Mobile"));
    gameInput->VirtualJoystick().SetCallbacks(this);
    gameInput->Buttons().SetCallbacks(this);
}

void InputReader::OnDisable() {
    DisableInput();
}

void InputReader::ReadScreenDPI() {
    float dpi = 0.0f;
    std::optional<float> reported;
    try {
        if (const DensityQuery& query = DensityQueryStore()) reported = query();
    } catch (...) {
        // A query that throws is treated like one that reports nothing.
        reported.reset();
    }
    if (reported) {
        dpi = *reported;
    } else {
        Log::Warning(
            "Reading the screen density from the system's display metrics failed; using the engine's "
            "screen density instead.");
    }
    // The negated test also catches NaN. An outlier is replaced, not clamped: a reported 1000
    // gives way to the engine's density, not to 800.
    if (!(dpi <= maxDPI && dpi >= minDPI)) dpi = Engine::Mathf::Clamp(Engine::Screen::dpi(), minDPI, maxDPI);
    screenXDPI = dpi;
}

int InputReader::sizeInPixels() const {
    const JoystickConfiguration* config = joystickConfiguration.get();
    const float cm = config ? config->SizeInCM() : 6.0f;
    // Centimetres to inches to pixels: 6 cm at 96 dpi is 226.8, cut to 226.
    const float pixels = cm / 2.54f * screenXDPI;
    // A sensitivity of 7 or more leaves no travel; the pixel count never goes below 0.
    if (!(pixels > 0.0f)) return 0;
    // The cap keeps the float within int range, since converting a larger one is undefined.
    return pixels < 1.0e6f ? static_cast<int>(pixels) : 1000000;
}

void InputReader::EnableInput() {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    const UserSettings* settings = profile ? profile->userSettings() : nullptr;
    if (!settings) Log::Warning("InputReader: no user settings loaded; using the button controls.");
    SetControlType(settings ? settings->controlSettings.controlType : ControlType::Default);
}

void InputReader::DisableInput() {
    if (gameInput && !gameInput->disposed()) gameInput->Disable();
    value = {};
    dragStart = {};
    isDragging = false;
}

void InputReader::SetControlType(ControlType type) {
    // Covers a call that comes before the asset was enabled.
    if (!gameInput) OnEnable();
    if (type == ControlType::VirtualJoystick) {
        gameInput->VirtualJoystick().Enable();
        gameInput->Buttons().Disable();
    } else {
        gameInput->VirtualJoystick().Disable();
        gameInput->Buttons().Enable();
    }
}

Engine::Vector2 InputReader::StickReading(Engine::Vector2 position) const {
    const Engine::Vector2 d = position - dragStart;
    const int size = sizeInPixels();
    auto axis = [&](float offset) {
        // Without stick travel every drag is full deflection in its direction.
        float r = size > 0 ? Engine::Mathf::Clamp(offset / static_cast<float>(size), -1.0f, 1.0f)
                           : (offset > 0.0f ? 1.0f : (offset < 0.0f ? -1.0f : 0.0f));
        if (std::fabs(r) < DeadZoneMin) r = 0.0f;
        // Rescales what lies past the dead zone so output starts at 0 there instead of jumping.
        // With the default zones and a 200 pixel radius, a 110 pixel drag gives 0.55, then (0.55 -
        // 0.15) / 0.8 = 0.5. Equal zones would divide by zero, so they yield 0.
        const float t =
            DeadZoneMin == DeadZoneMax
                ? 0.0f
                : Engine::Mathf::Clamp01((std::fabs(r) - DeadZoneMin) / (DeadZoneMax - DeadZoneMin));
        return r >= 0.0f ? t : -t;
    };
    return {axis(d.x), axis(d.y)};
}

void InputReader::OnSteering(const CallbackContext& context) {
    const bool touch = FromTouchscreen(context);
    if (context.started()) {
        if (touch) {
            isDragging = true;
            value = {};
            dragStart = context.ReadValue<Engine::Vector2>();
        } else {
            value = context.ReadValue<Engine::Vector2>();
        }
    } else if (context.performed() && isDragging) {
        // Only a touch start sets isDragging, so without a drag a key or stick keeps its starting
        // value until cancelled. For touch, value briefly holds the pixel position before
        // StickReading converts it.
        value = context.ReadValue<Engine::Vector2>();
        if (touch) value = StickReading(value);
    } else if (context.canceled()) {
        value = {};
        dragStart = {};
        isDragging = false;
    }
    RaiseSteering();
}

void InputReader::RaiseSteering() {
    // Inverts a copy: value can be raised again unchanged, and flipping it in place would reverse
    // the sign each time.
    Engine::Vector2 sent = value;
    if (const JoystickConfiguration* config = joystickConfiguration.get()) {
        if (config->inverseXAxis) sent.x = -sent.x;
        if (config->inverseYAxis) sent.y = -sent.y;
    }
    SteeringEvent.Invoke(sent);
}

void InputReader::OnBoost(const CallbackContext& context) {
    boostEvent.Invoke(context.ReadValueAsButton());
}

void InputReader::OnReset(const CallbackContext&) {
    resetEvent.Invoke();
}

}  // namespace Pellucor::Quarnvane
