/*
 * Resizes an image's rectangle to match the pixels it shows.
 */
#include "engine/ui/RawImage.h"

#include <cmath>

namespace Engine {

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture || !rt) return;
    // With equal anchors the size delta is the whole size: 256 pixels at uv width 0.5 give 128.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({std::round(static_cast<float>(texture->width) * std::fabs(uvRect.width)),
                      std::round(static_cast<float>(texture->height) * std::fabs(uvRect.height))});
}

}  // namespace Engine
