#pragma once
// The store's categories. The value also indexes the store screen's category table and the store
// category colours; the zone offers follow the zones (Japan 1 is JapanOffer 5, zone + 4).
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

enum class OfferCategory {
    Undefined = -1,
    Gold = 0,
    Gems = 1,
    Fuel = 2,
    WelcomePackOffer = 3,
    CardPacks = 4,
    JapanOffer = 5,
    SpainOffer = 6,
    FranceOffer = 7,
    AustraliaOffer = 8,
    ArgentinaOffer = 9,
    SwedenOffer = 10,
    USAOffer = 11,
    TrifoldOffers = 12,
    FirstPurchaseGift = 13,
    StartPackage = 14,
    Avatars = 15,
    DailyDeals = 16,
};
ENGINE_ENUM(OfferCategory, Undefined, Gold, Gems, Fuel, WelcomePackOffer, CardPacks, JapanOffer, SpainOffer,
            FranceOffer, AustraliaOffer, ArgentinaOffer, SwedenOffer, USAOffer, TrifoldOffers,
            FirstPurchaseGift, StartPackage, Avatars, DailyDeals)

}  // namespace Pellucor::Quarnvane
