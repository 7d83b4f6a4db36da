/*
 * Places a frame over a target found by name and sizes four panels to cover the rest of the menu.
 * Start hides both; the first successful lookup shows them, and from then on each Update lays them
 * out again. The frame is moved and sized before the panels' positions are read, since the panel
 * sizes are measured from those positions to the menu's edges.
 */
#include "ui/framework/layout/TutorialFadeoutScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/MenuManager.h"
#include "ui/framework/layout/SafeArea.h"

namespace Pellucor::Quarnvane::UI {

void TutorialFadeoutScaler::ShowFrame(bool shown) {
    // Only the image is switched off on the own object: deactivating the object would also stop
    // Update, and with it the search for the target.
    if (auto* image = gameObject()->GetComponent<Engine::Image>()) image->SetEnabled(shown);
    for (Engine::RectTransform* panel : {leftFadeout, rightFadeout, topFadeout, bottomFadeout})
        if (panel) panel->gameObject()->SetActive(shown);
}

void TutorialFadeoutScaler::Start() {
    ShowFrame(false);
    Handle();
}

void TutorialFadeoutScaler::Handle() {
    if (!scaler_) scaler_ = gameObject()->GetComponentInParent<SafeAreaCanvasScaler>(true);
    auto* self = gameObject()->GetComponent<Engine::RectTransform>();
    auto* menus = gameObject()->GetComponentInParent<MenuManager>(true);
    if (!scaler_ || !self) return;
    auto* menuRect = menus ? menus->gameObject()->GetComponent<Engine::RectTransform>() : nullptr;
    if (!target_) {
        // An object without a rectangle does not count as found, so the search goes on next frame.
        Engine::GameObject* found = Engine::GameObject::Find(targetObjectName);
        if (!found) return;
        target_ = found->GetComponent<Engine::RectTransform>();
        if (!target_) return;
        ShowFrame(true);
    }
    if (!menuRect) return;

    const Engine::Vector3 at = target_->position();
    self->SetPosition({at.x + posOffset.x, at.y + posOffset.y, self->position().z});
    self->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal,
                                    target_->rect().width + extraSize.x);
    self->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical,
                                    target_->rect().height + extraSize.y);

    // The panels reach from the frame to the menu's edges; positions are in world units, sizes in
    // the menu's own units.
    const float w = menuRect->rect().width, h = menuRect->rect().height;
    const Engine::Vector3 s = menuRect->lossyScale();
    auto Size = [](Engine::RectTransform* panel, Engine::RectTransform::Axis axis, float size) {
        panel->SetSizeWithCurrentAnchors(axis, size);
    };
    using Axis = Engine::RectTransform::Axis;
    for (Engine::RectTransform* panel : {leftFadeout, rightFadeout}) {
        if (!panel) continue;
        // Dividing by the menu's scale brings the world position into its units. With w = 1000 and
        // the left panel at x = -200, the width is |-500 + 200| = 300. This takes the menu as
        // centred on the world origin, and the panel's pivot as lying on the side facing the
        // frame.
        const float x = panel->position().x / s.x;
        const float width =
            panel == leftFadeout ? std::ceil(std::abs(-w / 2 - x)) : std::ceil(std::abs(w / 2 - x));
        Size(panel, Axis::Horizontal, width);
        const Engine::Vector3 p = panel->position();
        // The side panels take the menu's full height, so they cover the corners too.
        panel->SetPosition({p.x, 0, p.z});
        Size(panel, Axis::Vertical, std::ceil(h));
    }
    if (topFadeout)
        Size(topFadeout, Axis::Vertical, std::ceil(std::abs(h / 2 - topFadeout->position().y / s.y)));
    if (bottomFadeout)
        Size(bottomFadeout, Axis::Vertical, std::ceil(std::abs(-h / 2 - bottomFadeout->position().y / s.y)));
}

}  // namespace Pellucor::Quarnvane::UI
