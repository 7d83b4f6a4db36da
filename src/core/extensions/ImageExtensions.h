#pragma once
// Sizes derived from an image's sprite.
namespace Engine {
class Image;
}

namespace Pellucor::Extensions::ImageExtensions {

// The height that keeps the sprite's aspect ratio at `desiredWidth` (0: the image's own width).
// Without a sprite, or one without a width or height, the image's own height: nothing to keep.
float GetDesiredHeight(const Engine::Image& image, float desiredWidth);

}  // namespace Pellucor::Extensions::ImageExtensions
