#pragma once
// Where an action takes its value from, in our own neutral form:
//
//   Binding{Device::Keyboard, Key::W}
//   Binding{Device::Touchscreen, PointerControl::Tap, 1}            // tap of touch slot 1
//   Binding{Device::Gamepad, GamepadControl::LeftStick}.WithProcessor("StickDeadzone")
//   Binding{Device::Any, ControlUsage::Submit}                       // every control used to submit
//   Binding::Vector2D().With(CompositePart::Left, {Device::Keyboard, Key::A})
//                      .With(CompositePart::Right, {Device::Keyboard, Key::D})
//                      .WithInteraction("Press", {{"behavior", 2}})
//
// Groups (a ";"-separated list such as "Touch;Mobile") tie a binding to control schemes: with a
// binding mask set, a binding with groups takes part only when one of them is the mask's group.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputControl.h"
#include "engine/input/Key.h"

namespace Engine {

class InputProcessor;

struct NamedParameter {
    std::string name;
    float value = 0.0f;
};

// An interaction by its registered name, e.g. {"Hold", {{"duration", 0.5f}}}.
struct InteractionSpec {
    std::string name;
    std::vector<NamedParameter> parameters;
};

// A processor by its registered name with parameters, or a ready-made instance.
struct ProcessorSpec {
    std::string name;
    std::vector<NamedParameter> parameters;
    std::shared_ptr<InputProcessor> instance;
};

enum class CompositeKind : unsigned char { None, Axis1D, Vector2D };
// Axis1D uses Negative and Positive; Vector2D uses Up, Down, Left and Right. Missing parts read 0.
enum class CompositePart : unsigned char { Negative, Positive, Up, Down, Left, Right };

struct BindingPart;

struct Binding {
    Device device = Device::None;
    int control = -1;     // Key, PointerControl or GamepadControl value
    int touchIndex = -1;  // touch slot for touch controls; -1 is the primary touch
    ControlUsage usage = ControlUsage::None;
    CompositeKind composite = CompositeKind::None;
    std::vector<BindingPart> parts;
    bool normalize = true;  // Vector2D: scale results longer than 1 back to length 1

    std::string name;
    std::string id;
    std::string groups;
    std::vector<InteractionSpec> interactions;
    std::vector<ProcessorSpec> processors;

    Binding() = default;
    Binding(Device d, Key k) : device(d), control(static_cast<int>(k)) {}
    Binding(Device d, PointerControl c, int touch = -1)
        : device(d), control(static_cast<int>(c)), touchIndex(touch) {}
    Binding(Device d, GamepadControl c) : device(d), control(static_cast<int>(c)) {}
    Binding(Device d, ControlUsage u) : device(d), usage(u) {}

    static Binding Axis1D(Binding negative, Binding positive);
    static Binding Vector2D();

    Binding& With(CompositePart part, Binding b);
    Binding& WithInteraction(std::string interaction, std::vector<NamedParameter> parameters = {});
    Binding& WithProcessor(std::string processor, std::vector<NamedParameter> parameters = {});
    Binding& WithProcessor(std::shared_ptr<InputProcessor> processor);
    Binding& WithGroups(std::string g) {
        groups = std::move(g);
        return *this;
    }
    Binding& WithName(std::string n) {
        name = std::move(n);
        return *this;
    }
    Binding& WithId(std::string i) {
        id = std::move(i);
        return *this;
    }

    bool isComposite() const { return composite != CompositeKind::None; }
    // True when this (non-composite) binding reads the control.
    bool Matches(const InputControl& c) const;
    // True when the binding or one of its parts reads the control.
    bool References(const InputControl& c) const;
    bool HasGroup(std::string_view group) const;
};

struct BindingPart {
    CompositePart part = CompositePart::Negative;
    Binding binding;
};

}  // namespace Engine
