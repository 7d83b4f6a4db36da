#pragma once
// Registry category UI: the button scale curves, the colours and the developer GUI's skin.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Gui {
class GUISkin;
}  // namespace Pellucor::Gui

namespace Pellucor::Quarnvane {
class ButtonScaleCurve;
class Colors;
class ScaleCurveTypes;
// The developer GUI's skin, under a name of this namespace as every listed type.
using GUISkin = Gui::GUISkin;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_UI(X) \
    X(UI, ButtonScaleCurve, ButtonStandard) \
    X(UI, ButtonScaleCurve, EaseOutBack) \
    X(UI, ButtonScaleCurve, Instant) \
    X(UI, ButtonScaleCurve, Linear) \
    X(UI, ButtonScaleCurve, None) \
    X(UI, ButtonScaleCurve, Weird) \
    X(UI, Colors, Colors) \
    X(UI, ScaleCurveTypes, ScaleCurveTypes) \
    X(UI, GUISkin, PelluGuiSkin)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_UI(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
