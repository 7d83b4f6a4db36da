#include "race/input/PressDragInteraction.h"

#include "engine/core/Time.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSettings.h"
#include "engine/input/Touchscreen.h"

namespace Pellucor::Quarnvane {

namespace {
// The press control of the touch a touch-screen control belongs to (the primary touch, or its slot).
const Engine::InputControl* TouchPress(const Engine::Touchscreen& touchscreen,
                                       const Engine::InputControl& c) {
    return touchscreen.control(Engine::PointerControl::Press, c.touchIndex());
}
}  // namespace

void PressDragInteraction::Process(Engine::InteractionContext& context) {
    const float press =
        pressPoint > 0.0f ? pressPoint : Engine::InputSettings::Current().defaultButtonPressPoint;
    const Engine::InputControl* control = context.control();
    if (inputControl) {
        if (control != inputControl) return;
        // A touch position stays where the finger left: the touch's press control tells the release.
        const Engine::InputControl* test =
            inputTouchscreen ? TouchPress(*inputTouchscreen, *inputControl) : inputControl;
        if (!test || !test->IsPressed(press)) {
            context.Canceled();
            return;
        }
        context.PerformedAndStayStarted();
    } else {
        if (!control || !context.isWaiting()) return;
        const Engine::Touchscreen* touchscreen =
            control->deviceKind() == Engine::Device::Touchscreen
                ? static_cast<const Engine::Touchscreen*>(control->device())
                : nullptr;
        // A touch position keeps its last value after the finger left, so on a touch screen
        // only a touch that is down starts a drag (when a map is enabled, say).
        const Engine::InputControl* down = touchscreen ? TouchPress(*touchscreen, *control) : control;
        if (!control->IsPressed(press) || !down || !down->IsPressed(press)) return;
        inputControl = control;
        inputTouchscreen = touchscreen;
        context.Started();
    }
    context.SetTimeout(Engine::Time::fixedDeltaTime());
}

void PressDragInteraction::Reset() {
    inputControl = nullptr;
    inputTouchscreen = nullptr;
}

bool PressDragInteraction::SetParameter(const std::string& name, float value) {
    if (name != "pressPoint") return false;
    pressPoint = value;
    return true;
}

}  // namespace Pellucor::Quarnvane
