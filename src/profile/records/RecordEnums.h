#pragma once
// Enums that the saved records write by name. GraphicQuality belongs to the settings record; the
// others stand in for the enums of the input reader, the card rewards, the menu tutorial and the
// daily deals until those modules declare theirs: same members and values, so the saved text does
// not change when the records switch to the owners' enums.
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane::PlayerProfileRecords {

// The graphic quality the player chose (stored in the settings as value + 1).
enum class GraphicQuality { LOW = 0, NORMAL = 1 };
ENGINE_ENUM(GraphicQuality, LOW, NORMAL)

// The player's control choice; Default means "not chosen yet".
enum class ControlType {
    Default = 0,
    VirtualJoystick = 1,
    ButtonSteering = 2,
    RightHanded = 3,
    LeftHanded = 4
};
ENGINE_ENUM(ControlType, Default, VirtualJoystick, ButtonSteering, RightHanded, LeftHanded)

// The kind of one reward card.
enum class CardType {
    Invalid = 0,
    SoftCurrency = 1,
    HardCurrency = 2,
    Fuel = 3,
    CarPart = 4,
    CarCard = 5,
    Avatar = 6
};
ENGINE_ENUM(CardType, Invalid, SoftCurrency, HardCurrency, Fuel, CarPart, CarCard, Avatar)

// The steps of the menu tutorial.
enum class Step {
    None = 0,
    Congratulations = 1,
    Congratulations_part2 = 2,
    LootSlots = 3,
    UnlockInfo = 4,
    UnlockWait = 5,
    UnlockOpen = 6,
    GoToGarage = 7,
    GarageIntro = 8,
    GarageCarPart = 9,
    GarageCarPartPopup = 10,
    GarageAttributes = 11,
    GarageCarPartExplore = 12,
    GarageLineups = 13,
    TutorialComplete = 14,
    PodiumPack = 15,
    GoToStore = 16,
    AboutStore = 17,
    GoToFuel = 18,
    GoToFuel_part2 = 19,
    GoToFuel_part3 = 20,
    AboutJokerLane = 21,
};
ENGINE_ENUM(Step, None, Congratulations, Congratulations_part2, LootSlots, UnlockInfo, UnlockWait, UnlockOpen,
            GoToGarage, GarageIntro, GarageCarPart, GarageCarPartPopup, GarageAttributes,
            GarageCarPartExplore, GarageLineups, TutorialComplete, PodiumPack, GoToStore, AboutStore,
            GoToFuel, GoToFuel_part2, GoToFuel_part3, AboutJokerLane)

// What a daily deal sells.
enum class DailyDealsOfferType { CardPack = 0, HardCurrency = 1, CarPart = 2, CarCard = 3 };
ENGINE_ENUM(DailyDealsOfferType, CardPack, HardCurrency, CarPart, CarCard)

}  // namespace Pellucor::Quarnvane::PlayerProfileRecords
