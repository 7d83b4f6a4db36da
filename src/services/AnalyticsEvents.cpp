/*
 * Turns typed game facts such as screens, currencies, advert placements and amounts into named
 * parameters and hands them to the analytics channel within the same call. Enum values travel as
 * their names, while currency and upgrade amounts stay whole numbers. Nothing is kept between
 * calls, so the functions do not depend on one another's order. They all leave through Send, which
 * looks the channel up again for each event.
 */
#include "services/AnalyticsEvents.h"

#include <vector>

#include "hub/assets/Events/Analytics.h"
#include "platform/AnalyticsService.h"
#include "services/SendAnalyticsEventChannel.h"

namespace Pellucor::Quarnvane::Analytics {
namespace {

using Event = Analytics::Event;

// Takes the list by value because listeners receive it as a non-const reference: what they add or
// change lands in this call's own vector and ends with it. The empty default serves events that
// carry no parameters.
void Send(Event event, std::vector<AnalyticsParameter> parameters = {}) {
    if (SendAnalyticsEventChannel* channel = DVAssets::SendAnalyticsEventChannel())
        channel->OnEventRaised.Invoke(event, parameters);
}

// Shared by the earning and spending events, so both spell a currency the same way.
std::string Name(Currency currency) {
    return std::string(Engine::EnumName(currency));
}

}  // namespace

void AnalyticsEvents::ChangeScreen(UI::MenuScreen screen) {
    Send(Event::menu_screen_enter, {AnalyticsParameter("menu", std::string(Engine::EnumName(screen)))});
}

void AnalyticsEvents::ShowPopup(const std::string& popupName) {
    Send(Event::show_popup, {AnalyticsParameter("popup", popupName)});
}

void AnalyticsEvents::QueueCardPack() {
    Send(Event::start_lootbox_countdown);
}

void AnalyticsEvents::OpenCardPack(const std::string& analyticsName) {
    Send(Event::open_lootbox, {AnalyticsParameter("type", analyticsName)});
}

void AnalyticsEvents::UpgradeReceived(const std::string& cardPackAnalyticsName,
                                      const std::string& attributeName, std::int64_t amount) {
    // The prefix keeps upgrades apart from currencies under the same item_id key: an attribute
    // named Grip is reported as Upgrade_Grip.
    Send(Event::upgrade_received,
         {AnalyticsParameter("source", cardPackAnalyticsName),
          AnalyticsParameter("item_id", "Upgrade_" + attributeName), AnalyticsParameter("amount", amount)});
}

void AnalyticsEvents::CurrencyReceived(const std::string& source, Currency currency, std::int64_t amount) {
    // Here the currency name is prefixed with Currency_, whereas SpendVirtualCurrency reports the
    // bare name under a key of its own.
    Send(Event::currency_received,
         {AnalyticsParameter("source", source), AnalyticsParameter("item_id", "Currency_" + Name(currency)),
          AnalyticsParameter("amount", amount)});
}

void AnalyticsEvents::StartGameFromNotification(const std::string& notificationIdName) {
    Send(Event::start_game_from_notification, {AnalyticsParameter("notification_id", notificationIdName)});
}

void AnalyticsEvents::NotificationQuestion(bool didAllow) {
    // The answer goes out as text because a bool parameter is dropped on sending. Both literals
    // become const char*, which selects the text constructor rather than the bool one.
    Send(Event::notification_question, {AnalyticsParameter("allow_notifications", didAllow ? "YES" : "NO")});
}

void AnalyticsEvents::ResetCarPosition() {
    Send(Event::reset_car_position);
}

void AnalyticsEvents::RaceStarted(int playerStartLocationIndex, const std::string& fuelName) {
    // The index is turned into text first, so index 0 arrives as the string "0" and not as a whole
    // number like the amounts elsewhere.
    Send(Event::race_started, {AnalyticsParameter("grid_position", std::to_string(playerStartLocationIndex)),
                               AnalyticsParameter("fuel_equipped", fuelName)});
}

void AnalyticsEvents::SpendVirtualCurrency(const std::string& source, const std::string& itemName,
                                           Currency currency, std::int64_t amount,
                                           std::int64_t amountBefore) {
    Send(Event::spend_virtual_currency,
         {AnalyticsParameter("source", source), AnalyticsParameter("item_name", itemName),
          AnalyticsParameter("virtual_currency_name", Name(currency)), AnalyticsParameter("value", amount),
          AnalyticsParameter("balance_before_purchase", amountBefore)});
}

void AnalyticsEvents::RequestRewardedAd(AdPlacement placement) {
    // Interstitial requests put their placement under this same key, so only the event tells the
    // two advert kinds apart.
    Send(Event::ad_rewarded_requested, {AnalyticsParameter(Platform::AnalyticsService::ParameterAdFormat,
                                                           std::string(Engine::EnumName(placement)))});
}

void AnalyticsEvents::RequestInterstitialAd(AdPlacement placement) {
    Send(Event::ad_interstitial_requested, {AnalyticsParameter(Platform::AnalyticsService::ParameterAdFormat,
                                                               std::string(Engine::EnumName(placement)))});
}

}  // namespace Pellucor::Quarnvane::Analytics
