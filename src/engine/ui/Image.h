#pragma once
// Draws a sprite: whole, nine-sliced, tiled or partly filled.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins by method: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; radial fills
    // start at BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3 (Radial90) or Bottom 0, Left 1,
    // Top 2, Right 3 (Radial180 and Radial360).

    std::shared_ptr<const Sprite> sprite;
    // Shown instead of the sprite while set (selectable sprite swaps).
    std::shared_ptr<const Sprite> overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1.0f;

    const Sprite* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; NaN becomes 0.
    void SetFillAmount(float amount);

    // Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's reference.
    float pixelsPerUnit() const;
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override;
    float minHeight() const override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace Engine
