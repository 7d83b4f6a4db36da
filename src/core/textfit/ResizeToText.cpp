/*
 * Fits a rectangle to a label in two stages: the tracker's notification only sets isDirty, and the
 * next Update measures and resizes, so several changes cost one fit. watched_ records which label
 * this component has counted in the tracker, so that each Watch can be matched by an Unwatch when
 * the label is swapped or the component is disabled.
 */
#include "core/textfit/ResizeToText.h"

#include "core/textfit/TextBounds.h"
#include "core/textfit/TextChangeTracker.h"
#include "engine/ui/RectTransform.h"

namespace Pellucor::Utils {

void ResizeToText::Awake() {
    Engine::UIBehaviour::Awake();  // gives the object a RectTransform if it has none
    mRectTransform = rectTransform();
}

void ResizeToText::OnEnable() {
    if (TextChangeTracker* tracker = TextChangeTracker::Get()) {
        tracker->TextChanged.Add(this, &ResizeToText::OnTextChanged);
        listening_ = true;
    }
    SyncWatchedLabel();
}

void ResizeToText::OnDisable() {
    // Find, not Get, so that disabling never creates a tracker.
    TextChangeTracker* tracker = TextChangeTracker::Find();
    if (tracker && listening_) {
        tracker->TextChanged.Remove(this, &ResizeToText::OnTextChanged);
        if (watched_) tracker->Unwatch(watched_.get());
    }
    listening_ = false;
    watched_ = nullptr;
}

void ResizeToText::Start() {
    isDirty = true;
}

void ResizeToText::Update() {
    SyncWatchedLabel();
    Engine::Text* label = textLabel.get();
    // Without a label the flag stays set, and the fit happens once one is assigned.
    if (!isDirty || !label) return;
    Fit(*label);
    isDirty = false;
}

void ResizeToText::OnTextChanged(const Engine::Text* text) {
    if (text && text == textLabel.get()) isDirty = true;
}

void ResizeToText::SyncWatchedLabel() {
    if (!listening_ || watched_.get() == textLabel.get()) return;
    TextChangeTracker* tracker = TextChangeTracker::Find();
    if (!tracker) return;
    if (watched_) tracker->Unwatch(watched_.get());
    watched_ = textLabel.get();
    if (watched_) tracker->Watch(watched_.get());
}

void ResizeToText::Fit(const Engine::Text& label) {
    if (!mRectTransform) return;
    Engine::Bounds b = GetTextBounds(label);
    Engine::Vector3 min = b.min(), max = b.max();
    // Unequal margins also move the centre: a 100 wide text with 5 on the left and 15 on the right
    // gives a width of 120 and a centre 5 further right.
    min.x -= marginLeft;
    max.x += marginRight;
    min.y -= marginBottom;
    max.y += marginTop;
    b.SetMinMax(min, max);

    const Engine::Transform* labelTransform = label.transform();
    mRectTransform->SetPosition(labelTransform->position() +
                                labelTransform->TransformVector(b.center + positionOffset));
    const Engine::Vector3 size = b.size();
    mRectTransform->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, size.x);
    mRectTransform->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, size.y);
}

}  // namespace Pellucor::Utils
