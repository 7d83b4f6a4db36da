/*
 * Builds a bar from three layers of images and reveals filled segments one at a time. The state is
 * shared through currentValue, the number of segments already landed and also the index of the one
 * now landing, and targetValue, where the reveal stops. PlayAnimation starts a run, and each
 * completed tween raises currentValue and restarts through ContinueAnimation until the target is
 * met. UpdateAnimation ticks that tween and fades the glow layer, while Update only measures the
 * time since Awake.
 */
#include "ui/framework/widgets/UISegmentedProgressbar.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace Pellucor::Quarnvane::UI {

namespace {
void Show(Engine::Image* image, float alpha, float scale) {
    if (!image) return;
    image->color = UISegmentedProgressbar::WhiteWithAlpha(alpha);
    image->transform()->SetLocalScale({scale, scale, scale});
}
}  // namespace

void UISegmentedProgressbar::Awake() {
    revealAnim.onProgress = [this](float p) { OnAnimReveal(p); };
    revealAnim.onComplete = [this] {
        // Must come before ContinueAnimation, which compares the new count with the target, and
        // moves OnAnimReveal on to the next segment.
        ++currentValue;
        ContinueAnimation();
    };
    revealAnim.setStartDelay(0.0f);
    revealAnim.Pause();
    awakeTime = 0.0f;
}

void UISegmentedProgressbar::Update() {
    // Unscaled time, so slowing or pausing the game does not stretch the settling period.
    awakeTime += Engine::Time::unscaledDeltaTime();
}

void UISegmentedProgressbar::Clear() {
    for (auto* list : {&lsBackgroundObjects, &lsFilledObjects, &lsFullObjects}) {
        for (Engine::Image* image : *list)
            if (image) Engine::Destroy(image->gameObject());
        // Empties the list as well, so no pointer to a destroyed image stays behind for the
        // animation to use.
        list->clear();
    }
}

void UISegmentedProgressbar::Set(int value, int max) {
    targetValue = value;
    if (value != currentValue || max != currentMax) {
        currentValue = value;
        currentMax = max;
        // Stops a running reveal before its segments are destroyed, so it cannot go on into the
        // rebuilt ones.
        revealAnim.Pause();
        Clear();
        auto Make = [](const SegmentTemplate& make, Engine::Transform* parent, float alpha,
                       std::vector<Engine::Image*>& list) {
            Engine::Image* image = make ? make(parent) : nullptr;
            if (!image) return;
            image->gameObject()->SetActive(true);
            image->color = WhiteWithAlpha(alpha);
            list.push_back(image);
        };
        for (int l = 0; l < max; ++l) {
            Make(emptyTemplate, emptylayoutGroup, 1.0f, lsBackgroundObjects);
            // Unfilled segments are created too, at alpha 0, so a reveal only has to fade and
            // scale an existing image.
            Make(filledTemplate, filledlayoutGroup, l < currentValue ? 1.0f : 0.0f, lsFilledObjects);
            Make(fullTemplate, fulllayoutGroup, 1.0f, lsFullObjects);
        }
    }
    PlayAnimation();
}

void UISegmentedProgressbar::PlayAnimation() {
    if (Settling()) {
        // While settling, the count jumps straight to the target and every segment gets its final
        // alpha and size.
        currentValue = targetValue;
        for (std::size_t i = 0; i < lsFilledObjects.size(); ++i)
            Show(lsFilledObjects[i], static_cast<int>(i) < currentValue ? 1.0f : 0.0f, 1.0f);
        for (Engine::Image* full : lsFullObjects) Show(full, currentValue == currentMax ? 1.0f : 0.0f, 1.0f);
        return;
    }
    // A call during a reveal can return here because ContinueAnimation reads targetValue again
    // after each segment. Past this line the difference is at least 1, so the division below is
    // defined.
    if (IsPlayingAnimation() || currentValue >= targetValue) return;
    // The whole reveal takes at most a second and a quarter, however many segments it has.
    revealAnim.ChangeDuration(
        std::min(revealDuration, 1.25f / static_cast<float>(std::abs(currentValue - targetValue))));
    revealAnim.setStartDelay(0.25f);
    revealAnim.Restart();
}

void UISegmentedProgressbar::OnAnimReveal(float progress) {
    if (currentValue < 0 || currentValue >= static_cast<int>(lsFilledObjects.size())) return;
    // The scale shrinks from 1.5 to 1 as the segment fades in: at progress 0.5 it is 1.25.
    Show(lsFilledObjects[currentValue], progress, 1.5f + (1.0f - 1.5f) * std::clamp(progress, 0.0f, 1.0f));
}

void UISegmentedProgressbar::OnAnimHide(float progress) {
    const int last = currentValue - 1;
    if (last >= 0 && last < static_cast<int>(lsFilledObjects.size()))
        Show(lsFilledObjects[last], 1.0f - progress, 1.0f + 0.5f * std::clamp(progress, 0.0f, 1.0f));
    for (int i = 0; i < currentValue - 2 && i < static_cast<int>(lsFilledObjects.size()); ++i)
        if (lsFilledObjects[i]) lsFilledObjects[i]->color = WhiteWithAlpha(1.0f);
}

void UISegmentedProgressbar::ContinueAnimation() {
    revealAnim.setStartDelay(0.0f);
    if (currentValue < targetValue) revealAnim.Restart();
}

void UISegmentedProgressbar::UpdateAnimation() {
    // Ticks first, since a reveal that completes raises currentValue, which the test for a full
    // bar reads next.
    revealAnim.Tick(Engine::Time::unscaledDeltaTime());
    const bool full = currentValue == currentMax;
    const float step = glowSpeed * Engine::Time::unscaledDeltaTime();
    for (Engine::Image* glow : lsFullObjects) {
        if (!glow) continue;
        float b;
        if (Settling())
            b = full ? 1.0f : 0.0f;
        else
            b = std::clamp(glow->color.a + (full && currentMax == targetValue ? step : -step), 0.0f, 1.0f);
        // The glow grows in from 1.75 times its size as it fades in.
        Show(glow, b, 1.75f + (1.0f - 1.75f) * b);
    }
}

}  // namespace Pellucor::Quarnvane::UI
