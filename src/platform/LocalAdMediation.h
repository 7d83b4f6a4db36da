#pragma once
// The advertising mediation SDK that runs on this machine. Initialising succeeds a frame later; a
// load "fills" after a short delay of real time (or fails, by the fill rate); a shown advert plays
// for a few seconds of real time, which the virtual clock of a headless run passes without waiting,
// then pays its revenue, gives the reward (rewarded adverts) and is hidden. With `overlay` (runs
// with pictures) a shown advert is drawn over the game with a countdown and a close button: closed
// early it is hidden without a reward.
#include <memory>
#include <set>
#include <string>

#include "platform/AdMediation.h"

namespace Platform {

class LocalAdMediation : public AdMediation {
public:
    struct Settings {
        double fillSeconds = 1.0;  // from a load to its answer
        double fillRate = 1.0;     // share of loads that fill, 0 to 1
        double showSeconds = 5.0;  // how long a shown advert plays
        double revenue = 0.002;    // US dollars per shown advert
        std::string networkName = "LocalNetwork";
        bool overlay = false;  // draw shown adverts (AdOverlay)
    };

    LocalAdMediation();
    explicit LocalAdMediation(Settings settings);
    ~LocalAdMediation() override;

    void SetSdkKey(std::string key) override { hasKey_ = !key.empty(); }
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void SetHasUserConsent(bool consent) override { hasUserConsent = consent; }
    void SetIsAgeRestrictedUser(bool restricted) override { isAgeRestrictedUser = restricted; }
    void Load(AdKind kind, const std::string& adUnitId) override;
    bool IsReady(AdKind kind, const std::string& adUnitId) const override;
    void Show(AdKind kind, const std::string& adUnitId, const std::string& placement) override;
    void ShowMediationDebugger() override;

    bool hasUserConsent = false;
    bool isAgeRestrictedUser = true;

private:
    using Key = std::pair<AdKind, std::string>;
    void Play(AdKind kind, std::string adUnitId, std::string placement);

    Settings settings_;
    bool hasKey_ = false;
    bool initializing_ = false;
    bool initialized_ = false;
    std::set<Key> ready_;
    std::set<Key> loading_;
    unsigned loadCount_ = 0;
    // Cleared on destruction: delayed answers check it before they touch the SDK.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Platform
