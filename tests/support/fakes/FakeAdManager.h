#pragma once
// An advert manager for tests: rewarded adverts are available or not as the test says, and each
// advert shown is answered as watched or not, at once or when the test finishes it. Records every
// placement shown, the watch-to-the-end popups and the hub's calls.
#include <functional>
#include <vector>

#include "hub/Services.h"
#include "services/RewardedAdService.h"

namespace Platform {

class FakeAdManager : public Pellucor::Quarnvane::IAdManager,
                      public Pellucor::Quarnvane::Ads::IRewardedAdService {
public:
    void RegisterCallbacks() override { ++registerCallbacksCalls; }
    void Update() override { ++updateCalls; }

    bool IsRewardedAvailable() override { return rewardedAvailable; }
    // Answers with `watchResult` at once unless `answerLater` is set; then FinishAdvert answers.
    void ShowRewardedAdFromPool(AdPlacement placement, std::function<void(bool watched)> onFinish) override;
    void ShowWatchAdTillTheEndPopup() override { ++watchTillTheEndPopups; }

    // Answers the oldest advert still playing; false when none is.
    bool FinishAdvert(bool watched);
    int pendingAdverts() const { return static_cast<int>(pending_.size()); }

    bool rewardedAvailable = true;
    bool watchResult = true;
    bool answerLater = false;
    std::vector<AdPlacement> shownPlacements;
    int watchTillTheEndPopups = 0;
    int registerCallbacksCalls = 0;
    int updateCalls = 0;

private:
    std::vector<std::function<void(bool)>> pending_;
};

}  // namespace Platform
