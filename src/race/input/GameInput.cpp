/*
 * Builds the game's input actions in code and connects receiver objects to them. The constructor
 * registers the custom interaction and processors, fills the asset with three action maps and two
 * control schemes, then looks up each map and action by name and stores them in maps_. From there
 * on actions are addressed by index, and the handlers depend on that same order. MapActions
 * subscribes a receiver to its map's actions and records the listener ids, so that the same
 * subscriptions can be removed later. Dispose drops this state together with the asset, and the
 * destructor calls it too.
 */
#include "race/input/GameInput.h"

#include <algorithm>
#include <stdexcept>

#include "engine/input/InputSystem.h"
#include "race/input/PressDragInteraction.h"
#include "race/input/ScreenNormalizeProcessor.h"
#include "race/input/ScreenNormalizeVector2Processor.h"
#include "race/input/ScreenStickProcessor.h"

namespace Pellucor::Quarnvane {

using Engine::Binding;
using Engine::CompositePart;
using Engine::Device;
using Engine::GamepadControl;
using Engine::InputAction;
using Engine::InputActionMap;
using Engine::InputActionType;
using Engine::InputValueType;
using Engine::Key;
using Engine::PointerControl;

namespace {

// The position of a name here is the map's index in maps_ and the row of actionNames in the
// constructor, so the two must be changed together.
constexpr const char* kMapNames[3] = {"VirtualJoystick", "Buttons", "UI"};

// Keys A and D steer left and right; the composite has no vertical parts, so y is always 0. The
// press-and-release interaction reports the value on the press and again on the release.
Binding KeySteering() {
    return Binding::Vector2D()
        .With(CompositePart::Left, {Device::Keyboard, Key::A})
        .With(CompositePart::Right, {Device::Keyboard, Key::D})
        .WithName("2D Vector")
        .WithInteraction("Press", {{"behavior", 2.0f}});
}

// The whole set as the game plays it. Bindings without a group serve every scheme.
void Build(Engine::InputActionAsset& asset) {
    {
        // The constructor looks up the map and action names used in this function and throws if
        // one is absent, so a rename has to be made in both places.
        InputActionMap& m = asset.AddActionMap("VirtualJoystick");
        InputAction& steering = m.AddAction("Steering", InputActionType::Value, InputValueType::Vector2);
        InputAction& boost = m.AddAction("Boost", InputActionType::Button, InputValueType::Bool);
        InputAction& reset = m.AddAction("Reset", InputActionType::Button, InputValueType::Bool);
        steering.initialStateCheck = true;
        // A touch drag: the primary touch's position while the drag interaction holds it.
        steering.AddBinding(
            Binding{Device::Touchscreen, PointerControl::Position}.WithInteraction("PressDrag"));
        steering.AddBinding(
            Binding{Device::Gamepad, GamepadControl::LeftStick}.WithProcessor("StickDeadzone"));
        // A double tap of the first touch, or a tap of a second finger.
        boost.AddBinding(Binding{Device::Touchscreen, PointerControl::Tap}.WithInteraction("MultiTap"));
        boost.AddBinding(Binding{Device::Touchscreen, PointerControl::Tap, 1}.WithInteraction("Tap"));
        boost.AddBinding(Binding{Device::Keyboard, Key::W});
        steering.AddBinding(KeySteering());
        reset.AddBinding(Binding{Device::Keyboard, Key::R});
    }
    {
        // Offers the same three actions as the joystick map with the same keys, but without its
        // touch and gamepad bindings.
        InputActionMap& m = asset.AddActionMap("Buttons");
        InputAction& steering = m.AddAction("Steering", InputActionType::Value, InputValueType::Vector2);
        InputAction& boost = m.AddAction("Boost", InputActionType::Button, InputValueType::Bool);
        InputAction& reset = m.AddAction("Reset", InputActionType::Button, InputValueType::Bool);
        steering.initialStateCheck = true;
        steering.AddBinding(KeySteering());
        boost.AddBinding(Binding{Device::Keyboard, Key::W});
        reset.AddBinding(Binding{Device::Keyboard, Key::R});
    }
    {
        InputActionMap& m = asset.AddActionMap("UI");
        InputAction& click = m.AddAction("Click", InputActionType::PassThrough, InputValueType::Bool);
        InputAction& point = m.AddAction("Point", InputActionType::PassThrough, InputValueType::Vector2);
        InputAction& submit = m.AddAction("Submit", InputActionType::Button, InputValueType::Bool);
        InputAction& cancel = m.AddAction("Cancel", InputActionType::Button, InputValueType::Bool);
        for (InputAction* a : {&click, &point, &submit, &cancel}) a->initialStateCheck = false;
        // The group strings have to equal the scheme names added below, as they tie a binding to
        // its scheme.
        click.AddBinding(Binding{Device::Touchscreen, PointerControl::Press}.WithGroups("Mobile"));
        click.AddBinding(Binding{Device::Mouse, PointerControl::LeftButton}.WithGroups("KB&Mouse"));
        point.AddBinding(Binding{Device::Touchscreen, PointerControl::Position}.WithGroups("Mobile"));
        point.AddBinding(Binding{Device::Mouse, PointerControl::Position}.WithGroups("KB&Mouse"));
        submit.AddBinding(Binding{Device::Any, Engine::ControlUsage::Submit});
        cancel.AddBinding(Binding{Device::Any, Engine::ControlUsage::Cancel});
    }
    // KBMouseScheme and MobileScheme find these entries by name.
    asset.AddControlScheme({"KB&Mouse", "KB&Mouse", {Device::Keyboard, Device::Mouse}, {}});
    asset.AddControlScheme({"Mobile", "Mobile", {Device::Touchscreen}, {}});
}

// The receiver's handler for the action at `index` of map `map`.
template <class Receiver>
std::function<void(const GameInput::CallbackContext&)> Handler(Receiver* r, int map, int index);

// The index follows the constructor's actionNames row: 0 is Steering, 1 is Boost and anything else
// falls to Reset, so an action added to the map needs its own case here. The map number is unused
// because the receiver type already selects the specialization. The handler captures the raw
// pointer, so the receiver must outlive its subscription.
template <>
std::function<void(const GameInput::CallbackContext&)> Handler(GameInput::IVirtualJoystickActions* r, int,
                                                               int index) {
    switch (index) {
        case 0:
            return [r](const GameInput::CallbackContext& c) { r->OnSteering(c); };
        case 1:
            return [r](const GameInput::CallbackContext& c) { r->OnBoost(c); };
        default:
            return [r](const GameInput::CallbackContext& c) { r->OnReset(c); };
    }
}
template <>
std::function<void(const GameInput::CallbackContext&)> Handler(GameInput::IButtonsActions* r, int,
                                                               int index) {
    switch (index) {
        case 0:
            return [r](const GameInput::CallbackContext& c) { r->OnSteering(c); };
        case 1:
            return [r](const GameInput::CallbackContext& c) { r->OnBoost(c); };
        default:
            return [r](const GameInput::CallbackContext& c) { r->OnReset(c); };
    }
}
// Follows the order Click, Point, Submit, Cancel; any index above 2 goes to OnCancel.
template <>
std::function<void(const GameInput::CallbackContext&)> Handler(GameInput::IUIActions* r, int, int index) {
    switch (index) {
        case 0:
            return [r](const GameInput::CallbackContext& c) { r->OnClick(c); };
        case 1:
            return [r](const GameInput::CallbackContext& c) { r->OnPoint(c); };
        case 2:
            return [r](const GameInput::CallbackContext& c) { r->OnSubmit(c); };
        default:
            return [r](const GameInput::CallbackContext& c) { r->OnCancel(c); };
    }
}

// Returns a reference to the action's own list, so that adding and removing listeners work on the
// same one. Any phase other than Started and Performed is mapped to canceled.
InputAction::Callbacks& PhaseList(InputAction& a, Engine::InputActionPhase phase) {
    switch (phase) {
        case Engine::InputActionPhase::Started:
            return a.started;
        case Engine::InputActionPhase::Performed:
            return a.performed;
        default:
            return a.canceled;
    }
}

}  // namespace

// The names are the strings by which bindings refer to these types, as the touch steering binding
// does with "PressDrag".
void GameInput::RegisterInputExtensions() {
    Engine::InputSystem::RegisterInteraction<PressDragInteraction>("PressDrag");
    Engine::InputSystem::RegisterProcessor<ScreenNormalizeProcessor>("ScreenNormalize");
    Engine::InputSystem::RegisterProcessor<ScreenNormalizeVector2Processor>("ScreenNormalizeVector2");
    Engine::InputSystem::RegisterProcessor<ScreenStickProcessor>("ScreenStick");
}

GameInput::GameInput() : asset_(std::make_unique<Engine::InputActionAsset>("GameInput")) {
    // Registration comes before Build so that the interaction name is known by the time a binding
    // uses it.
    RegisterInputExtensions();
    Build(*asset_);
    // The order of each row sets the action indices used by Handler and by the member assignments
    // below. Rows with three actions are padded with a null that ends the inner loop.
    const char* actionNames[3][4] = {{"Steering", "Boost", "Reset", nullptr},
                                     {"Steering", "Boost", "Reset", nullptr},
                                     {"Click", "Point", "Submit", "Cancel"}};
    for (int m = 0; m < 3; ++m) {
        InputActionMap* map = asset_->FindActionMap(kMapNames[m]);
        // Failing here keeps null pointers out of maps_, which later code dereferences without a
        // check.
        if (!map) throw std::runtime_error(std::string("GameInput: no action map ") + kMapNames[m]);
        maps_[m].map = map;
        for (const char* name : actionNames[m]) {
            if (!name) break;
            InputAction* a = map->FindAction(name);
            if (!a)
                throw std::runtime_error(std::string("GameInput: no action ") + kMapNames[m] + "/" + name);
            maps_[m].actions.push_back(a);
        }
    }
    // The indices repeat the order of actionNames; for example maps_[2].actions[3] is the UI map's
    // Cancel. Reordering a row without changing these lines would swap actions silently.
    m_VirtualJoystick_Steering = maps_[0].actions[0];
    m_VirtualJoystick_Boost = maps_[0].actions[1];
    m_VirtualJoystick_Reset = maps_[0].actions[2];
    m_Buttons_Steering = maps_[1].actions[0];
    m_Buttons_Boost = maps_[1].actions[1];
    m_Buttons_Reset = maps_[1].actions[2];
    m_UI_Click = maps_[2].actions[0];
    m_UI_Point = maps_[2].actions[1];
    m_UI_Submit = maps_[2].actions[2];
    m_UI_Cancel = maps_[2].actions[3];
}

GameInput::~GameInput() {
    Dispose();
}

void GameInput::Dispose() {
    // Makes a repeated call harmless, such as the destructor's after an explicit Dispose.
    if (!asset_) return;
    asset_->Disable();
    for (MapState& m : maps_) {
        // Receivers are dropped without unsubscribing one by one, because the listener lists
        // belong to the actions of the asset released below.
        m.receivers.clear();
        m.actions.clear();
        m.map = nullptr;
    }
    asset_.reset();
}

std::vector<Engine::Binding> GameInput::bindings() const {
    std::vector<Binding> out;
    // Bindings come out action by action in the order of actions(); after Dispose the result is
    // empty.
    for (InputAction* a : actions())
        for (int i = 0; i < a->bindingCount(); ++i) out.push_back(a->binding(i));
    return out;
}

InputAction* GameInput::FindAction(std::string_view actionNameOrId, bool throwIfNotFound) const {
    // After Dispose no action is found, which gives null or the exception, as the caller chose.
    InputAction* a = asset_ ? asset_->FindAction(actionNameOrId) : nullptr;
    if (!a && throwIfNotFound)
        throw std::runtime_error("GameInput: no action " + std::string(actionNameOrId));
    return a;
}

int GameInput::FindBinding(const Binding& mask, InputAction** action) const {
    // Needs a live asset, as do the mask, device, scheme, Enable and Disable members below; none
    // of them may be called after Dispose. FindAction, Contains and actions() do allow for that
    // state.
    return asset_->FindBinding(mask, action);
}

const std::optional<std::string>& GameInput::bindingMask() const {
    return asset_->bindingMask;
}
void GameInput::setBindingMask(std::optional<std::string> mask) {
    // Applies to the whole asset, not to one map; an empty optional removes the mask.
    asset_->bindingMask = std::move(mask);
}
const std::optional<std::vector<Device>>& GameInput::devices() const {
    return asset_->devices;
}
void GameInput::setDevices(std::optional<std::vector<Device>> devices) {
    asset_->devices = std::move(devices);
}
const std::vector<Engine::InputControlScheme>& GameInput::controlSchemes() const {
    return asset_->controlSchemes();
}
bool GameInput::Contains(const InputAction* action) const {
    return asset_ && asset_->Contains(action);
}
void GameInput::Enable() {
    asset_->Enable();
}
void GameInput::Disable() {
    asset_->Disable();
}
std::vector<InputAction*> GameInput::actions() const {
    return asset_ ? asset_->actions() : std::vector<InputAction*>{};
}

const Engine::InputControlScheme& GameInput::KBMouseScheme() {
    // An index of -1 means not looked up yet; a found index is kept for later calls. Were it still
    // -1 after the search, the cast would turn it into a huge value and at() would throw.
    if (m_KBMouseSchemeIndex == -1) m_KBMouseSchemeIndex = asset_->FindControlSchemeIndex("KB&Mouse");
    return asset_->controlSchemes().at(static_cast<size_t>(m_KBMouseSchemeIndex));
}
const Engine::InputControlScheme& GameInput::MobileScheme() {
    if (m_MobileSchemeIndex == -1) m_MobileSchemeIndex = asset_->FindControlSchemeIndex("Mobile");
    return asset_->controlSchemes().at(static_cast<size_t>(m_MobileSchemeIndex));
}

void GameInput::Unsubscribe(Registered& r) {
    // Each listener is removed by the id stored when it was added, from the list of the same
    // action and phase. Clearing the records afterwards makes a second call do nothing.
    for (const Subscription& s : r.subscriptions) PhaseList(*s.action, s.phase).RemoveListener(s.id);
    r.subscriptions.clear();
}

// ---- per-map access ----

template <class Receiver>
InputActionMap& GameInput::MapActions<Receiver>::Get() const {
    // Reads the map through the wrapper on each call, so nothing is cached here that Dispose would
    // have to reset.
    return *wrapper_->maps_[map_].map;
}

template <class Receiver>
InputAction& GameInput::MapActions<Receiver>::Action(int index) const {
    // The index is the action's place in its actionNames row; at() throws for one out of range,
    // which after Dispose is every index.
    return *wrapper_->maps_[map_].actions.at(static_cast<size_t>(index));
}

template <class Receiver>
void GameInput::MapActions<Receiver>::AddCallbacks(Receiver* receiver) const {
    auto& list = wrapper_->maps_[map_].receivers;
    // A null receiver is ignored, and so is one already in the list, which would otherwise get
    // every callback twice.
    if (!receiver || std::any_of(list.begin(), list.end(), [&](const Registered& r) {
            return r.receiver == static_cast<void*>(receiver);
        }))
        return;
    Registered entry{static_cast<void*>(receiver), {}};
    const auto& actions = wrapper_->maps_[map_].actions;
    // Subscribes to all three phases of each action: 9 listeners for a map of three actions, 12
    // for the UI map. The receiver tells the phases apart from the context it is passed.
    for (size_t i = 0; i < actions.size(); ++i) {
        for (auto phase : {Engine::InputActionPhase::Started, Engine::InputActionPhase::Performed,
                           Engine::InputActionPhase::Canceled}) {
            auto id = PhaseList(*actions[i], phase).AddListener(Handler(receiver, map_, static_cast<int>(i)));
            entry.subscriptions.push_back({actions[i], phase, id});
        }
    }
    list.push_back(std::move(entry));
}

template <class Receiver>
void GameInput::MapActions<Receiver>::RemoveCallbacks(Receiver* receiver) const {
    auto& list = wrapper_->maps_[map_].receivers;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Registered& r) { return r.receiver == static_cast<void*>(receiver); });
    if (it == list.end()) return;
    // Must come before the erase, because the entry holds the only record of the listener ids.
    wrapper_->Unsubscribe(*it);
    list.erase(it);
}

template <class Receiver>
void GameInput::MapActions<Receiver>::SetCallbacks(Receiver* receiver) const {
    auto& list = wrapper_->maps_[map_].receivers;
    // Replaces every current receiver of this map with the given one. Passing null just removes
    // them all, since AddCallbacks ignores null.
    for (Registered& r : list) wrapper_->Unsubscribe(r);
    list.clear();
    AddCallbacks(receiver);
}

template <class Receiver>
std::vector<Receiver*> GameInput::MapActions<Receiver>::receivers() const {
    // Receivers are stored as void pointers, so the cast back is valid only while each map is used
    // with a single receiver type.
    std::vector<Receiver*> out;
    for (const Registered& r : wrapper_->maps_[map_].receivers)
        out.push_back(static_cast<Receiver*>(r.receiver));
    return out;
}

// The member templates are defined in this source file, so other translation units can link only
// to the instantiations listed here. A further receiver interface needs a line here and its own
// Handler specialization above.
template class GameInput::MapActions<GameInput::IVirtualJoystickActions>;
template class GameInput::MapActions<GameInput::IButtonsActions>;
template class GameInput::MapActions<GameInput::IUIActions>;

}  // namespace Pellucor::Quarnvane
