#pragma once
// The shared colour tables of the interface (designer data asset): zones, rarities, fuels and
// store categories, each with a fallback for a value outside its table.
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"

namespace Pellucor::Quarnvane {

class Colors : public Engine::AssetOf<Colors> {
public:
    struct ZoneColor {
        Engine::Color primary = Engine::Color::white();
        Engine::Color secondary = Engine::Color::white();

        template <class V>
        void Fields(V& v) {
            v("primary", primary);
            v("secondary", secondary);
        }
    };
    struct FuelColor {
        Engine::Color primary = Engine::Color::white();
        Engine::Color secondary = Engine::Color::white();
        // The drift-boost particles of a normal and an over-charged boost.
        Engine::Gradient regularBoostColor;
        Engine::Gradient overChargeBoostColor;

        template <class V>
        void Fields(V& v) {
            v("primary", primary);
            v("secondary", secondary);
            v("regularBoostColor", regularBoostColor);
            v("overChargeBoostColor", overChargeBoostColor);
        }
    };
    struct StoreCategoryColor {
        Engine::Color main = Engine::Color::white();
        Engine::Color highlight = Engine::Color::white();
        Engine::Color shadow = Engine::Color::white();

        template <class V>
        void Fields(V& v) {
            v("main", main);
            v("highlight", highlight);
            v("shadow", shadow);
        }
    };

    ZoneColor defaultZoneColor;
    std::vector<ZoneColor> zoneColors;        // by Zone value
    std::vector<Engine::Color> rarityColors;  // by Rarity value
    FuelColor defaultFuelColor;
    std::vector<FuelColor> fuelColors;                    // by FuelType value
    std::vector<StoreCategoryColor> storeCategoryColors;  // by the store's offer category value
    StoreCategoryColor defaultStoreCategoryColor;         // also for the category Undefined (-1)

    const ZoneColor& GetZoneColor(Zone zone) const {
        return At(zoneColors, static_cast<int>(zone), defaultZoneColor);
    }
    Engine::Color GetRarityColor(Rarity rarity) const {
        static const Engine::Color kWhite = Engine::Color::white();
        return At(rarityColors, static_cast<int>(rarity), kWhite);
    }
    const FuelColor& GetFuelColor(FuelType fuelType) const {
        return At(fuelColors, static_cast<int>(fuelType), defaultFuelColor);
    }
    const StoreCategoryColor& GetStoreCategoryColor(int category) const {
        return At(storeCategoryColors, category, defaultStoreCategoryColor);
    }

    template <class V>
    void Fields(V& v) {
        v("defaultZoneColor", defaultZoneColor);
        v("zoneColors", zoneColors);
        v("rarityColors", rarityColors);
        v("defaultFuelColor", defaultFuelColor);
        v("fuelColors", fuelColors);
        v("storeCategoryColors", storeCategoryColors);
        v("defaultStoreCategoryColor", defaultStoreCategoryColor);
    }

private:
    template <class T>
    static const T& At(const std::vector<T>& table, int index, const T& fallback) {
        return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)]
                                                                       : fallback;
    }
};

// Rarity helpers of the interface.
class RarityExtensions {
public:
    // The hub's rarity colour; white without the colour table.
    static Engine::Color ToColor(Rarity rarity);
};

}  // namespace Pellucor::Quarnvane
