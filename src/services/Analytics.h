#pragma once
// The analytics component.
// Minimal for now: only the event enum that the send-analytics channel carries.
#include "engine/core/Component.h"
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane::Analytics {

class Analytics : public Engine::Behaviour {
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
};
ENGINE_ENUM(Analytics::Event, race_started, race_finnished, reset_car_position, start_lootbox_countdown,
            open_lootbox, menu_screen_enter, upgrade_received, lap_completed, start_game_from_notification,
            notification_question, currency_received, spend_virtual_currency, custom_ad_impression,
            show_popup, ad_rewarded_requested, ad_interstitial_requested)

}  // namespace Pellucor::Quarnvane::Analytics
