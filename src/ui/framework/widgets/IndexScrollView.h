#pragma once
// A paged strip with next and previous buttons: moving to an element eases the strip until that
// element sits at the view's pivot. A strip without elements (a designer-data fault) logs and
// ignores every move.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "ui/framework/tween/TweenTick.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI {

class IndexScrollView : public Engine::Behaviour {
public:
    Engine::GameObject* content = nullptr;  // the moving strip; the own object when unset
    std::function<void(int)> onSelectionDidChange;

    int numElementsInList() const { return static_cast<int>(listElements_.size()); }
    int selection() const { return selectionIndex_; }
    // Both call onSelectionDidChange, also when the index stays.
    void OnPressNext();
    void OnPressPrev();
    bool CanScrollNext() const { return selectionIndex_ < numElementsInList() - 1; }
    bool CanScrollPrev() const { return selectionIndex_ > 0; }
    void AnimateTo(int index);
    // Places the strip on the element at once; the selection and a running move stay.
    void SnapInstant(int index);
    Engine::GameObject* GetSelectedObject() const;
    bool isMoving() const { return tweenAnim_.isPlaying(); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool ValidIndex(int index, const char* operation) const;
    Engine::Vector2 TargetFor(int index) const;

    Engine::RectTransform* contentTrans_ = nullptr;
    Engine::RectTransform* thisRectTrans_ = nullptr;
    std::vector<Engine::RectTransform*> listElements_;
    int selectionIndex_ = 0;
    TweenTick tweenAnim_{Tween::Animation::OUT_CUBIC, Tween::Mode::ONCE, 0.5f};
    Engine::Vector2 animFrom_, animTo_;
};

}  // namespace Pellucor::Quarnvane::UI
