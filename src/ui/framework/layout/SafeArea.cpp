/*
 * Turns the platform's safe area into a canvas scale and four integer margins, then applies those
 * margins to a panel's offsets. The scaler writes the margins while it computes the scale; the
 * panel compares them with its cached copies each frame and lays itself out again only on a
 * difference.
 */
#include "ui/framework/layout/SafeArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

namespace Pellucor::Quarnvane::UI {

// On a screen 2000 wide, an area at x = 100 with width 1860 has insets 100 and 40; the width drops
// by 60 to 1800 and both become 100. When the right inset is larger, x has to move as well.
Engine::Rect SafeAreaCanvasScaler::SymmetricSafeArea(Engine::Rect area, float screenWidth) {
    const float left = std::max(area.x, 0.0f);
    const float right = std::max(screenWidth - area.width - area.x, 0.0f);
    if (left > right)
        area.width -= left - right;
    else {
        area.x += right - left;
        area.width -= right - left;
    }
    return area;
}

Engine::Rect SafeAreaCanvasScaler::safeArea() const {
    return SymmetricSafeArea(Engine::Screen::safeArea(), screenSize().x);
}

void SafeAreaCanvasScaler::HandleScaleWithScreenSize() {
    if (screenMatchMode != ScreenMatchMode::Expand) {
        CanvasScaler::HandleScaleWithScreenSize();
        return;
    }
    const Engine::Vector2 screen = screenSize();
    const Engine::Rect area = safeArea();
    const float left = std::max(area.x, 0.0f);
    const float right = std::max(screen.x - area.width - area.x, 0.0f);
    const float bottom = std::max(area.y, 0.0f);
    const float top = std::max(screen.y - area.height - area.y, 0.0f);
    float scale = 1.0f;
    if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)
        scale = std::min((screen.x - left - right) / referenceResolution.x,
                         (screen.y - bottom - top) / referenceResolution.y);
    // Written as a negation so that NaN also falls back to 1; the insets are divided by this scale
    // below.
    if (!(scale > 0.0f)) scale = 1.0f;
    SetScaleFactor(scale);
    SetReferencePixelsPerUnit(referencePixelsPerUnit);
    // Pixels to canvas units: an inset of 100 at scale 2 becomes a margin of 50.
    auto units = [scale](float inset) { return static_cast<int>(std::nearbyint(inset / scale)); };
    leftMargin = units(left);
    rightMargin = units(right);
    bottomMargin = units(bottom);
    topMargin = units(top);
}

void SafeArea::Start() {
    rectTransform_ = gameObject()->GetComponent<Engine::RectTransform>();
    Handle();
}

void SafeArea::Update() {
    if (!screenCanvasScaler) return;
    const auto* s = screenCanvasScaler;
    // The cached values start at -1, so a scaler assigned after Start is picked up even when its
    // margins are all 0.
    if (s->leftMargin != left_ || s->rightMargin != right_ || s->bottomMargin != bottom_ ||
        s->topMargin != top_)
        Handle();
}

void SafeArea::Handle() {
    if (!screenCanvasScaler || !rectTransform_) return;
    left_ = screenCanvasScaler->leftMargin;
    right_ = screenCanvasScaler->rightMargin;
    bottom_ = screenCanvasScaler->bottomMargin;
    top_ = screenCanvasScaler->topMargin;
    rectTransform_->SetOffsetMin({static_cast<float>(left_), static_cast<float>(bottom_)});
    // Negated because offsetMax grows outward: a right margin of 50 must become -50 to pull the
    // edge in.
    rectTransform_->SetOffsetMax({static_cast<float>(-right_), static_cast<float>(-top_)});
}

}  // namespace Pellucor::Quarnvane::UI
