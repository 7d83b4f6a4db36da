#pragma once
// A speed with its unit in a label: three digit characters (blank-padded, truncated) in a buffer
// of the component's own, rewritten after a frame in which the speed variable changed. Refreshing
// allocates nothing.
#include <string>

#include "core/variables/FloatVariable.h"
#include "engine/core/Component.h"
#include "race/flow/SpeedUnit.h"

namespace Engine {
class Text;
}

namespace Pellucor::Quarnvane::UI {

class UISpeedFormatter : public Engine::Behaviour {
public:
    // {0} receives the three digits, {1} the unit's label.
    std::string Format = "{0} {1}";
    FloatVariable* Speed = nullptr;  // metres per second
    SpeedUnit Unit = SpeedUnit::KMH;
    // The label; when unset, the one on this object.
    Engine::Text* text = nullptr;

    UISpeedFormatter();

    void SetDirty() { isDirty_ = true; }
    const std::string& speedDigits() const { return speed_; }

    // Three characters into buffer (grown to three when shorter): the hundreds, tens and ones
    // digit of the speed's magnitude, truncated; leading zeros are blanks ("  5", " 42", "123").
    static void FormatSpeedFast(float speed, std::string& buffer);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool isDirty_ = true;
    std::string speed_ = "000";
    std::string unitString_;
    std::string sb_;
    FloatVariable* subscribed_ = nullptr;
};

}  // namespace Pellucor::Quarnvane::UI
