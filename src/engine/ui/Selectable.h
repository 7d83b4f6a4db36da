#pragma once
// Base of the controls: the interactable switch and the visual state that follows the pointer
// (normal, highlighted, pressed, selected, disabled), shown by tinting the target graphic, swapping
// its sprite or setting an animator trigger.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Graphic;
struct Sprite;

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap, Animation };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    struct ColorBlock {
        Color normalColor = Color::white();
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
    };
    struct SpriteState {
        std::shared_ptr<const Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
    };
    struct AnimationTriggers {
        std::string normalTrigger = "Normal";
        std::string highlightedTrigger = "Highlighted";
        std::string pressedTrigger = "Pressed";
        std::string selectedTrigger = "Selected";
        std::string disabledTrigger = "Disabled";
    };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    AnimationTriggers animationTriggers;
    // The graphic the transition acts on; the graphic on the same object when not set.
    Graphic* targetGraphic = nullptr;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable itself and allowed by the canvas groups above it.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;

    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    void ApplyState(bool force = false);

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    SelectionState shown_ = SelectionState::Normal;
    bool shownOnce_ = false;
};

}  // namespace Engine
