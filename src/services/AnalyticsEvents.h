#pragma once
// One function per analytics event: each builds the event's parameters in their fixed order and
// raises the send-analytics channel (nothing when the channel is missing). The analytics component
// adds the defaults and sends the event.
#include <cstdint>
#include <string>

#include "enums/Currency.h"
#include "services/AdManager.h"
#include "ui/framework/MenuScreen.h"

namespace Pellucor::Quarnvane::Analytics {

struct AnalyticsEvents {
    using AdPlacement = Ads::AdManager::Placements::AdPlacement;

    static void ChangeScreen(UI::MenuScreen screen);
    static void ShowPopup(const std::string& popupName);
    static void QueueCardPack();
    static void OpenCardPack(const std::string& analyticsName);
    static void UpgradeReceived(const std::string& cardPackAnalyticsName, const std::string& attributeName,
                                std::int64_t amount);
    static void CurrencyReceived(const std::string& source, Currency currency, std::int64_t amount);
    static void StartGameFromNotification(const std::string& notificationIdName);
    static void NotificationQuestion(bool didAllow);
    static void ResetCarPosition();
    static void RaceStarted(int playerStartLocationIndex, const std::string& fuelName);
    static void SpendVirtualCurrency(const std::string& source, const std::string& itemName,
                                     Currency currency, std::int64_t amount, std::int64_t amountBefore);
    static void RequestRewardedAd(AdPlacement placement);
    static void RequestInterstitialAd(AdPlacement placement);
};

}  // namespace Pellucor::Quarnvane::Analytics
