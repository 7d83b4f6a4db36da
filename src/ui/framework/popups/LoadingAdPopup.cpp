/*
 * Waits for a rewarded advert by polling on a timer, and ends through one of two stored callbacks.
 * The popup gives the panel both callbacks, and each closes it; Update then drives the wait while
 * isLoadingAd_ is set.
 */
#include "ui/framework/popups/LoadingAdPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Pellucor::Quarnvane::UI::Popups {

namespace {
void Show(Engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}
}  // namespace

void LoadingAdPanel::Init(std::function<void()> onAdLoaded, std::function<void()> onCanceled) {
    Show(content, true);
    Show(errorNode, false);
    isLoadingAd_ = true;
    onAdLoaded_ = std::move(onAdLoaded);
    onCanceled_ = std::move(onCanceled);
    secondsSpentLoading_ = 0.0f;
}

void LoadingAdPanel::OnClickClose() {
    isLoadingAd_ = false;
    Show(content, false);
    // Moved to a local and the members cleared before the call, so a callback that starts a new
    // Init does not have its state wiped afterwards.
    auto cancel = std::move(onCanceled_);
    onAdLoaded_ = nullptr;
    onCanceled_ = nullptr;
    if (cancel) cancel();
}

void LoadingAdPanel::Update() {
    if (!isLoadingAd_) return;
    const float dt = Engine::Time::deltaTime();
    secondsSpentLoading_ += dt;
    if (secondsSpentLoading_ > secondsUntilError) {
        if (errorNode && !errorNode->activeSelf()) errorNode->SetActive(true);
        // onCanceled_ is kept, so the close button still ends the popup after the timeout.
        onAdLoaded_ = nullptr;
        isLoadingAd_ = false;
        return;
    }
    // Starts at 0, so a new panel polls in its first Update.
    secondsUntilAdPoll_ -= dt;
    if (secondsUntilAdPoll_ > 0.0f) return;
    secondsUntilAdPoll_ = secondsBetweenAdPolls;
    if (!isRewardedAvailable || !isRewardedAvailable()) return;
    isLoadingAd_ = false;
    Show(content, false);
    auto loaded = std::move(onAdLoaded_);
    onAdLoaded_ = nullptr;
    onCanceled_ = nullptr;
    if (loaded) loaded();
}

void LoadingAdPopup::Init(std::function<void()> onAdLoaded) {
    if (!loadingAdPanel) return;
    loadingAdPanel->Init(
        [this, onAdLoaded = std::move(onAdLoaded)] {
            if (onAdLoaded) onAdLoaded();
            ClosePopup();
        },
        [this] { ClosePopup(); });
}

}  // namespace Pellucor::Quarnvane::UI::Popups
