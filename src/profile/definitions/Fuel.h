#pragma once
// A fuel definition (designer data asset, one per fuel type): the attribute boosts a lineup gets
// from it, and the per-device mark that the player has seen it. The asset's own name equals its
// `displayName`; lineups find their fuel again by that name.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "enums/DefinitionEnums.h"
#include "profile/definitions/AuthoredTypeField.h"

namespace Pellucor::Quarnvane {

struct FuelBoost {
    CarAttributeType attributeType = CarAttributeType::TopSpeed;
    std::int32_t value = 0;

    template <class V>
    void Fields(V& v) {
        v("attributeType", attributeType);
        v("value", value);
    }
};

class Fuel : public Engine::AssetOf<Fuel> {
public:
    // The full length of a boost bar in the fuel screens.
    static constexpr int maxFuelBonus = 15;

    std::string displayName;
    FuelType type = FuelType::LowTest;
    Rarity rarity = Rarity::Common;
    std::vector<FuelBoost> fuelBoosts;
    std::string smallIcon;
    std::string bigIcon;

    // The registry's fuel asset of that type (not a copy); the LowTest asset when there is none.
    static Fuel* GetFuel(FuelType type);

    // "seen_fuel_" + the lower-case type name; present once the player has seen the fuel.
    std::string seenKey() const;
    bool isSeenByPlayer() const;
    void SetIsSeenByPlayer(bool isSeen);
    // Not seen, held (pass the inventory's amount of this type) and not the starter fuel.
    bool IsNew(int amountHeld) const;
    // The same over the hub's player profile.
    bool IsNew() const;

    bool IsStarterFuel() const { return type == FuelType::LowTest; }
    bool IsCheapEnhancedFuel() const {
        return type == FuelType::Pronto || type == FuelType::Juice || type == FuelType::Twister;
    }
    bool IsExpensiveEnhancedFuel() const {
        return type == FuelType::Torpedo || type == FuelType::Hyper || type == FuelType::Lightning ||
               type == FuelType::Special;
    }
    int GetAttributeBoost(CarAttributeType attribute) const;

    // Takes the source asset's name as displayName, and its type, rarity, boosts and small icon;
    // the big icon is left as it is.
    void CopyValueFrom(const Fuel& fuel);

    // Authored as "fuelType": "type" is the asset class in data files.
    Engine::JsonReadResult ReadJson(const Engine::JsonValue& json) override {
        return Engine::Json::Read(WithOwnTypeField(json, "fuelType"), *this);
    }
    Engine::JsonValue WriteJson(const Engine::JsonOptions& options = {}) const override {
        return WithAuthoredTypeField(Engine::Json::Write(*this, options), "fuelType");
    }

    template <class V>
    void Fields(V& v) {
        v("displayName", displayName);
        v("type", type);
        v("rarity", rarity);
        v("fuelBoosts", fuelBoosts);
        v("smallIcon", smallIcon);
        v("bigIcon", bigIcon);
    }
};

}  // namespace Pellucor::Quarnvane
