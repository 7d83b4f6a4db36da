#include "ui/widgets/UISpeedFormatter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/widgets/LabelFormat.h"

namespace Pellucor::Quarnvane::UI {

UISpeedFormatter::UISpeedFormatter() {
    sb_.reserve(64);
}

void UISpeedFormatter::FormatSpeedFast(float speed, std::string& buffer) {
    if (buffer.size() < 3) buffer.resize(3);
    // A reversing car's speed shows as its magnitude; anything not a number as 0.
    const float s = std::isfinite(speed) ? std::fabs(speed) : 0.0f;
    const long long v = s < 1e9f ? static_cast<long long>(s) : 999;
    buffer[0] = v < 100 ? ' ' : static_cast<char>('0' + v / 100 % 10);
    buffer[1] = v < 10 ? ' ' : static_cast<char>('0' + v / 10 % 10);
    buffer[2] = static_cast<char>('0' + v % 10);
}

void UISpeedFormatter::Awake() {
    unitString_ = SpeedUnitMethods::SpeedToString(Unit);
    if (!text) text = GetComponent<Engine::Text>();
}

// Unlike the time formatter this does not mark itself dirty: after re-enabling it keeps its old
// text until the speed changes.
void UISpeedFormatter::OnEnable() {
    subscribed_ = Speed;
    if (subscribed_) subscribed_->OnValueChanged.Add(this, &UISpeedFormatter::SetDirty);
}

void UISpeedFormatter::OnDisable() {
    if (subscribed_) subscribed_->OnValueChanged.Remove(this, &UISpeedFormatter::SetDirty);
    subscribed_ = nullptr;
}

void UISpeedFormatter::LateUpdate() {
    if (!isDirty_) return;
    isDirty_ = false;
    FormatSpeedFast(SpeedUnitMethods::SpeedAsUnit(Unit, Speed ? Speed->value : 0.0f), speed_);
    FormatInto(sb_, Format, [this](std::string& o, int index, std::string_view) {
        if (index == 0) o.append(speed_);
        if (index == 1) o.append(unitString_);
    });
    SetLabelText(text, sb_);
}

}  // namespace Pellucor::Quarnvane::UI
