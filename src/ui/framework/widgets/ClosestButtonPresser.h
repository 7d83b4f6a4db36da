#pragma once
// A touch area over several buttons that presses the nearest one; sliding the finger moves the
// press from button to button. A button farther than 800 units is never pressed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace Engine {
class Button;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI {

class ClosestButtonPresser : public Engine::Behaviour,
                             public Engine::IPointerDownHandler,
                             public Engine::IPointerUpHandler,
                             public Engine::IPointerExitHandler,
                             public Engine::IDragHandler {
public:
    static constexpr float buttonMaxRadiusSquared = 640000.0f;

    // Children of this rectangle, so that their local positions share its space.
    std::vector<Engine::Button*> buttons;
    int chosenButtonIndex() const { return chosen_; }

    // The index of the enabled button nearest to the pointer, or -1; the earlier wins ties.
    int ClosestButton(const Engine::PointerEventData& eventData) const;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override { OnPointerUp(eventData); }
    void OnPointerMove(Engine::PointerEventData& eventData);
    void OnDrag(Engine::PointerEventData& eventData) override { OnPointerMove(eventData); }

private:
    void Press(int index, Engine::PointerEventData& eventData);
    void Release(Engine::PointerEventData& eventData);

    int chosen_ = -1;
};

}  // namespace Pellucor::Quarnvane::UI
