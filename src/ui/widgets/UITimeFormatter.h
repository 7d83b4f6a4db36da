#pragma once
// A race or lap time as "minutes:seconds" in a label. The label is rewritten only when the time's
// whole seconds changed (the milliseconds beside it are a MillisecondsTimeFormatter's), and it is
// built in a text kept by the component, so refreshing allocates nothing.
#include <string>

#include "core/variables/TimeVariable.h"
#include "engine/core/Component.h"
#include "engine/time/TimeSpan.h"

namespace Engine {
class Text;
}

namespace Pellucor::Quarnvane::UI {

class UITimeFormatter : public Engine::Behaviour {
public:
    // Minutes (hours dropped), seconds and milliseconds.
    static constexpr const char* defaultTimeFormat = "{0:00}:{1:00}:{2:000}";

    // {0} receives the formatted time.
    std::string Format = "{0}";
    TimeVariable* Time = nullptr;
    // Monospaced digits and separators (customTimeFormat) instead of defaultTimeFormat.
    bool overrideSpacing = false;
    float normalSpacing = 0.7f;     // em
    float separatorSpacing = 0.4f;  // em
    // The label; when unset, the one on this object.
    Engine::Text* text = nullptr;

    UITimeFormatter();

    // Rebuilds customTimeFormat from the spacings; call it after changing them.
    void RefreshCustomTimeFormat();
    const std::string& customTimeFormat() const { return customTimeFormat_; }
    void SetDirty() { isDirty_ = true; }
    bool isDirty() const { return isDirty_; }
    // The last formatted time.
    const std::string& time() const { return time_; }

    // The time in the chosen format.
    std::string FormatTimeNice(Engine::TimeSpan time) const;
    // "mm:ss.fff" into the first nine characters of buffer (grown to nine when shorter).
    static void FormatTimeFast(Engine::TimeSpan time, std::string& buffer);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void FormatTimeNiceInto(Engine::TimeSpan time, std::string& out) const;

    bool isDirty_ = true;
    int lastUpdateSeconds_ = -1;
    std::string time_ = "00:00.000";
    std::string sb_;
    std::string customTimeFormat_;
    TimeVariable* subscribed_ = nullptr;
};

}  // namespace Pellucor::Quarnvane::UI
