#pragma once
// Up to ten touches in slots, plus the primary touch: the one that went down while no other touch
// was down. Positions are screen pixels with the origin at the bottom left.
#include <array>
#include <vector>

#include "engine/input/InputDevice.h"

namespace Engine {

struct InputSettings;

enum class TouchPhase : std::uint8_t { None, Began, Moved, Stationary, Ended, Canceled };

struct TouchState {
    int touchId = -1;
    int slot = -1;
    TouchPhase phase = TouchPhase::None;
    Vector2 position{};
    Vector2 delta{};  // movement since the previous frame
    Vector2 startPosition{};
    double startTime = 0.0;
    bool isTap = false;  // ended quickly and close to where it began

    bool isDown() const {
        return phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
    }
};

class Touchscreen : public InputDevice {
public:
    static constexpr int MaxTouches = 10;

    Touchscreen();

    // Controls of the primary touch (slot < 0) or of a touch slot; null when out of range.
    InputControl* control(PointerControl which, int slot = -1) const;
    InputControl* position() const { return control(PointerControl::Position); }
    InputControl* delta() const { return control(PointerControl::Delta); }
    InputControl* press() const { return control(PointerControl::Press); }
    InputControl* tap() const { return control(PointerControl::Tap); }

    // Touches that are down or ended this frame, by slot.
    std::vector<TouchState> touches() const;
    int touchCount() const;
    // Touches that are down now.
    int pressedCount() const;
    const TouchState& slot(int index) const;
    const TouchState& primaryTouch() const;

    // ---- written by the input system ----
    void BeginFrame(std::vector<InputControl*>& written);
    // Applies one touch event; returns the slot it landed in, or -1 when it was ignored (an unknown
    // touch moving or ending, or no free slot).
    int Apply(int touchId, TouchPhase phase, Vector2 position, double time, const InputSettings& settings,
              std::vector<InputControl*>& written);

private:
    struct SlotControls {
        InputControl *position, *delta, *press, *tap, *startPosition;
    };
    void WriteSlot(int slot, std::vector<InputControl*>& written);
    void WriteControls(const SlotControls& c, const TouchState& t, bool tapPulse,
                       std::vector<InputControl*>& written);
    int FindActive(int touchId) const;

    std::array<TouchState, MaxTouches> slots_{};
    std::array<bool, MaxTouches> tapPulse_{};
    std::array<SlotControls, MaxTouches> slotControls_{};
    SlotControls primary_{};
    int primarySlot_ = -1;
    TouchState primaryState_{};
};

}  // namespace Engine
