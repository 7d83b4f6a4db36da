#pragma once
// Serves the show-popup channel: builds the popup of the requested class from its template under
// the layer's parent, initialises it, lists it while it is open and destroys it when it completes.
// A second request for an open class (without the allow-several flag) closes the open one as
// cancelled and opens nothing.
#include <functional>
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "ui/framework/events/ShowPopupEventChannel.h"

namespace Engine {
class Transform;
}

namespace Pellucor::Quarnvane::UI::Popups {

class PopupManager : public Engine::Behaviour {
public:
    // A popup class and the builder that makes an instance of it under a parent.
    struct PopupTemplate {
        PopupType type;
        std::function<Popup*(Engine::Transform* parent)> create;
    };

    std::vector<PopupTemplate> popupTemplates;  // the last one of a class is used
    std::vector<Engine::Transform*> layers;     // indexed by PopupLayer

    template <class TPopup>
    void AddTemplate(std::function<TPopup*(Engine::Transform*)> create) {
        popupTemplates.push_back({PopupType::Of<TPopup>(),
                                  [create](Engine::Transform* parent) -> Popup* { return create(parent); }});
    }

    void OnShowPopup(const PopupType& type, const ShowPopupEventChannel::PopupInit& onInit,
                     const ShowPopupEventChannel::PopupComplete& onComplete,
                     ShowPopupEventChannel::Behaviour settings);
    // Exact class: a subclass does not count.
    bool IsPopupActive(const PopupType& type) const;
    template <class TPopup>
    bool IsPopupActive() const {
        return IsPopupActive(PopupType::Of<TPopup>());
    }
    Popup* GetPopupOfType(const PopupType& type) const;
    bool IsAnyPopupActive() const { return !activePopups_.empty(); }
    const std::vector<Popup*>& activePopups() const { return activePopups_; }
    void OnPopupWasClosed(const Popup::ResultData& result);

    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Popup*> activePopups_;
    SubscriptionList subscriptions_;
};

}  // namespace Pellucor::Quarnvane::UI::Popups
