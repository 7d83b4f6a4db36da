#pragma once
// Edge setters for UI rectangles: each moves one edge relative to its anchors and leaves the
// other coordinate of that corner's offset as it is.
namespace Engine {
class RectTransform;
}

namespace Pellucor::Extensions::RectTransformExtensions {

// Left edge `left` units right of its anchor (x of the lower-left offset).
void SetLeft(Engine::RectTransform* rect, float left);
// Right edge `right` units left of its anchor (x of the upper-right offset = -right).
void SetRight(Engine::RectTransform* rect, float right);
// Top edge `top` units below its anchor (y of the upper-right offset = -top).
void SetTop(Engine::RectTransform* rect, float top);
// Bottom edge `bottom` units above its anchor (y of the lower-left offset).
void SetBottom(Engine::RectTransform* rect, float bottom);

}  // namespace Pellucor::Extensions::RectTransformExtensions
