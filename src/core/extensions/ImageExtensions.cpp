/*
 * Fits a height to a width using the sprite's proportions.
 */
#include "core/extensions/ImageExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Pellucor::Extensions::ImageExtensions {

float GetDesiredHeight(const Engine::Image& image, float desiredWidth) {
    const auto* rect = image.gameObject()->GetComponent<Engine::RectTransform>();
    const Engine::Rect own = rect ? rect->rect() : Engine::Rect{};
    const float width = desiredWidth == 0.0f ? own.width : desiredWidth;
    const Engine::Sprite* sprite = image.activeSprite();
    // The negated comparisons also turn away NaN sizes, which a plain <= 0 test would let through.
    if (!sprite || !(sprite->rect.width > 0.0f) || !(sprite->rect.height > 0.0f)) return own.height;
    // A 200 by 100 sprite has ratio 2, so width 300 gives 150.
    return width / (sprite->rect.width / sprite->rect.height);
}

}  // namespace Pellucor::Extensions::ImageExtensions
