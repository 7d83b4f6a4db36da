#pragma once
// Values shown one digit per label, from ten digit texts that never change, so showing a value
// allocates nothing: the three millisecond digits of a race time, and the driving speed in km/h
// (hundreds and tens left empty while the speed has none).
#include "core/variables/FloatVariable.h"
#include "core/variables/TimeVariable.h"
#include "engine/core/Component.h"

namespace Engine {
class Text;
}

namespace Pellucor::Quarnvane::UI {

class MillisecondsTimeFormatter : public Engine::Behaviour {
public:
    TimeVariable* Time = nullptr;
    Engine::Text* onesText = nullptr;
    Engine::Text* tenthsText = nullptr;
    Engine::Text* hundredsText = nullptr;

    // Shows the milliseconds (0 to 999) at once when they differ from the ones shown.
    void UpdateCounter(int milliseconds);

    void Start() override { UpdateCounter(0); }
    void Update() override;

private:
    int prevMillis_ = -1;
};

class DrivingSpeedFormatter : public Engine::Behaviour {
public:
    // Seconds of scaled time between two looks at the speed.
    static constexpr float refreshSeconds = 0.08f;

    FloatVariable* speed = nullptr;  // metres per second; none shows 0
    Engine::Text* onesText = nullptr;
    Engine::Text* tenthsText = nullptr;  // the tens digit
    Engine::Text* hundredsText = nullptr;

    // Shows the speed in whole km/h (halves to the even neighbour) at once when it changed;
    // hundreds of 10 and more show 9.
    void UpdateCounter(float speedInMS);
    int shownKmh() const { return prev_; }

    void Start() override { UpdateCounter(0.0f); }
    void Update() override;

private:
    int prev_ = -1;
    float timer_ = 0.0f;
};

}  // namespace Pellucor::Quarnvane::UI
