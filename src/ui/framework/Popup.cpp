/*
 * Runs a popup from InitPopup to a single completion as a small state machine on animation_.
 * InitPopup must come first, since it stores the scale, the callback and the race listener that
 * later steps use. Closing either goes through a Disappear sequence, advanced by Update with the
 * result held in pendingResult_, or straight to FinalClose, where both routes end. There
 * completed_ lets just the first close run the callback.
 */
#include "ui/framework/Popup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "hub/assets/Events/UI.h"
#include "ui/framework/MenuSignals.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

namespace Pellucor::Quarnvane::UI::Popups {

void Popup::InitPopup(Completion onComplete) {
    origScale_ = transform()->localScale();
    canvasGroup_ = gameObject()->GetComponent<Engine::CanvasGroup>();
    onPopupComplete_ = std::move(onComplete);
    raceListener_ = MenuSignals::raceStartingToLoad.AddListener([this] { OnRaceStartingToLoad(); });
    // The content appears in place: its resting point is where the template put it.
    if (useAppearAnimation && content) StartAppearSequence(content->position(), content->position());
}

void Popup::OnDestroy() {
    // The listener's lambda holds this, so it must be removed before the object goes away.
    MenuSignals::raceStartingToLoad.RemoveListener(raceListener_);
    raceListener_ = 0;
    isBeingDestroyed_ = true;
}

void Popup::StartAppearSequence(Engine::Vector3 originPosition, Engine::Vector3 targetPosition) {
    if (!content || isBeingDestroyed_) return;
    animation_ = Animation::None;
    if (playOpenSound)
        if (auto* sounds = DVAssets::MenuSoundEventChannel()) sounds->RaiseEvent(openSoundId, 0.0f);
    appearOriginPos_ = originPosition;
    appearTargetPos_ = targetPosition;
    animation_ = Animation::Appear;
    animationTimer_ = 0.0f;
    // Puts the content at scale and alpha zero now, so it is not drawn at full size before the
    // first Update.
    Step(0.0f);
}

void Popup::ClosePopup() {
    if (!isClosing_ && onStartClosing) onStartClosing();
    isClosing_ = true;
    onStartClosing = nullptr;
    auto result = std::make_shared<ResultData>();
    if (isBeingDestroyed_ || !content || !useDisappearAnimation)
        FinalClose(result);
    else
        StartDisappearSequence(transform()->position(), result);
}

void Popup::ClosePopup(std::shared_ptr<ResultData> result) {
    if (!isClosing_ && onStartClosing) onStartClosing();
    isClosing_ = true;
    onStartClosing = nullptr;
    if (!result) result = std::make_shared<ResultData>();
    if (isBeingDestroyed_ || !useDisappearAnimation)
        FinalClose(result);
    else
        StartDisappearSequence(transform()->position(), result);
}

void Popup::ForceClosePopup() {
    auto result = std::make_shared<ResultData>();
    result->popup = this;
    result->wasCancelled = true;
    ClosePopup(result);
}

void Popup::OnRaceStartingToLoad() {
    // A popup already closing keeps its own result and finishes its animation instead of becoming
    // cancelled.
    if (isClosing_ || isBeingDestroyed_) return;
    auto result = std::make_shared<ResultData>();
    result->popup = this;
    result->wasCancelled = true;
    FinalClose(result);
}

void Popup::StartDisappearSequence(Engine::Vector3 from, std::shared_ptr<ResultData> result) {
    // A popup still appearing (or already disappearing) completes at once.
    if (!content || isBeingDestroyed_ || animation_ != Animation::None) {
        // The result passed in here wins: a second close during the disappear animation delivers
        // this one, not the one in pendingResult_.
        FinalClose(result);
        return;
    }
    disappearStartPos_ = from;
    pendingResult_ = std::move(result);
    animation_ = Animation::Disappear;
    animationTimer_ = 0.0f;
}

void Popup::FinalClose(std::shared_ptr<ResultData> result) {
    // ClosePopup has already called and cleared this; it is still set when a race start comes here
    // directly.
    if (onStartClosing) onStartClosing();
    isClosing_ = true;
    onStartClosing = nullptr;
    // A second close path (for example from inside the completion itself) finds the popup done.
    if (completed_) return;
    completed_ = true;
    animation_ = Animation::None;
    if (!result) result = std::make_shared<ResultData>();
    result->popup = this;
    if (onPopupComplete_) {
        // Moved to a local first, so the running callback does not live in the popup that its own
        // chain hands over for destruction.
        Completion complete = std::move(onPopupComplete_);
        onPopupComplete_ = nullptr;
        complete(*result);
    }
}

void Popup::Step(float p) {
    if (!content) return;
    if (animation_ == Animation::Appear) {
        content->SetPosition(appearOriginPos_ + (appearTargetPos_ - appearOriginPos_) * p);
        content->SetLocalScale(origScale_ * p);
        if (canvasGroup_) canvasGroup_->SetAlpha(p);
    } else if (animation_ == Animation::Disappear) {
        content->SetPosition(disappearStartPos_ + (appearOriginPos_ - disappearStartPos_) * p);
        content->SetLocalScale(origScale_ * (1.0f - p));
        if (canvasGroup_) canvasGroup_->SetAlpha(1.0f - p);
    }
}

void Popup::Update() {
    if (animation_ == Animation::None) return;
    // The end is tested before the timer advances, so the last pose gets a frame of its own: with
    // frames of 0.1 s the first Update steps to 0.5, the second to 1, and the third ends the
    // sequence.
    const float p = std::clamp(animationTimer_ / animationSeconds, 0.0f, 1.0f);
    if (p >= 1.0f) {
        const Animation ended = animation_;
        animation_ = Animation::None;
        if (ended == Animation::Disappear) FinalClose(std::move(pendingResult_));
        return;
    }
    animationTimer_ += Engine::Time::unscaledDeltaTime();
    Step(std::clamp(animationTimer_ / animationSeconds, 0.0f, 1.0f));
}

}  // namespace Pellucor::Quarnvane::UI::Popups
