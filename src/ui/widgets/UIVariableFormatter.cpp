/*
 * Both components write a label from change events, at different moments. The variable formatter
 * marks itself dirty and writes in LateUpdate, so several changes in one frame cost one rewrite,
 * while the slider label writes inside the callback. Both subscribe on enabling and unsubscribe on
 * disabling.
 */
#include "ui/widgets/UIVariableFormatter.h"

#include "core/text/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/widgets/LabelFormat.h"

namespace Pellucor::Quarnvane::UI {

void UIVariableFormatter::Awake() {
    if (!text) text = GetComponent<Engine::Text>();
}

void UIVariableFormatter::OnEnable() {
    // Variables is public and may be edited while enabled, so this copy records which ones
    // OnDisable must unsubscribe from.
    subscribed_.clear();
    for (IVariable* variable : Variables) {
        if (!variable) continue;
        variable->OnValueChanged.Add(this, &UIVariableFormatter::SetDirty);
        subscribed_.push_back(variable);
    }
    // Changes made while disabled were not heard, so the label is rewritten once.
    isDirty_ = true;
}

void UIVariableFormatter::OnDisable() {
    for (IVariable* variable : subscribed_)
        variable->OnValueChanged.Remove(this, &UIVariableFormatter::SetDirty);
    subscribed_.clear();
}

void UIVariableFormatter::LateUpdate() {
    if (!isDirty_) return;
    isDirty_ = false;
    if (Variables.empty()) {
        SetLabelText(text, {});
        return;
    }
    // A null entry or an index past the end adds nothing: with two variables, {2} leaves a gap.
    FormatInto(sb_, Format, [this](std::string& o, int index, std::string_view itemFormat) {
        if (index < static_cast<int>(Variables.size()) && Variables[static_cast<std::size_t>(index)])
            o.append(Variables[static_cast<std::size_t>(index)]->ToString(itemFormat,
                                                                          FormatProvider::Invariant()));
    });
    SetLabelText(text, sb_);
}

void UISliderValue::OnValueChanged(float value) {
    // With Factor 100 and "{0:F0}%", a slider value of 0.25 shows "25%".
    if (text) text->SetText(Pellucor::Format(Format, Factor * value));
}

void UISliderValue::OnEnable() {
    if (!text) text = GetComponent<Engine::Text>();
    slider = GetComponentInParent<Engine::Slider>();
    if (!slider) return;
    listener_ = slider->onValueChanged.AddListener([this](float value) { OnValueChanged(value); });
    OnValueChanged(slider->value());
}

void UISliderValue::OnDisable() {
    if (!slider) return;
    slider->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
    if (text) text->SetText("-");
}

}  // namespace Pellucor::Quarnvane::UI
