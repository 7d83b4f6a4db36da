#pragma once
// Registry category HapticFeedback: the haptic effects and their settings.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class HapticEffectList;
class HapticFeedbackSettings;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_HAPTICFEEDBACK(X) \
    X(HapticFeedback, HapticEffectList, HapticEffectList) \
    X(HapticFeedback, HapticFeedbackSettings, HapticFeedbackSettings) \
    X(HapticFeedback, HapticFeedbackSettings, HapticFeedbackSettingsQuilloOriginal)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_HAPTICFEEDBACK(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
