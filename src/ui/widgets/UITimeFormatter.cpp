/*
 * Formats a time variable into a label in two stages: the time goes into time_, which is then
 * placed into the outer Format in sb_. The variable's change event only sets a dirty flag, and
 * LateUpdate does the formatting, so several changes in one frame cost one pass. Awake has to
 * prepare the spacing format and the label before that.
 */
#include "ui/widgets/UITimeFormatter.h"

#include <cstdlib>

#include "core/text/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/widgets/LabelFormat.h"

namespace Pellucor::Quarnvane::UI {

// The default format stands in until RefreshCustomTimeFormat runs.
UITimeFormatter::UITimeFormatter() : customTimeFormat_(defaultTimeFormat) {
    sb_.reserve(64);
    time_.reserve(64);
}

void UITimeFormatter::RefreshCustomTimeFormat() {
    const std::string normal = Pellucor::Format("{0}", normalSpacing);
    const std::string separator = Pellucor::Format("{0}", separatorSpacing);
    // There is no {2} item, so this format ends after the dot and leaves the milliseconds out.
    customTimeFormat_ = "<mspace=" + normal + "em>{0:00}<mspace=" + separator + "em>:<mspace=" + normal +
                        "em>{1:00}<mspace=" + separator + "em>.</mspace>";
}

void UITimeFormatter::FormatTimeNiceInto(Engine::TimeSpan time, std::string& out) const {
    const std::string_view format =
        overrideSpacing ? std::string_view(customTimeFormat_) : std::string_view(defaultTimeFormat);
    FormatInto(out, format, [&time](std::string& o, int index, std::string_view itemFormat) {
        const int value = index == 0 ? time.Minutes() : index == 1 ? time.Seconds() : time.Milliseconds();
        // An index above 2 appends nothing, so an unknown item vanishes from the text.
        if (index <= 2) AppendInteger(o, value, itemFormat);
    });
}

std::string UITimeFormatter::FormatTimeNice(Engine::TimeSpan time) const {
    std::string out;
    FormatTimeNiceInto(time, out);
    return out;
}

void UITimeFormatter::FormatTimeFast(Engine::TimeSpan time, std::string& buffer) {
    if (buffer.size() < 9) buffer.resize(9);
    // Each digit is computed as an offset from '0', so a negative part would give a wrong
    // character; the sign is dropped. One minute, 5 seconds and 42 milliseconds give "01:05.042".
    const int minutes = std::abs(time.Minutes()), seconds = std::abs(time.Seconds());
    const int millis = std::abs(time.Milliseconds());
    buffer[0] = static_cast<char>('0' + minutes / 10);
    buffer[1] = static_cast<char>('0' + minutes % 10);
    buffer[2] = ':';
    buffer[3] = static_cast<char>('0' + seconds / 10);
    buffer[4] = static_cast<char>('0' + seconds % 10);
    buffer[5] = '.';
    buffer[6] = static_cast<char>('0' + millis / 100);
    buffer[7] = static_cast<char>('0' + millis / 10 % 10);
    buffer[8] = static_cast<char>('0' + millis % 10);
}

void UITimeFormatter::Awake() {
    RefreshCustomTimeFormat();
    if (!text) text = GetComponent<Engine::Text>();
}

void UITimeFormatter::OnEnable() {
    // Remembers which variable was subscribed, so OnDisable removes the handler from that one even
    // if Time has been reassigned meanwhile.
    subscribed_ = Time;
    if (subscribed_) subscribed_->OnValueChanged.Add(this, &UITimeFormatter::SetDirty);
    // Changes made while disabled raised no flag here, so the time is checked again.
    isDirty_ = true;
}

void UITimeFormatter::OnDisable() {
    if (subscribed_) subscribed_->OnValueChanged.Remove(this, &UITimeFormatter::SetDirty);
    subscribed_ = nullptr;
}

void UITimeFormatter::LateUpdate() {
    if (!isDirty_) return;
    const Engine::TimeSpan value = Time ? Time->value : Engine::TimeSpan::Zero();
    // Whole seconds, truncated toward zero: the label changes at most once a second.
    const int seconds = static_cast<int>(value.Ticks() / Engine::TimeSpan::TicksPerSecond);
    // Returns with the flag still set, so the check repeats each frame until the second changes:
    // going from 12.3 to 12.9 s writes nothing, 13.0 does. The initial -1 lets a time of zero
    // through.
    if (seconds == lastUpdateSeconds_) return;
    isDirty_ = false;
    lastUpdateSeconds_ = seconds;
    FormatTimeNiceInto(value, time_);
    FormatInto(sb_, Format, [this](std::string& o, int index, std::string_view) {
        if (index == 0) o.append(time_);
    });
    SetLabelText(text, sb_);
}

}  // namespace Pellucor::Quarnvane::UI
