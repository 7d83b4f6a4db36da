/*
 * Moves a strip of child elements so that a chosen one comes to rest on the view's pivot. Awake
 * collects the elements and both rectangles, so it has to run before any move can succeed. A
 * button press changes the selection index and AnimateTo then records a start and an end position,
 * between which the tween's progress callback blends as Update ticks it. SnapInstant uses the same
 * target calculation but writes the position directly.
 */
#include "ui/framework/widgets/IndexScrollView.h"

#include <algorithm>

#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Pellucor::Quarnvane::UI {

void IndexScrollView::Awake() {
    if (!content) content = gameObject();
    contentTrans_ = content->GetComponent<Engine::RectTransform>();
    thisRectTrans_ = gameObject()->GetComponent<Engine::RectTransform>();
    // An index counts only children that have a RectTransform, in child order. The list is filled
    // here and nowhere else, so children added later cannot be selected.
    for (Engine::Transform* child : content->transform()->children())
        if (auto* rect = child->gameObject()->GetComponent<Engine::RectTransform>())
            listElements_.push_back(rect);
    tweenAnim_.Pause();
    tweenAnim_.onProgress = [this](float v) {
        if (!contentTrans_) return;
        // Keeps the strip between its two end positions even if the eased value leaves 0..1.
        const float p = std::clamp(v, 0.0f, 1.0f);
        contentTrans_->SetAnchoredPosition(animFrom_ + (animTo_ - animFrom_) * p);
    };
}

void IndexScrollView::OnEnable() {
    if (!listElements_.empty()) AnimateTo(selectionIndex_);
}

void IndexScrollView::Update() {
    tweenAnim_.Tick();
}

bool IndexScrollView::ValidIndex(int index, const char* operation) const {
    // Passing this test also proves both rectangles are set, so callers use them unchecked. An
    // empty list fails for index 0 too.
    if (index >= 0 && index < numElementsInList() && contentTrans_ && thisRectTrans_) return true;
    Log::Warning("IndexScrollView {0}: {1}({2}) with {3} elements", gameObject()->name, operation, index,
                 numElementsInList());
    return false;
}

void IndexScrollView::OnPressNext() {
    if (!ValidIndex(selectionIndex_, "OnPressNext")) return;
    // On the last of 3 elements this gives min(3, 2) = 2, so the strip eases to the same element
    // again.
    selectionIndex_ = std::min(selectionIndex_ + 1, numElementsInList() - 1);
    AnimateTo(selectionIndex_);
    if (onSelectionDidChange) onSelectionDidChange(selectionIndex_);
}

void IndexScrollView::OnPressPrev() {
    if (!ValidIndex(selectionIndex_, "OnPressPrev")) return;
    selectionIndex_ = std::max(selectionIndex_ - 1, 0);
    AnimateTo(selectionIndex_);
    if (onSelectionDidChange) onSelectionDidChange(selectionIndex_);
}

// With the strip at x -100 and the element at x 250 in the view, the target is x -350. Strip and
// element are read at the same moment, so the result also holds in mid-move.
Engine::Vector2 IndexScrollView::TargetFor(int index) const {
    const Engine::Vector3 element =
        thisRectTrans_->InverseTransformPoint(listElements_[static_cast<std::size_t>(index)]->position());
    const Engine::Vector2 at = contentTrans_->anchoredPosition();
    // The strip moves by the element's offset from the view's pivot (the view's local origin).
    return {at.x - element.x, at.y - element.y};
}

void IndexScrollView::AnimateTo(int index) {
    if (!ValidIndex(index, "AnimateTo")) return;
    tweenAnim_.Restart();
    animFrom_ = contentTrans_->anchoredPosition();
    animTo_ = TargetFor(index);
}

void IndexScrollView::SnapInstant(int index) {
    if (!ValidIndex(index, "SnapInstant")) return;
    // Brings the layout up to date first, because TargetFor reads the element's current position.
    Engine::Canvas::ForceUpdateCanvases();
    contentTrans_->SetAnchoredPosition(TargetFor(index));
}

Engine::GameObject* IndexScrollView::GetSelectedObject() const {
    if (selectionIndex_ < 0 || selectionIndex_ >= numElementsInList()) return nullptr;
    return listElements_[static_cast<std::size_t>(selectionIndex_)]->gameObject();
}

}  // namespace Pellucor::Quarnvane::UI
