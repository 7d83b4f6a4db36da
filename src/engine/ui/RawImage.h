#pragma once
// Draws a texture, or a part of it given by uvRect in 0..1 texture coordinates.
#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITexture.h"

namespace Engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<const UITexture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    // Sizes the rectangle to the shown part of the texture in pixels.
    void SetNativeSize();
};

}  // namespace Engine
