#pragma once
// Radio-style tab rows: a ButtonToggle clicked stays pressed and lets go of the other tabs of its
// group; ButtonText colours a tab's label by its selection.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"

namespace Engine {
class Text;
class Toggle;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI::Buttons {

class ButtonAnimation;
class ButtonToggleGroup;

class ButtonToggle : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    bool isOn = false;
    Engine::Toggle* toggle = nullptr;
    ButtonToggleGroup* toggleGroup = nullptr;
    float pressedScale = 0.92f;
    ButtonAnimation* buttonAnimation = nullptr;

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    // For designer hooks: lets the press animation go.
    void OnToggleOff();
    // Finds the press animation and the engine toggle (added when missing), whose graphic becomes
    // the object's image (added when missing).
    void Setup();
    void Awake() override { Setup(); }
};

class ButtonToggleGroup : public Engine::Behaviour {
public:
    std::vector<ButtonToggle*> toggles;
};

class ButtonText : public Engine::Behaviour {
public:
    Engine::Color normalColor = Engine::Color::white();
    Engine::Color selectedColor = Engine::Color::white();
    Engine::Text* text = nullptr;

    void OnSelectionChanged(bool value);
    void Awake() override;
};

}  // namespace Pellucor::Quarnvane::UI::Buttons
