/*
 * Builds bindings through chained calls and decides which controls a binding reads. The With
 * methods append to the binding's own lists and return the same object, so calls can follow one
 * another. Matches tests one plain binding against a control, while References walks down through
 * composite parts, nested ones included, and ends in Matches at the leaves.
 */
#include "engine/input/Binding.h"

#include "engine/input/InputProcessor.h"

namespace Engine {

Binding Binding::Axis1D(Binding negative, Binding positive) {
    Binding b;
    b.composite = CompositeKind::Axis1D;
    b.With(CompositePart::Negative, std::move(negative));
    b.With(CompositePart::Positive, std::move(positive));
    return b;
}

Binding Binding::Vector2D() {
    Binding b;
    b.composite = CompositeKind::Vector2D;
    return b;
}

Binding& Binding::With(CompositePart part, Binding b) {
    parts.push_back(BindingPart{part, std::move(b)});
    return *this;
}

Binding& Binding::WithInteraction(std::string interaction, std::vector<NamedParameter> parameters) {
    interactions.push_back(InteractionSpec{std::move(interaction), std::move(parameters)});
    return *this;
}

Binding& Binding::WithProcessor(std::string processor, std::vector<NamedParameter> parameters) {
    processors.push_back(ProcessorSpec{std::move(processor), std::move(parameters), nullptr});
    return *this;
}

Binding& Binding::WithProcessor(std::shared_ptr<InputProcessor> processor) {
    processors.push_back(ProcessorSpec{{}, {}, std::move(processor)});
    return *this;
}

bool Binding::Matches(const InputControl& c) const {
    if (isComposite()) return false;
    const Device kind = c.deviceKind();
    // A usage replaces the test on control and touchIndex, which are not looked at here.
    if (usage != ControlUsage::None) {
        if (c.usage() != usage) return false;
        return device == Device::Any || device == kind ||
               (device == Device::Pointer && (kind == Device::Mouse || kind == Device::Touchscreen));
    }
    // The touch index must be equal too: a binding left at -1 does not match a control of touch
    // slot 1.
    if (c.code() != control || c.touchIndex() != touchIndex) return false;
    if (device == Device::Pointer) return kind == Device::Mouse || kind == Device::Touchscreen;
    return device == kind;  // Any needs a usage
}

bool Binding::References(const InputControl& c) const {
    if (!isComposite()) return Matches(c);
    for (const BindingPart& p : parts)
        if (p.binding.References(c)) return true;
    return false;
}

bool Binding::HasGroup(std::string_view group) const {
    std::string_view all = groups;
    while (!all.empty()) {
        size_t semi = all.find(';');
        // For "Touch;Mobile" the first pass compares "Touch" and the second "Mobile", where semi
        // is npos and substr takes the rest. Names must match whole, spaces included.
        std::string_view one = all.substr(0, semi);
        if (one == group) return true;
        if (semi == std::string_view::npos) break;
        all.remove_prefix(semi + 1);
    }
    return false;
}

}  // namespace Engine
