#pragma once
// A selectable that raises onClick when clicked while interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // Clicks the button from code, as a pointer click would.
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Engine
