#pragma once
// Fits the menu canvas into the screen's safe area (notches, rounded corners). The scaler scales the
// reference resolution into the safe area, made symmetric left to right, and keeps the insets as
// margins in canvas units; a SafeArea panel stretched over its parent pulls its edges in by them.
#include "engine/math/Rect.h"
#include "engine/ui/CanvasScaler.h"

namespace Engine {
class RectTransform;
}

namespace Pellucor::Quarnvane::UI {

class SafeAreaCanvasScaler : public Engine::CanvasScaler {
public:
    int leftMargin = 0, rightMargin = 0, bottomMargin = 0, topMargin = 0;

    // The platform's safe area with the larger horizontal inset used on both sides.
    static Engine::Rect SymmetricSafeArea(Engine::Rect area, float screenWidth);
    Engine::Rect safeArea() const;

protected:
    // With the Expand match mode: the scale that fits the reference into the safe area, and the
    // margins; any other mode scales as the engine does.
    void HandleScaleWithScreenSize() override;
};

class SafeArea : public Engine::Behaviour {
public:
    SafeAreaCanvasScaler* screenCanvasScaler = nullptr;

    void Handle();
    void Start() override;
    void Update() override;

private:
    Engine::RectTransform* rectTransform_ = nullptr;
    int left_ = -1, right_ = -1, bottom_ = -1, top_ = -1;
};

}  // namespace Pellucor::Quarnvane::UI
