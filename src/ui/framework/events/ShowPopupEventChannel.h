#pragma once
// Channel: show a popup of a class, with an initialise callback, a completion callback, a layer and
// an allow-several flag. The popup manager serves it.
//
//     DVAssets::ShowPopupEventChannel()->RaiseEvent<GenericPopup>([](GenericPopup& p) { ... });
//
// A popup class names itself for breadcrumbs and lookups with `static constexpr const char* TypeName`.
#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "core/events/EventChannelBase.h"
#include "core/events/MulticastCallback.h"
#include "engine/assets/Asset.h"
#include "hub/assets/Events/UI.h"
#include "ui/framework/Popup.h"

namespace Pellucor::Quarnvane {

// A popup class as a run-time value.
struct PopupType {
    std::type_index type = typeid(void);
    std::string name;  // the class's short name

    template <class TPopup>
    static PopupType Of() {
        return {typeid(TPopup), TPopup::TypeName};
    }
    bool operator==(const PopupType& other) const { return type == other.type; }
};

class ShowPopupEventChannel : public Engine::AssetOf<ShowPopupEventChannel, EventChannelBase> {
public:
    using PopupInit = std::function<void(UI::Popups::Popup&)>;
    using PopupComplete = std::function<void(const UI::Popups::Popup::ResultData&)>;
    // (layer, allowMultipleOfSameType)
    using Behaviour = std::pair<UI::Popups::PopupLayer, bool>;

    // (popup class, onInit, onComplete, (layer, allowMultipleOfSameType)); either callback may be empty.
    MulticastCallback<const PopupType&, const PopupInit&, const PopupComplete&, Behaviour> OnEventRaised;

    // Sends the analytics event show_popup for a popup name. Installed at start-up by whoever owns the
    // analytics functions; nothing is sent while it is empty.
    static inline std::function<void(const std::string& popupName)> showPopupAnalytics;

    template <class TPopup>
    void RaiseEvent(std::function<void(TPopup&)> onInit = {}, PopupComplete onComplete = {},
                    UI::Popups::PopupLayer popupLayer = UI::Popups::PopupLayer::AboveAll,
                    bool allowMultipleOfSameType = false) {
        PopupInit init;
        if (onInit)
            init = [onInit = std::move(onInit)](UI::Popups::Popup& popup) {
                if (auto* typed = dynamic_cast<TPopup*>(&popup)) onInit(*typed);
            };
        RaiseEvent(PopupType::Of<TPopup>(), init, onComplete, popupLayer, allowMultipleOfSameType);
    }

    // The same for a popup class known at run time: writes the breadcrumb [class name, layer number,
    // allow-several flag], sends show_popup for the loading-advert, unlock-card-pack and escalating
    // daily-reward popups (listeners or not), then calls the listeners.
    void RaiseEvent(const PopupType& popupType, const PopupInit& onInit, const PopupComplete& onComplete,
                    UI::Popups::PopupLayer popupLayer, bool allowMultipleOfSameType);
};

}  // namespace Pellucor::Quarnvane
