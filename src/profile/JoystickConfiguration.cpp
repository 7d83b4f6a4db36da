/*
 * Moves the virtual stick's settings between the live asset and the player's profile. Loading
 * cleans the saved numbers, the setters change live values and tell listeners, and saving copies
 * them back only when haveUnsavedChanged is set. That mark links the steps: setters raise it,
 * while a completed load or save clears it.
 */
#include "profile/JoystickConfiguration.h"

#include <cmath>

#include "profile/PlayerProfile.h"

namespace Pellucor::Quarnvane {

namespace {
// Saved values come from a file the player's device wrote: keep the stick usable whatever it holds.
float SavedSensitivity(float saved) {
    // Not-a-number fails both comparisons below and would pass through unclamped, so it is caught
    // first. Otherwise 9 becomes 6 and 0.2 becomes 1.
    if (std::isnan(saved)) return JoystickConfiguration::defaultSensitivity;
    if (saved < JoystickConfiguration::minSensitivity) return JoystickConfiguration::minSensitivity;
    if (saved > JoystickConfiguration::maxSensitivity) return JoystickConfiguration::maxSensitivity;
    return saved;
}
float SavedScale(float saved) {
    if (std::isnan(saved)) return 1.0f;
    if (saved < JoystickConfiguration::minVisualScale) return JoystickConfiguration::minVisualScale;
    if (saved > JoystickConfiguration::maxVisualScale) return JoystickConfiguration::maxVisualScale;
    return saved;
}
}  // namespace

void JoystickConfiguration::Changed() const {
    OnChange.Invoke();
}

void JoystickConfiguration::SetShow(bool v) {
    // Compared before the assignment, or the difference would be lost. Setting the old value again
    // later does not remove the mark.
    if (v != show) haveUnsavedChanged = true;
    show = v;
    // Raised after the assignment, so listeners that read the asset see the new value.
    Changed();
}
void JoystickConfiguration::SetShowVisualizer(bool v) {
    if (v != showVisualizer) haveUnsavedChanged = true;
    showVisualizer = v;
    Changed();
}
void JoystickConfiguration::SetInverseXAxis(bool v) {
    if (v != inverseXAxis) haveUnsavedChanged = true;
    inverseXAxis = v;
    Changed();
}
void JoystickConfiguration::SetInverseYAxis(bool v) {
    if (v != inverseYAxis) haveUnsavedChanged = true;
    inverseYAxis = v;
    Changed();
}
void JoystickConfiguration::SetShowHead(bool v) {
    showHead = v;
    Changed();
}
void JoystickConfiguration::SetSensitivity(float v) {
    if (v != sensitivity) haveUnsavedChanged = true;
    sensitivity = v;
    Changed();
}
void JoystickConfiguration::SetVisualScale(float v) {
    if (v != visualScale) haveUnsavedChanged = true;
    visualScale = v;
    Changed();
}

void JoystickConfiguration::LoadFromProfile(PlayerProfile& profile) {
    const UserSettings* settings = profile.userSettings();
    // Without user settings the live values and the mark stay as they were.
    if (!settings) return;
    const auto& controls = settings->controlSettings;
    show = controls.showVirtualStick;
    showVisualizer = controls.showInputVisualizer;
    inverseXAxis = controls.inverseXAxis;
    inverseYAxis = controls.inverseYAxis;
    sensitivity = SavedSensitivity(controls.vstickSensitivity);
    visualScale = SavedScale(controls.vstickSize);
    // A clamped value counts as unchanged: a saved 9 plays as 6, but the profile keeps 9 until
    // some setter marks a change and a save writes all six fields.
    haveUnsavedChanged = false;
}

void JoystickConfiguration::SaveToProfile(PlayerProfile& profile) {
    if (!haveUnsavedChanged) return;
    UserSettings* settings = profile.userSettings();
    // Leaves the mark set, so a later save can still write the changes.
    if (!settings) return;
    auto& controls = settings->controlSettings;
    controls.showVirtualStick = show;
    controls.showInputVisualizer = showVisualizer;
    controls.inverseXAxis = inverseXAxis;
    controls.inverseYAxis = inverseYAxis;
    controls.vstickSensitivity = sensitivity;
    controls.vstickSize = visualScale;
    haveUnsavedChanged = false;
}

}  // namespace Pellucor::Quarnvane
