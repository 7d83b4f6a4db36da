#pragma once
// Keeps its own UI rectangle wrapped around a label's text, with margins on each side and an
// offset, e.g. a speech bubble or a badge behind a text of changing length. It refits once when it
// starts and in the frame after the label's text (or anything else the text's bounds depend on)
// changes; changes of other texts leave it alone.
//
// Fitting: the label's text bounds, grown by the margins, give the size of the rectangle; its
// pivot goes to the label's position plus the label's scale and rotation applied to the centre of
// that box plus positionOffset. Set the rectangle's pivot to its centre for the box to be covered.
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {
class RectTransform;
}

namespace Pellucor::Utils {

class ResizeToText : public Engine::UIBehaviour {
public:
    // The label to follow.
    Engine::Ref<Engine::Text> textLabel;
    // This object's rectangle, taken when the component is created.
    Engine::RectTransform* mRectTransform = nullptr;
    // Set when the label changed; the next Update refits.
    bool isDirty = false;
    Engine::Vector3 positionOffset;
    float marginLeft = 0.0f;
    float marginRight = 0.0f;
    float marginTop = 0.0f;
    float marginBottom = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // The text-changed notification; marks the component dirty for its own label only.
    void OnTextChanged(const Engine::Text* text);

    template <class V>
    void Fields(V& v) {
        v("positionOffset", positionOffset);
        v("marginLeft", marginLeft);
        v("marginRight", marginRight);
        v("marginTop", marginTop);
        v("marginBottom", marginBottom);
    }

private:
    // Keeps the watched label equal to textLabel, which scene set-up may set after OnEnable.
    void SyncWatchedLabel();
    void Fit(const Engine::Text& label);

    Engine::Ref<const Engine::Text> watched_;
    bool listening_ = false;
};

}  // namespace Pellucor::Utils
