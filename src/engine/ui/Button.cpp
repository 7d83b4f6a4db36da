/*
 * Raises onClick from left clicks and from code, both through the one check in Press.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace Engine {

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) Press();
}

}  // namespace Engine
