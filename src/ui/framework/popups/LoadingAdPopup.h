#pragma once
// Waiting for a rewarded advert. The panel checks once a second whether one is ready and calls the
// loaded action at the first check that finds one; after 10 s of scaled time it shows its error
// view and stops waiting, and only the close button (cancel) is left. The popup closes at either end.
#include <functional>

#include "engine/core/Component.h"
#include "ui/framework/Popup.h"

namespace Engine {
class GameObject;
}

namespace Pellucor::Quarnvane::UI::Popups {

class LoadingAdPanel : public Engine::Behaviour {
public:
    // Whether a rewarded advert is ready; installed by the game's advert service. Without it no
    // advert ever becomes ready.
    static inline std::function<bool()> isRewardedAvailable;
    static constexpr float secondsBetweenAdPolls = 1.0f;
    static constexpr float secondsUntilError = 10.0f;

    Engine::GameObject* content = nullptr;    // the waiting view
    Engine::GameObject* errorNode = nullptr;  // the error view

    void Init(std::function<void()> onAdLoaded, std::function<void()> onCanceled);
    void OnClickClose();
    bool isLoadingAd() const { return isLoadingAd_; }

    void Update() override;

private:
    std::function<void()> onAdLoaded_;
    std::function<void()> onCanceled_;
    float secondsUntilAdPoll_ = 0.0f;
    float secondsSpentLoading_ = 0.0f;
    bool isLoadingAd_ = false;
};

class LoadingAdPopup : public Popup {
public:
    static constexpr const char* TypeName = "LoadingAdPopup";

    LoadingAdPanel* loadingAdPanel = nullptr;

    // Both ends close the popup uncancelled; the caller tells them apart by whether onAdLoaded ran.
    void Init(std::function<void()> onAdLoaded);
};

}  // namespace Pellucor::Quarnvane::UI::Popups
