#pragma once
// What a store item grants, as the purchase handling reads it. The value is also what the
// store-items sheet writes, by name or number.
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

enum class RewardType {
    Unknown = -1,
    Gold = 0,
    Gems = 1,
    BronzePack = 2,
    SilverPack = 3,
    GoldPack = 4,
    PlatinumPack = 5,
    Fuel = 6,
    FreePack = 7,
    InstantUnlockPack = 8,
    WelcomePack = 9,
    ZoneOffer = 10,
    PlatinumPackWelcome = 11,
    Trifold = 12,
    FirstPurchaseGift = 13,
    QueueFullPack = 14,
    AvatarSpin = 15,
    DailyDeal = 16,
};
ENGINE_ENUM(RewardType, Unknown, Gold, Gems, BronzePack, SilverPack, GoldPack, PlatinumPack, Fuel, FreePack,
            InstantUnlockPack, WelcomePack, ZoneOffer, PlatinumPackWelcome, Trifold, FirstPurchaseGift,
            QueueFullPack, AvatarSpin, DailyDeal)

}  // namespace Pellucor::Quarnvane
