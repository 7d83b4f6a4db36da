/*
 * A click marks the tab as on and calls DropTouch on the press animations of the group's other
 * tabs, while ButtonAnimation does the scaling itself. Setup runs from Awake and fills in only the
 * references that are still null. ButtonText works apart from this and reacts to the selection
 * value it is handed.
 */
#include "ui/framework/buttons/ButtonToggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/framework/buttons/ButtonAnimation.h"

namespace Pellucor::Quarnvane::UI::Buttons {

void ButtonToggle::Setup() {
    if (!buttonAnimation) buttonAnimation = gameObject()->GetComponent<ButtonAnimation>();
    if (!toggle) toggle = gameObject()->GetComponent<Engine::Toggle>();
    if (!toggle) toggle = gameObject()->AddComponent<Engine::Toggle>();
    auto* image = gameObject()->GetComponent<Engine::Image>();
    if (!image) image = gameObject()->AddComponent<Engine::Image>();
    toggle->graphic = image;
}

void ButtonToggle::OnPointerClick(Engine::PointerEventData&) {
    isOn = true;
    if (!toggleGroup) return;
    // The clicked tab is skipped so that it stays pressed; empty entries and tabs without an
    // animation are passed over.
    for (ButtonToggle* other : toggleGroup->toggles)
        if (other && other != this && other->buttonAnimation) other->buttonAnimation->DropTouch();
}

void ButtonToggle::OnToggleOff() {
    if (buttonAnimation) buttonAnimation->DropTouch();
}

void ButtonText::Awake() {
    if (!text) text = gameObject()->GetComponentInChildren<Engine::Text>(true);
}

void ButtonText::OnSelectionChanged(bool value) {
    if (text) text->color = value ? selectedColor : normalColor;
}

}  // namespace Pellucor::Quarnvane::UI::Buttons
