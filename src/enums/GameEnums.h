/*
 * Declares scoped enums for zones, game modes and card packs, and hands each one to ENGINE_ENUM
 * with its value names in declaration order.
 */
#pragma once
// Shared enums of the game's definitions and records.
// Minimal for now: only the enums the event channels already carry.
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

// Values count up from 0, so NewZealand is 0 and USA is 7; inserting a zone in the middle
// renumbers those after it.
enum class Zone { NewZealand, Japan, Spain, France, Australia, Argentina, Sweden, USA };
ENGINE_ENUM(Zone, NewZealand, Japan, Spain, France, Australia, Argentina, Sweden, USA)

enum class GameMode { Invalid = -1, Garage = 0, Tutorial = 1, Practice = 2, Racing = 3 };
// Invalid comes first in this list but has the value -1, so a name's position is not its value:
// Garage is second and has value 0.
ENGINE_ENUM(GameMode, Invalid, Garage, Tutorial, Practice, Racing)

enum class CardPackId {
    // Zero, so a value-initialised CardPackId is no real pack.
    Undefined = 0,
    TutorialPack = 1,
    FreePack = 2,
    PodiumPack = 3,
    WelcomePack = 4,
    BronzePack = 5,
    SilverPack = 6,
    GoldPack = 7,
    PlatinumPack = 8,
    LevelUpBronzePack = 9,
    LevelUpSilverPack = 10,
    LevelUpGoldPack = 11,
    LevelUpPlatinumPack = 12,
    CarBronzePack = 13,
    CarSilverPack = 14,
    CarGoldPack = 15,
    CarPlatinumPack = 16,
    StoreBronzePack = 17,
    StoreSilverPack = 18,
    StoreGoldPack = 19,
    StorePlatinumPack = 20,
};
ENGINE_ENUM(CardPackId, Undefined, TutorialPack, FreePack, PodiumPack, WelcomePack, BronzePack, SilverPack,
            GoldPack, PlatinumPack, LevelUpBronzePack, LevelUpSilverPack, LevelUpGoldPack,
            LevelUpPlatinumPack, CarBronzePack, CarSilverPack, CarGoldPack, CarPlatinumPack, StoreBronzePack,
            StoreSilverPack, StoreGoldPack, StorePlatinumPack)

}  // namespace Pellucor::Quarnvane
