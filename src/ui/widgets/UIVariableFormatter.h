#pragma once
// Labels filled from values: any set of shared variables through one format string (each
// variable formats itself with its item's format, {0} the first), rewritten after a frame in which
// one of them changed; and a slider's value times a factor, rewritten on every slider change.
#include <string>
#include <vector>

#include "core/variables/IVariable.h"
#include "engine/core/Component.h"
#include "engine/input/CallbackList.h"

namespace Engine {
class Slider;
class Text;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI {

class UIVariableFormatter : public Engine::Behaviour {
public:
    std::string Format;
    std::vector<IVariable*> Variables;
    // The label; when unset, the one on this object.
    Engine::Text* text = nullptr;

    void SetDirty() { isDirty_ = true; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool isDirty_ = true;
    std::string sb_;
    std::vector<IVariable*> subscribed_;
};

class UISliderValue : public Engine::Behaviour {
public:
    // {0} receives Factor × the slider's value, with the item's number format ("{0:F0}%").
    std::string Format = "{0}";
    float Factor = 1.0f;
    // Found on enabling: the slider on this object or an ancestor, the text on this object.
    Engine::Slider* slider = nullptr;
    Engine::Text* text = nullptr;

    void OnValueChanged(float value);

    void OnEnable() override;
    // Unsubscribes and shows "-" when it had a slider.
    void OnDisable() override;

private:
    Engine::CallbackList<float>::Id listener_ = 0;
};

}  // namespace Pellucor::Quarnvane::UI
