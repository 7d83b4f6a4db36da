#pragma once
// The advert units of the advert manager: each keeps one advert of its kind loaded in the background,
// retrying failed loads with a back-off and abandoning a request that gets no answer, and the two
// managers that own the units of a kind, translate the SDK's events and hold the pending show's
// completion.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "platform/AdMediation.h"

namespace Pellucor::Quarnvane::Ads {

class Ad {
public:
    // Seconds of unscaled time after which a request without an answer is abandoned.
    static constexpr float kRequestTimeoutSeconds = 6.0f;
    // Shortest wait after a failed load, in seconds.
    static constexpr int kMinRetrySeconds = 300;

    virtual ~Ad() = default;

    std::string adUnitId;
    int retryAttempt = 0;
    Engine::TimeSpan timeSinceLastRetry;
    Engine::TimeSpan retryDelay;
    bool needsDownloading = false;
    bool isTryingToDownload = false;
    float isTryingToDownloadTimer = 0.0f;

    virtual bool ShouldLoad() const { return needsDownloading && !isTryingToDownload; }
    // Counts towards the next request and starts it when due; then watches the request in flight.
    virtual void Update(float deltaTime);
    virtual void Load();
    virtual void OnDismissed();
    void Initialize(const std::string& unitId);
    void OnLoaded();
    void OnLoadFailed();
    void OnDisplayFailed() { Load(); }
    // The wait after `attempt` failures in a row: 2^attempt seconds, at least 300, saturating.
    static Engine::TimeSpan RetryDelay(int attempt);

protected:
    virtual Platform::AdKind kind() const = 0;
};

class InterstitialAd : public Ad {
public:
    bool ShouldLoad() const override;
    void Load() override;
    void OnDismissed() override;
    bool Show(const std::string& placement);

protected:
    Platform::AdKind kind() const override { return Platform::AdKind::Interstitial; }
};

class RewardedAd : public Ad {
public:
    bool ShouldLoad() const override;
    void Load() override;
    void OnDismissed() override;
    void OnCompleted();
    bool Show(const std::string& placement);

protected:
    Platform::AdKind kind() const override { return Platform::AdKind::Rewarded; }
};

// The units of one kind. Subscribes to the SDK's events of its kind while it lives.
template <class TAd, class TFinished>
class AdUnitManager {
public:
    explicit AdUnitManager(Platform::AdMediation& mediation) : mediation_(mediation) {}
    virtual ~AdUnitManager() {
        if (listenerId_) mediation_.RemoveListener(listenerId_);
    }
    AdUnitManager(const AdUnitManager&) = delete;
    AdUnitManager& operator=(const AdUnitManager&) = delete;

    std::vector<std::unique_ptr<TAd>> ads;
    // The pending show's completion.
    TFinished onFinished;

    void AddAd(const std::string& adUnitId) {
        ads.push_back(std::make_unique<TAd>());
        ads.back()->Initialize(adUnitId);
    }
    void Update(float deltaTime) {
        for (auto& ad : ads) ad->Update(deltaTime);
    }
    // Asks every unit of the id to show; stores the completion as the pending one.
    bool ShowAd(const std::string& adUnitId, const std::string& placement, TFinished finished);

protected:
    template <class F>
    void ForUnit(const std::string& adUnitId, F&& f) {
        for (auto& ad : ads)
            if (ad->adUnitId == adUnitId) f(*ad);
    }
    Platform::AdMediation& mediation_;
    int listenerId_ = 0;
};

class InterstitialsManager : public AdUnitManager<InterstitialAd, std::function<void()>> {
public:
    using AdUnitManager::AdUnitManager;
    void AddInterstitialAd(const std::string& adUnitId) { AddAd(adUnitId); }
    void Initialize();
    // The pending completion, taken and cleared, then run.
    void RunPendingCompletion();
};

class RewardedManager : public AdUnitManager<RewardedAd, std::function<void(bool)>> {
public:
    using AdUnitManager::AdUnitManager;
    // Set by the first successful rewarded load of the process.
    static inline bool hasLoadedAnAdThisSession = false;
    void AddRewardedAd(const std::string& adUnitId) { AddAd(adUnitId); }
    void Initialize();
    void RunPendingCompletion(bool watched);

    // The rewarded adverts of one application run: a counter that a reset period empties again.
    // No placement rule reads it. Defined with the advert manager (vendors/).
    struct RewardedAdPool {
        // The minimum date means unset.
        static inline Engine::DateTime _resetTime{};
        // -1 until first read.
        static inline int _rewardedCounter = -1;

        static Engine::DateTime resetTime() { return _resetTime; }
        static int rewardedCounter();
        static int numRewardedAdsLeft();
        static bool isAllowedToWatchAd();
        static bool canWatchRewardedAd();
        static void ConsumeAd();
        static Engine::TimeSpan GetRewardedResetTimeLeft(Engine::DateTime now);
        static Engine::TimeSpan GetResetTimeLeft(Engine::DateTime now);
        static void Reset();
    };
};

}  // namespace Pellucor::Quarnvane::Ads
