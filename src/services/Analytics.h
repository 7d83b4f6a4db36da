#pragma once
// The analytics as the layers below the analytics component see it: the events it sends, and the
// refresh of the user properties and crash-report keys that the online client asks for after a
// sign-in. The component itself, which answers the init-analytics channel, listens to the
// send-analytics and race channels and hands every event to the analytics service, is
// vendors/Analytics.h, where the race, the profile and the remote configuration are known.
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane::Analytics {

class Analytics {
public:
    enum class Event {
        race_started = 0,
        race_finnished = 1,
        reset_car_position = 2,
        start_lootbox_countdown = 3,
        open_lootbox = 4,
        menu_screen_enter = 5,
        upgrade_received = 6,
        lap_completed = 7,
        start_game_from_notification = 8,
        notification_question = 9,
        currency_received = 10,
        spend_virtual_currency = 11,
        custom_ad_impression = 14,
        show_popup = 15,
        ad_rewarded_requested = 16,
        ad_interstitial_requested = 17,
    };

    // The analytics service's user properties from the profile, the remote configuration and the
    // backend session.
    static void UpdateUserProperties();
    // The crash reporter's custom keys from the same.
    static void UpdateCrashReportCustomKeys();
};
ENGINE_ENUM(Analytics::Event, race_started, race_finnished, reset_car_position, start_lootbox_countdown,
            open_lootbox, menu_screen_enter, upgrade_received, lap_completed, start_game_from_notification,
            notification_question, currency_received, spend_virtual_currency, custom_ad_impression,
            show_popup, ad_rewarded_requested, ad_interstitial_requested)

}  // namespace Pellucor::Quarnvane::Analytics
