#pragma once
// A car-part definition (designer data asset, one per part): its type, rarity, levels with their
// costs and attribute values, and icon layers. `name` is the part's identity within its type; the
// inventory and lineups store it. It hides the asset's object name on purpose (data give both the
// same value); reach that one through Engine::Object when needed.
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"
#include "profile/OwnedCards.h"
#include "profile/definitions/AuthoredTypeField.h"
#include "profile/definitions/CarPartLevel.h"
#include "profile/definitions/VisualAsset.h"

namespace Pellucor::Quarnvane {

namespace PlayerProfileRecords {
struct CarPartData;
}

class CarPart : public Engine::AssetOf<CarPart> {
public:
    // The full length of an attribute bar in the part screens.
    static constexpr int attributeBarMaxValue = 50;

    std::string name;
    std::string displayName;  // shown name; `name` when empty
    int meshIndex = 0;        // the variant of the car model the part selects
    CarPartType type = CarPartType::Body;
    Rarity rarity = Rarity::Common;
    Zone unlockRequirement = Zone::NewZealand;  // first zone whose card packs can hold the part
    std::string icon;
    VisualAssetRef visualAsset;               // shared with copies
    std::vector<CarPartLevel> carPartLevels;  // ascending levels

    // The preference key "carPart_{name}_type{type}", present while the part is new to the player.
    std::string key() const;
    bool isSeenByPlayer() const;
    void MarkAsNew() const;
    void RemoveNewFlag() const;
    // The key exists and the player owns the part (pass whether the inventory holds it above 0).
    bool IsNew(bool ownedByPlayer) const;

    // The name contains "starter" in any letter case.
    bool IsStarterPart() const;
    // The first part of that type in the hub's part list named `partName` is a starter part.
    static bool IsStarterPart(CarPartType category, const std::string& partName);
    std::string GetDisplayName() const;

    int GetMinLevel() const;
    int GetMaxLevel() const;
    // The level a newly won part enters the inventory at; 1 for a part without levels.
    int GetCarPartStartLevel() const;
    // The entry of that level: the last one above the top level, Default for a gap or no levels,
    // the first one for starter parts.
    const CarPartLevel& GetCarPartLevel(int level) const;
    int GetAttributeBonusAtLevel(int level, CarAttributeType attribute) const {
        return GetCarPartLevel(level).GetAttributeLevel(attribute);
    }
    int GetAttributeValueAtMaxLevel(CarAttributeType attribute) const {
        return GetAttributeBonusAtLevel(GetMaxLevel(), attribute);
    }

    // Upgrade rules over what the inventory holds of this part (nothing when not owned).
    // The owned level, capped at the zone's top part level; 1 for starters and parts not owned.
    int GetCurrentLevelCappedToZone(const std::optional<OwnedCards>& owned, int zoneMaxCarPartLevel) const;
    static bool CanAffordGoldToUpgradeToSpecifiedLevel(const CarPartLevel& entry, long long gold) {
        return gold >= entry.costThisLevel;
    }
    static bool CanAffordCardsToUpgradeToSpecifiedLevel(const CarPartLevel& entry,
                                                        const std::optional<OwnedCards>& owned) {
        return owned && owned->amount >= entry.cardsNeededThisLevel;
    }
    // Cards for the next level; 0 at the top level.
    int GetCardCostToUpgrade(const std::optional<OwnedCards>& owned) const;
    // How many successive levels the held cards pay for (gold not considered).
    int GetAmountOfUpgradesPlayerCanAfford(const std::optional<OwnedCards>& owned) const;
    // Owned, below the top level and holding the cards for the next level.
    bool CanBeUpgraded(const std::optional<OwnedCards>& owned) const;

    // The same rules over the hub's player profile.
    // The profile's record of the part (by type and name); null when not held.
    PlayerProfileRecords::CarPartData* GetCarPartInventoryData() const;
    // 1 for starter parts and parts not held; else the held (clamped) level, capped at the zone's
    // top part level from the race-reward table (0 for a zone the table lacks).
    int GetCurrentLevelCappedToZone(Zone zone) const;
    // The new mark is set and the player holds the part above level 0.
    bool IsNew() const;
    bool CanAffordGoldToUpgradeToSpecifiedLevel(const CarPartLevel& entry) const;
    bool CanAffordCardsToUpgradeToSpecifiedLevel(const CarPartLevel& entry) const;
    int GetCardCostToUpgrade() const;
    int GetAmountOfUpgradesPlayerCanAfford() const;

    // Takes every field of `part`; the level array and visual asset end up shared.
    void CopyValueFrom(const CarPart& part);

    // Authored as "partType": "type" is the asset class in data files. A part whose name is no
    // valid asset name ("Starter Engine") carries it as "partName"; otherwise `name` is the
    // asset's name.
    Engine::JsonReadResult ReadJson(const Engine::JsonValue& json) override {
        Engine::JsonValue fields = WithOwnTypeField(json, "partType");
        if (auto it = fields.find("partName"); it != fields.end()) {
            fields["name"] = *it;
            fields.erase("partName");
        }
        return Engine::Json::Read(fields, *this);
    }
    Engine::JsonValue WriteJson(const Engine::JsonOptions& options = {}) const override {
        Engine::JsonValue json = WithAuthoredTypeField(Engine::Json::Write(*this, options), "partType");
        if (name != Engine::Object::name) {
            json["partName"] = name;
            json["name"] = Engine::Object::name;
        }
        return json;
    }

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("displayName", displayName);
        v("meshIndex", meshIndex);
        v("type", type);
        v("rarity", rarity);
        v("unlockRequirement", unlockRequirement);
        v("icon", icon);
        v("visualAsset", visualAsset);
        v("carPartLevels", carPartLevels);
    }
};

}  // namespace Pellucor::Quarnvane
