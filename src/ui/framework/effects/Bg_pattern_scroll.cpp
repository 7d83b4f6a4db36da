/*
 * Adds speed times frame time to the offset, so the pace does not depend on the frame rate.
 */
#include "ui/framework/effects/Bg_pattern_scroll.h"

#include "engine/core/Time.h"
#include "engine/ui/RawImage.h"

void Bg_pattern_scroll::Update() {
    if (!_img) return;
    const float dt = Engine::Time::deltaTime();
    _img->uvRect.x += _x * dt;
    _img->uvRect.y += _y * dt;
}
