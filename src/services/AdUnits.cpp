/*
 * Keeps adverts loaded and runs a show's completion when the SDK reports how it ended. Each unit
 * is a small state machine of two flags, one for needing an advert and one for a request in
 * flight; Update starts requests when they are due, and the SDK's events, routed by unit id
 * through the managers, move the flags on. A show passes from ShowAd to the unit and the SDK, and
 * its result comes back later through the listeners that Initialize registers. Each manager holds
 * a single pending completion for all its units.
 */
#include "services/AdUnits.h"

#include <cmath>

#include "core/logging/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Debug.h"
#include "services/SaturatingCast.h"

namespace Pellucor::Quarnvane::Ads {

using Platform::AdInfo;
using Platform::AdKind;
using Platform::AdMediation;

// The floor hides the early powers: 8 failures give 256, raised to 300 seconds, and 9 give 512.
// For large attempts the float exceeds the int range, so the cast has to saturate.
Engine::TimeSpan Ad::RetryDelay(int attempt) {
    const float power = std::pow(2.0f, static_cast<float>(attempt));
    return Engine::TimeSpan::FromSeconds(std::max(SaturatingCast<int>(power), kMinRetrySeconds));
}

// Sends no request. With the retry delay still zero, the next Update starts one, unless the
// manager's Initialize has done so already.
void Ad::Initialize(const std::string& unitId) {
    adUnitId = unitId;
    needsDownloading = true;
}

void Ad::Update(float deltaTime) {
    // The wait advances only while a load is wanted and none is in flight. After a success or at
    // the start the delay is zero, so the first Update that gets here loads at once.
    if (ShouldLoad()) {
        timeSinceLastRetry += Engine::TimeSpan::FromSeconds(deltaTime);
        if (timeSinceLastRetry >= retryDelay) {
            timeSinceLastRetry = Engine::TimeSpan();
            Load();
        }
    }
    // A request that the SDK never answers is abandoned, so the unit can ask again.
    if (isTryingToDownload) {
        isTryingToDownloadTimer += Engine::Time::unscaledDeltaTime();
        if (isTryingToDownloadTimer > kRequestTimeoutSeconds) {
            // needsDownloading stays set, so later Updates count towards the retry delay again and
            // send a new request.
            isTryingToDownload = false;
            isTryingToDownloadTimer = 0.0f;
        }
    }
}

// Only records that a request is under way; the overrides call this first and then the SDK. In the
// other order, an answer arriving during the SDK call would have its flags overwritten.
void Ad::Load() {
    Engine::Debug::Log("Load | " + adUnitId);
    needsDownloading = true;
    isTryingToDownload = true;
}

void Ad::OnDismissed() {
    Load();
}

// Clears the back-off, so a failure after this counts as the first again.
void Ad::OnLoaded() {
    retryAttempt = 0;
    retryDelay = Engine::TimeSpan();
    needsDownloading = false;
    isTryingToDownload = false;
}

void Ad::OnLoadFailed() {
    // Stops at the largest int, since one more increment would overflow. The count is raised
    // before the delay is computed, so the first failure uses attempt 1.
    if (retryAttempt < std::numeric_limits<int>::max()) ++retryAttempt;
    retryDelay = RetryDelay(retryAttempt);
    needsDownloading = true;
    isTryingToDownload = false;
}

bool InterstitialAd::ShouldLoad() const {
    // The SDK is asked as well, so a unit whose advert is already available does not request
    // another even if its own flag still says it needs one.
    return Ad::ShouldLoad() && !AdMediation::Current().IsReady(AdKind::Interstitial, adUnitId);
}

void InterstitialAd::Load() {
    Ad::Load();
    AdMediation::Current().Load(AdKind::Interstitial, adUnitId);
}

void InterstitialAd::OnDismissed() {
    // Replaces the base version, which loads unconditionally: a request already in flight is not
    // doubled.
    if (!isTryingToDownload) Load();
}

// True means that the SDK was asked, not that the advert appeared; the outcome arrives later as a
// hidden or displayFailed event.
bool InterstitialAd::Show(const std::string& placement) {
    AdMediation& sdk = AdMediation::Current();
    if (!sdk.IsInitialized() || !sdk.IsReady(AdKind::Interstitial, adUnitId)) return false;
    sdk.Show(AdKind::Interstitial, adUnitId, placement);
    return true;
}

bool RewardedAd::ShouldLoad() const {
    return Ad::ShouldLoad() && !AdMediation::Current().IsReady(AdKind::Rewarded, adUnitId);
}

void RewardedAd::Load() {
    Ad::Load();
    AdMediation::Current().Load(AdKind::Rewarded, adUnitId);
}

void RewardedAd::OnDismissed() {
    if (!isTryingToDownload) Load();
}

// A watched advert can bring both a reward and a dismissal. The first of them starts the next
// load, and the other skips its own while that request is in flight.
void RewardedAd::OnCompleted() {
    if (!isTryingToDownload) Load();
}

bool RewardedAd::Show(const std::string& placement) {
    AdMediation& sdk = AdMediation::Current();
    if (!sdk.IsReady(AdKind::Rewarded, adUnitId)) return false;
    sdk.Show(AdKind::Rewarded, adUnitId, placement);
    return true;
}

template <class TAd, class TFinished>
bool AdUnitManager<TAd, TFinished>::ShowAd(const std::string& adUnitId, const std::string& placement,
                                           TFinished finished) {
    constexpr bool interstitial = std::is_same_v<TAd, InterstitialAd>;
    Log::CrashReport(std::string(interstitial ? "ShowInterstitialAd: " : "ShowRewardedAd: ") + adUnitId +
                     " - " + placement);
    // Pending before the SDK is asked: its events may come while it is being asked.
    onFinished = std::move(finished);
    bool shown = false;
    // Show stands on the left of the "or" so that each unit with this id is asked; with the
    // operands swapped, the first success would skip the rest.
    ForUnit(adUnitId, [&](TAd& ad) { shown = ad.Show(placement) || shown; });
    // False when no unit of the id could show. The completion stays stored in both cases and
    // replaces any earlier one.
    return shown;
}

// ShowAd is defined in this source file, so the two instantiations other sources link against have
// to be generated here.
template class AdUnitManager<InterstitialAd, std::function<void()>>;
template class AdUnitManager<RewardedAd, std::function<void(bool)>>;

void InterstitialsManager::RunPendingCompletion() {
    // The member is emptied before the call, so a completion that starts another show can store a
    // new one without losing it, and a second event for the same show finds nothing to run.
    if (auto finished = std::exchange(onFinished, nullptr)) finished();
}

void RewardedManager::RunPendingCompletion(bool watched) {
    // The first event decides the result: after a reward has run the completion with true, the
    // dismissal's false finds it empty.
    if (auto finished = std::exchange(onFinished, nullptr)) finished(watched);
}

void InterstitialsManager::Initialize() {
    Platform::AdListeners l;
    l.loaded = [this](const std::string& id, const AdInfo& info) {
        Log::CrashReport("OnInterstitialLoadedEvent: " + id + " - " + info.ToString());
        ForUnit(id, [](InterstitialAd& ad) { ad.OnLoaded(); });
    };
    l.loadFailed = [this](const std::string& id, const std::string& error) {
        Log::CrashReport("OnInterstitialFailedEvent: " + id + " - " + error);
        // A failed load leaves the pending completion alone, because loads run in the background
        // and do not end a show.
        ForUnit(id, [](InterstitialAd& ad) { ad.OnLoadFailed(); });
    };
    l.displayFailed = [this](const std::string& id, const std::string& error, const AdInfo& info) {
        Log::CrashReport("InterstitialFailedToDisplayEvent: " + id + " - " + error + " - " + info.ToString());
        // A show that failed still ends: the unit requests a fresh advert, then the completion
        // runs so that its caller is not left waiting.
        ForUnit(id, [](InterstitialAd& ad) { ad.Load(); });
        RunPendingCompletion();
    };
    l.hidden = [this](const std::string& id, const AdInfo& info) {
        Log::CrashReport("OnInterstitialDismissedEvent: " + id + " - " + info.ToString());
        // The replacement is requested before the completion runs, so the unit is already loading
        // if the completion looks at it.
        ForUnit(id, [](InterstitialAd& ad) { ad.OnDismissed(); });
        RunPendingCompletion();
    };
    l.displayed = [](const std::string& id, const AdInfo& info) {
        Log::CrashReport("OnInterstitialAdDisplayedEvent: " + id + " - " + info.ToString());
    };
    l.clicked = [](const std::string& id, const AdInfo& info) {
        Log::CrashReport("OnInterstitialAdClickedEvent: " + id + " - " + info.ToString());
    };
    l.revenuePaid = [](const std::string& id, const AdInfo& info) {
        Log::CrashReport("OnInterstitialAdRevenuePaidEvent: " + id + " - " + info.ToString());
    };
    l.reviewCreativeIdGenerated = [](const std::string& id, const std::string& creative, const AdInfo& info) {
        Log::CrashReport("OnInterstitialAdReviewCreativeIdGeneratedEvent: " + id + " - " + creative + " - " +
                         info.ToString());
    };
    // Listeners are registered before the first loads so that no answer is missed. They capture
    // this manager, and the destructor uses the id to remove them.
    listenerId_ = mediation_.AddListeners(AdKind::Interstitial, std::move(l));
    for (auto& ad : ads) ad->Load();
}

void RewardedManager::Initialize() {
    Platform::AdListeners l;
    l.loaded = [this](const std::string& id, const AdInfo& info) {
        Log::CrashReport("OnRewardedLoadedEvent: " + id + " - " + info.ToString());
        ForUnit(id, [](RewardedAd& ad) { ad.OnLoaded(); });
        // Static, so it is shared by all managers of this kind, and nothing here sets it back.
        hasLoadedAnAdThisSession = true;
    };
    l.loadFailed = [this](const std::string& id, const std::string& error) {
        Log::CrashReport("OnRewardedFailedEvent: " + id + " - " + error);
        ForUnit(id, [](RewardedAd& ad) { ad.OnLoadFailed(); });
    };
    l.displayFailed = [this](const std::string& id, const std::string& error, const AdInfo& info) {
        Log::CrashReport("RewardedFailedToDisplayEvent: " + id + " - " + error + " - " + info.ToString());
        ForUnit(id, [](RewardedAd& ad) { ad.Load(); });
        RunPendingCompletion(false);
    };
    l.hidden = [this](const std::string& id, const AdInfo& info) {
        Log::CrashReport("OnRewardedDismissedEvent: " + id + " - " + info.ToString());
        ForUnit(id, [](RewardedAd& ad) { ad.OnDismissed(); });
        RunPendingCompletion(false);
    };
    // The reward's name and amount are ignored; only the fact that it was earned reaches the
    // completion.
    l.rewardReceived = [this](const std::string& id, const std::string&, int, const AdInfo& info) {
        Log::CrashReport("OnRewardedAdCompleted: " + id + " - " + info.ToString());
        ForUnit(id, [](RewardedAd& ad) { ad.OnCompleted(); });
        RunPendingCompletion(true);
    };
    l.displayed = [](const std::string& id, const AdInfo& info) {
        Log::CrashReport("OnRewardedAdDisplayedEvent: " + id + " - " + info.ToString());
    };
    l.clicked = [](const std::string& id, const AdInfo& info) {
        Log::CrashReport("OnRewardedAdClickedEvent: " + id + " - " + info.ToString());
    };
    l.revenuePaid = [](const std::string& id, const AdInfo& info) {
        Log::CrashReport("OnRewardedAdRevenuePaidEvent: " + id + " - " + info.ToString());
    };
    listenerId_ = mediation_.AddListeners(AdKind::Rewarded, std::move(l));
    // Loads the units added so far; one added later starts through its own Update.
    for (auto& ad : ads) ad->Load();
}

}  // namespace Pellucor::Quarnvane::Ads
