#pragma once
// Thresholds and timings shared by controls, interactions and processors.
namespace Engine {

struct InputSettings {
    float defaultButtonPressPoint = 0.5f;
    // A pressed button counts as released below pressPoint × this.
    float buttonReleaseThreshold = 0.75f;
    float defaultTapTime = 0.2f;      // seconds a tap may last
    float defaultHoldTime = 0.4f;     // seconds a hold needs
    float multiTapDelayTime = 0.75f;  // seconds allowed between the taps of a multi-tap
    float tapRadius = 5.0f;           // pixels a touch may travel and still count as a tap
    float defaultDeadzoneMin = 0.125f;
    float defaultDeadzoneMax = 0.925f;

    // The settings of the current runtime's input system (defaults when there is none).
    static InputSettings& Current();
};

}  // namespace Engine
