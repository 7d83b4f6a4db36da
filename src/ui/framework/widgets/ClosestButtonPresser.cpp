/*
 * Forwards a pointer's press to the nearest enabled button and follows the pointer as it moves.
 * The handlers share chosen_, the index of the button now held down, or -1 for none. A change of
 * button releases the old one before pressing the new.
 */
#include "ui/framework/widgets/ClosestButtonPresser.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Pellucor::Quarnvane::UI {

int ClosestButtonPresser::ClosestButton(const Engine::PointerEventData& eventData) const {
    auto* rect = gameObject()->GetComponent<Engine::RectTransform>();
    Engine::Vector2 local;
    if (!rect || !rect->ScreenPointToLocalPoint(eventData.position, local)) return -1;
    int best = -1;
    // Starting from the limit makes the search reject distant buttons. An offset of 480 by 640
    // gives exactly 640000, which is not less, so that button is not chosen.
    float bestDistance = buttonMaxRadiusSquared;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Engine::Button* button = buttons[i];
        if (!button || !button->enabled()) continue;
        const Engine::Vector3 p = button->transform()->localPosition();
        const float dx = local.x - p.x, dy = local.y - p.y;
        const float d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void ClosestButtonPresser::Press(int index, Engine::PointerEventData& eventData) {
    chosen_ = index;
    if (chosen_ >= 0 && buttons[chosen_]) buttons[chosen_]->OnPointerDown(eventData);
}

void ClosestButtonPresser::Release(Engine::PointerEventData& eventData) {
    // The list is public and may have shrunk since the press, so the stored index is checked
    // against its size again.
    if (chosen_ >= 0 && chosen_ < static_cast<int>(buttons.size()) && buttons[chosen_])
        buttons[chosen_]->OnPointerUp(eventData);
}

void ClosestButtonPresser::OnPointerDown(Engine::PointerEventData& eventData) {
    Press(ClosestButton(eventData), eventData);
}

void ClosestButtonPresser::OnPointerUp(Engine::PointerEventData& eventData) {
    // A pointer exit also comes through here, so an up after an exit does not release the button
    // twice.
    if (chosen_ < 0) return;
    Release(eventData);
    chosen_ = -1;
}

void ClosestButtonPresser::OnPointerMove(Engine::PointerEventData& eventData) {
    const int closest = ClosestButton(eventData);
    if (closest == chosen_) return;
    Release(eventData);
    Press(closest, eventData);
}

}  // namespace Pellucor::Quarnvane::UI
