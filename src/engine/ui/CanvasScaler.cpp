/*
 * Computes a scale factor and a pixels-per-unit value from the screen and writes them to the root
 * canvas on the same object. Handle finds the canvas, then dispatches to the step for the current
 * mode, and the steps write through the two protected setters. Nested and world-space canvases
 * have no target, so everything here leaves them alone.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"

namespace Engine {

Canvas* CanvasScaler::targetCanvas() const {
    // Set only during Handle, which spares the steps the component lookup and the walk up the
    // parents.
    if (handled_) return handled_;
    Canvas* c = gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
    return c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace ? c : nullptr;
}

Vector2 CanvasScaler::screenSize() const {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void CanvasScaler::OnEnable() {
    Handle();
}
void CanvasScaler::Update() {
    Handle();
}

void CanvasScaler::OnDisable() {
    // Puts the canvas back to its own defaults, so that no scaling outlives the scaler.
    if (Canvas* c = targetCanvas()) {
        c->SetScaleFactor(1.0f);
        c->referencePixelsPerUnit = 100.0f;
    }
}

void CanvasScaler::Handle() {
    Canvas* target = targetCanvas();
    if (!target) return;
    // The steps ask for the canvas more than once; it is the same one throughout.
    handled_ = target;
    // The destructor clears handled_ on every way out, even if an overridden step throws; later
    // calls must look the canvas up afresh, as it may be gone or no longer a root.
    struct Done {
        Canvas*& handled;
        ~Done() { handled = nullptr; }
    } done{handled_};
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            HandleConstantPixelSize();
            break;
        case ScaleMode::ScaleWithScreenSize:
            HandleScaleWithScreenSize();
            break;
        case ScaleMode::ConstantPhysicalSize:
            HandleConstantPhysicalSize();
            break;
    }
}

void CanvasScaler::SetScaleFactor(float s) {
    if (Canvas* c = targetCanvas()) c->SetScaleFactor(s);
}

void CanvasScaler::SetReferencePixelsPerUnit(float ppu) {
    if (Canvas* c = targetCanvas(); c && std::isfinite(ppu) && ppu > 0.0f) c->referencePixelsPerUnit = ppu;
}

void CanvasScaler::HandleConstantPixelSize() {
    SetScaleFactor(scaleFactor);
    SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

void CanvasScaler::HandleScaleWithScreenSize() {
    const Vector2 screen = screenSize();
    float s = 1.0f;
    // A reference without a positive width and height would make the ratios meaningless, so the
    // factor stays 1.
    if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) {
        const float rx = screen.x / referenceResolution.x;
        const float ry = screen.y / referenceResolution.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                // In log space doubling and halving cancel out: ratios 2 and 0.5 at a match of 0.5
                // become 1 and -1, blend to 0 and give scale 1, where a plain average would give
                // 1.25.
                const float blend =
                    Mathf::LerpUnclamped(std::log2(rx), std::log2(ry), Mathf::Clamp01(matchWidthOrHeight));
                s = std::exp2(blend);
                break;
            }
            case ScreenMatchMode::Expand:
                s = std::min(rx, ry);
                break;
            case ScreenMatchMode::Shrink:
                s = std::max(rx, ry);
                break;
        }
    }
    SetScaleFactor(s);
    SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPhysicalSize() {
    const float screenDpi = Screen::dpi();
    // The fallback serves screens that report no density.
    const float dpi = screenDpi > 0.0f ? screenDpi : fallbackScreenDPI;
    float perInch = 1.0f;
    switch (physicalUnit) {
        case Unit::Centimeters:
            perInch = 2.54f;
            break;
        case Unit::Millimeters:
            perInch = 25.4f;
            break;
        case Unit::Inches:
            perInch = 1.0f;
            break;
        case Unit::Points:
            perInch = 72.0f;
            break;
        case Unit::Picas:
            perInch = 6.0f;
            break;
    }
    // At 96 dpi in points this is 96 / 72, about 1.33 pixels per canvas unit.
    SetScaleFactor(dpi / perInch);
    // With the default values in points, 100 * 72 / 96 gives 75 pixels per unit.
    if (defaultSpriteDPI > 0.0f)
        SetReferencePixelsPerUnit(referencePixelsPerUnit * perInch / defaultSpriteDPI);
}

}  // namespace Engine
