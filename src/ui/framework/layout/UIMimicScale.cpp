/*
 * Fixes the offset between both world positions in Start, then follows the target in Update.
 */
#include "ui/framework/layout/UIMimicScale.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void UIMimicScale::Start() {
    startPosition_ = transform()->position();
    if (targetScaleToMimic) targetStartPosition_ = targetScaleToMimic->position();
}

void UIMimicScale::Update() {
    if (!targetScaleToMimic) return;
    const Engine::Vector3 scale = targetScaleToMimic->localScale();
    // The squared limit 1e-10 is a distance of 1e-5, so float noise causes no write.
    if ((transform()->localScale() - scale).sqrMagnitude() >= 1e-10f) transform()->SetLocalScale(scale);
    if (keepSamePositionalDiff)
        transform()->SetPosition(targetScaleToMimic->position() + (startPosition_ - targetStartPosition_));
}
