/*
 * Keeps hover, press and selection flags for a control and shows the resulting state on screen.
 * Event handlers and SetInteractable change the flags and then call ApplyState, which derives one
 * state from them and applies the chosen transition if that state is new. Update repeats the call
 * so that changes in the canvas groups show as well.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

void Selectable::Awake() {
    UIBehaviour::Awake();
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // Forced, so the look is applied even if the state matches the one shown last.
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Cleared so that the control doesn't come back pressed, hovered or selected when it is
    // enabled again.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    ApplyState(true);
}

// Canvas groups can change at any time; the shown state follows them.
void Selectable::Update() {
    ApplyState();
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // A press doesn't survive being switched off; hover and selection are kept and can show again
    // once the control is interactable.
    if (!value) pointerDown_ = false;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::GroupsAllowInteraction(gameObject());
}

// The order of the tests is the priority: a control that is pressed, selected and hovered shows
// Pressed, then Selected after the release, and Highlighted only once it is deselected.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyState(bool force) {
    const SelectionState state = currentSelectionState();
    // Update comes here too, so without this test an animation trigger would be set again on each
    // call. Only the state is compared: colours or sprites changed meanwhile appear at the next
    // state change or forced call.
    if (!force && shownOnce_ && state == shown_) return;
    shown_ = state;
    shownOnce_ = true;
    switch (transition) {
        case Transition::None:
            break;
        case Transition::ColorTint:
            if (targetGraphic) {
                const Color c = state == SelectionState::Highlighted ? colors.highlightedColor
                                : state == SelectionState::Pressed   ? colors.pressedColor
                                : state == SelectionState::Selected  ? colors.selectedColor
                                : state == SelectionState::Disabled  ? colors.disabledColor
                                                                     : colors.normalColor;
                targetGraphic->tint = c * colors.colorMultiplier;
            }
            break;
        case Transition::SpriteSwap:
            // A target that isn't an Image is left alone. Normal sets null, which removes the
            // override of the earlier state.
            if (auto* image = dynamic_cast<Image*>(targetGraphic)) {
                image->overrideSprite = state == SelectionState::Highlighted ? spriteState.highlightedSprite
                                        : state == SelectionState::Pressed   ? spriteState.pressedSprite
                                        : state == SelectionState::Selected  ? spriteState.selectedSprite
                                        : state == SelectionState::Disabled  ? spriteState.disabledSprite
                                                                             : nullptr;
            }
            break;
        case Transition::Animation:
            if (Animator* animator = GetComponent<Animator>()) {
                const AnimationTriggers& t = animationTriggers;
                // The triggers are reset before one is set, so one left over from an earlier state
                // can't fire late.
                for (const std::string* name : {&t.normalTrigger, &t.highlightedTrigger, &t.pressedTrigger,
                                                &t.selectedTrigger, &t.disabledTrigger})
                    if (!name->empty() && animator->HasParameter(*name)) animator->ResetTrigger(*name);
                const std::string& fire = state == SelectionState::Highlighted ? t.highlightedTrigger
                                          : state == SelectionState::Pressed   ? t.pressedTrigger
                                          : state == SelectionState::Selected  ? t.selectedTrigger
                                          : state == SelectionState::Disabled  ? t.disabledTrigger
                                                                               : t.normalTrigger;
                if (!fire.empty() && animator->HasParameter(fire)) animator->SetTrigger(fire);
            }
            break;
    }
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    if (IsInteractable()) Select();
    pointerDown_ = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Down and up both ignore other buttons, so releasing the right button doesn't end a left
    // press.
    if (eventData.button != PointerButton::Left) return;
    pointerDown_ = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState();
}

void Selectable::OnSelect(BaseEventData&) {
    // Select only asks the event system; the flag itself changes here, in OnDeselect and in
    // OnDisable.
    hasSelection_ = true;
    ApplyState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    ApplyState();
}

}  // namespace Engine
