/*
 * Holds the on/off state of a toggle and works with its group to keep the toggles exclusive.
 * Clicks and code both go through Set, which may refuse to switch off, then updates the graphic,
 * the group and the listeners in that order.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = group;
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(this);
        // Announced before the validity check, so the group settles on this toggle first and then
        // finds one on.
        if (isOn_) g->NotifyToggleOn(this);
        g->EnsureValidState();
    }
    UpdateGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::Set(bool value, bool notify) {
    ToggleGroup* g = group_.get();
    const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    // The last toggle that is on stays on in a group that does not allow switching off.
    if (!value && grouped && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->toggles()) otherOn = otherOn || (t != this && t->isOn());
        if (!otherOn) value = true;
    }
    if (value == isOn_) return;
    // Must be set before the group is told: the others may switch off only because they find this
    // one already on. Their events fire before this toggle's own.
    isOn_ = value;
    UpdateGraphic();
    if (isOn_ && grouped) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    if (graphic) graphic->canvasAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace Engine
