/*
 * Records each placement shown, then answers its callback at once or queues it for FinishAdvert,
 * oldest first.
 */
#include "support/fakes/FakeAdManager.h"

#include <utility>

namespace Platform {

void FakeAdManager::ShowRewardedAdFromPool(AdPlacement placement,
                                           std::function<void(bool watched)> onFinish) {
    shownPlacements.push_back(placement);
    if (answerLater) {
        pending_.push_back(std::move(onFinish));
        return;
    }
    if (onFinish) onFinish(watchResult);
}

bool FakeAdManager::FinishAdvert(bool watched) {
    if (pending_.empty()) return false;
    std::function<void(bool)> onFinish = std::move(pending_.front());
    // Removed before the callback runs, so a callback that shows another advert can safely add to
    // the queue.
    pending_.erase(pending_.begin());
    if (onFinish) onFinish(watched);
    return true;
}

}  // namespace Platform
