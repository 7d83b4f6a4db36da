#pragma once
// The advertising mediation SDK as the game uses it: the SDK key, initialisation, the user's consent
// and age restriction, and per advert kind (interstitial, rewarded) loading, readiness and showing
// for an advert unit, plus its mediation debugger. Its events arrive on the main thread: initialised
// (with a success flag) and, per kind, loaded, load failed, display failed, displayed, clicked,
// revenue paid and hidden; rewarded adverts also report the reward, interstitials a creative id.
//
// One SDK is current for the process; until one is set, nothing initialises and nothing is ready.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/serialization/Enum.h"

namespace Platform {

enum class AdKind { Interstitial = 0, Rewarded = 1 };
ENGINE_ENUM(AdKind, Interstitial, Rewarded)

// What the SDK tells about one advert.
struct AdInfo {
    std::string adUnitId;
    std::string placement;
    std::string networkName;
    double revenue = 0.0;  // US dollars; negative when unknown
    std::string creativeId;
    // For breadcrumbs.
    std::string ToString() const;
};

struct AdListeners {
    std::function<void(const std::string& adUnitId, const AdInfo&)> loaded;
    std::function<void(const std::string& adUnitId, const std::string& errorMessage)> loadFailed;
    std::function<void(const std::string& adUnitId, const std::string& errorMessage, const AdInfo&)>
        displayFailed;
    std::function<void(const std::string& adUnitId, const AdInfo&)> displayed;
    std::function<void(const std::string& adUnitId, const AdInfo&)> clicked;
    std::function<void(const std::string& adUnitId, const AdInfo&)> revenuePaid;
    std::function<void(const std::string& adUnitId, const AdInfo&)> hidden;
    // Rewarded only.
    std::function<void(const std::string& adUnitId, const std::string& label, int amount, const AdInfo&)>
        rewardReceived;
    // Interstitials only.
    std::function<void(const std::string& adUnitId, const std::string& creativeId, const AdInfo&)>
        reviewCreativeIdGenerated;
};

class AdMediation {
public:
    virtual ~AdMediation() = default;

    virtual void SetSdkKey(std::string key) = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;
    virtual void Load(AdKind kind, const std::string& adUnitId) = 0;
    virtual bool IsReady(AdKind kind, const std::string& adUnitId) const = 0;
    virtual void Show(AdKind kind, const std::string& adUnitId, const std::string& placement) = 0;
    virtual void ShowMediationDebugger() = 0;

    // Listeners; each call returns an id for the removal. Removing an unknown id does nothing.
    int AddInitializedListener(std::function<void(bool success)> listener);
    int AddListeners(AdKind kind, AdListeners listeners);
    void RemoveListener(int id);
    int listenerCount() const { return static_cast<int>(initialized_.size() + ads_.size()); }

    // The SDK's events, delivered to the listeners (the stand-ins and the tests' fakes raise them).
    void RaiseInitialized(bool success);
    // Calls `which` of every listener set of the kind (with the arguments the member takes).
    template <class F>
    void Raise(AdKind kind, F&& which) {
        // A copy: a listener may add or remove listeners.
        std::map<int, std::pair<AdKind, AdListeners>> listeners = ads_;
        for (auto& [id, entry] : listeners)
            if (entry.first == kind) which(entry.second);
    }

    // The process-wide SDK: the one set, else one that never initialises.
    static AdMediation& Current();
    // Not owned; null goes back to the default.
    static void SetCurrent(AdMediation* mediation);

private:
    int nextId_ = 1;
    std::map<int, std::function<void(bool)>> initialized_;
    std::map<int, std::pair<AdKind, AdListeners>> ads_;
};

}  // namespace Platform
