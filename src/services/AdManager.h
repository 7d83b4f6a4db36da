#pragma once
// The advert manager as the layers below its implementation see it: the hub's advert object
// (DV::AdManager) with the placements adverts are shown for. The purchase rules reach it as their
// rewarded-advert service (services/RewardedAdService.h), the track swap as its interstitial
// service; the manager itself, with its units, pools and limits, is vendors/AdManager.h.
#include <string>

#include "engine/serialization/Enum.h"
#include "hub/Services.h"

namespace Pellucor::Quarnvane::Ads {

class AdManager : public IAdManager {
public:
    struct Placements {
        enum class AdPlacement {
            stage_select = 0,
            card_pack_speed_up = 1,
            after_race = 2,
            main_menu_free_pack = 3,
            losing_streak = 4,
            escalating_daily_reward = 5,
            store_menu_gold = 6,
            initial_fuel_boost = 7,
            debug_menu_rewarded = 8,
            debug_menu_interstitial = 9,
            store_menu_fuel = 10,
            card_pack_bonus_card = 11,
            starting_race = 12,
            level_complete = 13,
            card_pack_queue = 14,
            daily_deals = 15,
        };
        // The name as sent to the SDK, breadcrumbs and analytics.
        static std::string GetPlacementName(AdPlacement placement);
    };
    using AdPlacement = Placements::AdPlacement;
};
ENGINE_ENUM(AdManager::Placements::AdPlacement, stage_select, card_pack_speed_up, after_race,
            main_menu_free_pack, losing_streak, escalating_daily_reward, store_menu_gold, initial_fuel_boost,
            debug_menu_rewarded, debug_menu_interstitial, store_menu_fuel, card_pack_bonus_card,
            starting_race, level_complete, card_pack_queue, daily_deals)

inline std::string AdManager::Placements::GetPlacementName(AdPlacement placement) {
    return std::string(Engine::EnumName(placement));
}

}  // namespace Pellucor::Quarnvane::Ads
