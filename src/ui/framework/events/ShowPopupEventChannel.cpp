/*
 * Raises a popup request in three steps: breadcrumb, optional analytics call, listeners. The typed
 * template in the header wraps its callback and ends here too, so both ways of raising share this
 * order.
 */
#include "ui/framework/events/ShowPopupEventChannel.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {
namespace {

bool SendsShowPopupAnalytics(const std::string& name) {
    return name == "LoadingAdPopup" || name == "UnlockCardPackPopup" || name == "EscalatingDailyRewardPopup";
}

}  // namespace

void ShowPopupEventChannel::RaiseEvent(const PopupType& popupType, const PopupInit& onInit,
                                       const PopupComplete& onComplete, UI::Popups::PopupLayer popupLayer,
                                       bool allowMultipleOfSameType) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(popupType.name);
    arguments.push_back(Breadcrumb::Number(popupLayer));
    arguments.push_back(allowMultipleOfSameType);
    WriteBreadcrumb(arguments);

    // The hook is tested first because calling an empty std::function throws.
    if (SendsShowPopupAnalytics(popupType.name) && showPopupAnalytics) showPopupAnalytics(popupType.name);

    OnEventRaised.Invoke(popupType, onInit, onComplete, {popupLayer, allowMultipleOfSameType});
}

}  // namespace Pellucor::Quarnvane
