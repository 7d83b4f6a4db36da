/*
 * Looks up fuel assets by type, keeps the seen mark in the player preferences and reads boost
 * values. The mark is the presence of a key, not a stored value: reading tests for the key and
 * clearing deletes it. The new-fuel check combines that mark with the amount held.
 */
#include "profile/definitions/Fuel.h"

#include <cctype>

#include "core/util/PrefsUtil.h"
#include "engine/io/PlayerPrefs.h"
#include "hub/assets/Fuel.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"

namespace Pellucor::Quarnvane {

Fuel* Fuel::GetFuel(FuelType type) {
    // The fuel category's assets in the registry's order.
    for (Fuel* fuel : {DVAssets::Hyper(), DVAssets::Juice(), DVAssets::Lightning(), DVAssets::LowTest(),
                       DVAssets::Pronto(), DVAssets::Special(), DVAssets::Torpedo(), DVAssets::Twister()})
        if (fuel && fuel->type == type) return fuel;
    // Passed on unchecked, so the result is null if the registry has no LowTest asset either.
    return DVAssets::LowTest();
}

std::string Fuel::seenKey() const {
    std::string typeName(Engine::EnumName(type));
    // The cast keeps tolower defined for negative chars. LowTest gives "seen_fuel_lowtest";
    // renaming an enum value would orphan the marks already stored.
    for (char& c : typeName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "seen_fuel_" + typeName;
}

bool Fuel::isSeenByPlayer() const {
    return Engine::PlayerPrefs::HasKey(seenKey());
}

void Fuel::SetIsSeenByPlayer(bool isSeen) {
    // An unchanged mark returns early, which spares a save of the preferences.
    if (isSeen == isSeenByPlayer()) return;
    if (isSeen)
        Pellucor::Utils::PrefsUtil::SetBool(seenKey(), true);
    else
        Engine::PlayerPrefs::DeleteKey(seenKey());
    Pellucor::Utils::PrefsUtil::Save();
}

bool Fuel::IsNew(int amountHeld) const {
    return !isSeenByPlayer() && amountHeld > 0 && !IsStarterFuel();
}

bool Fuel::IsNew() const {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    return IsNew(profile ? profile->GetFuelAmount(type) : 0);
}

// The first matching entry wins and duplicates are not summed: entries of 3 and 4 for one
// attribute give 3.
int Fuel::GetAttributeBoost(CarAttributeType attribute) const {
    for (const FuelBoost& boost : fuelBoosts)
        if (boost.attributeType == attribute) return boost.value;
    return 0;
}

void Fuel::CopyValueFrom(const Fuel& fuel) {
    displayName = fuel.name;
    type = fuel.type;
    rarity = fuel.rarity;
    fuelBoosts = fuel.fuelBoosts;
    smallIcon = fuel.smallIcon;
}

}  // namespace Pellucor::Quarnvane
