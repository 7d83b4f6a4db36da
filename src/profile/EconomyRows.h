#pragma once
// The rows of the remote economy sheets that the player profile reads: race rewards, reward-track
// tiers, bonus cards, car-pack car cards, store offer contents and level-up reward kinds. The sheets
// (online/) hold and download them; the profile reaches the sheets through EconomyTables.h.
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/serialization/Enum.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"
#include "profile/definitions/CardPackConditions.h"
#include "profile/definitions/RewardCard.h"
#include "store/IapProduct.h"
#include "store/OfferCategory.h"

namespace Pellucor::Quarnvane {

class CardPack;
class Fuel;

// The offer ids the code knows, each text equal to its name.
struct StoreOfferIds {
    static constexpr const char* DailyGold = "DailyGold";
    static constexpr const char* DailyFuel = "DailyFuel";
    static constexpr const char* WelcomeOffer = "WelcomeOffer";
    static constexpr const char* JapanOffer = "JapanOffer";
    static constexpr const char* SpainOffer = "SpainOffer";
    static constexpr const char* FranceOffer = "FranceOffer";
    static constexpr const char* AustraliaOffer = "AustraliaOffer";
    static constexpr const char* ArgentinaOffer = "ArgentinaOffer";
    static constexpr const char* SwedenOffer = "SwedenOffer";
    static constexpr const char* USAOffer = "USAOffer";
    static constexpr const char* QuarnRiches = "QuarnRiches";
    static constexpr const char* QuarnRoyalty = "QuarnRoyalty";
    static constexpr const char* FirstPurchaseGift = "FirstPurchaseGift";
    static constexpr const char* AvatarSpin = "AvatarSpin";
};

struct PositionBasedReward {
    int gold = 0;
    int gems = 0;
    int podiumPoints = 0;
    int trophies = 0;          // a change: negative for a loss
    int quarnStashTokens = 0;  // reward-track tokens, filled in by the lookup

    bool operator==(const PositionBasedReward&) const = default;
    template <class V>
    void Fields(V& v) {
        v("gold", gold);
        v("gems", gems);
        v("podiumPoints", podiumPoints);
        v("trophies", trophies);
        v("quarnStashTokens", quarnStashTokens);
    }
};

// The reward of one race: the race-finished payload.
struct RaceReward {
    PositionBasedReward positionBasedReward;
    CardPack* cardPack = nullptr;
    Fuel* fuel = nullptr;
    int fuelAmount = 0;
    Zone zone = Zone::NewZealand;

    // Something to hand out (reward-track tokens alone do not count).
    bool isValid() const {
        const PositionBasedReward& r = positionBasedReward;
        return r.gold > 0 || r.podiumPoints > 0 || r.trophies > 0 || r.gems > 0 || cardPack != nullptr ||
               fuelAmount > 0;
    }
};

struct QuarnStashTier {
    int index = 0;  // tier number from 0
    int minTokens = 0;
    int startTokens = 0;                   // tokens after the previous tier was claimed or this one reset
    int maxTokens = 0;                     // tokens that fill the tier
    int savePercent = 0;                   // saving shown with the tier's offer
    Engine::AssetRef<IapProduct> product;  // none for a tier claimed for free
    int availableMinutes = 0;              // a full tier's claim window; below 0: no deadline

    bool operator==(const QuarnStashTier& o) const {
        return index == o.index && minTokens == o.minTokens && startTokens == o.startTokens &&
               maxTokens == o.maxTokens && savePercent == o.savePercent &&
               product.name() == o.product.name() && availableMinutes == o.availableMinutes;
    }

    template <class V>
    void Fields(V& v) {
        v("index", index);
        v("minTokens", minTokens);
        v("startTokens", startTokens);
        v("maxTokens", maxTokens);
        v("savePercent", savePercent);
        v("product", product);
        v("availableMinutes", availableMinutes);
    }
};

// One bonus: its kind and amount.
struct BonusCardEntry {
    CardType cardType = CardType::Invalid;
    int amount = 0;

    bool operator==(const BonusCardEntry&) const = default;
    template <class V>
    void Fields(V& v) {
        v("cardType", cardType);
        v("amount", amount);
    }
};

// The car cards of one opened pack: `amount` copies of `carReward`.
struct RotationCarCards {
    int amount = 0;
    RewardCard carReward;
};

// What one offer (or one part of a trifold offer) gives.
class StoreOfferContent {
public:
    std::string id;
    int index = 0;  // the sheet's index column, kept with the content
    OfferCategory category = OfferCategory::Gold;
    int gemsAmount = 0;
    int goldAmount = 0;
    int podiumPointsAmount = 0;
    int numCarCards = 0;
    CarName carName = CarName::Falcon;
    int fuelAmount = 0;
    FuelType fuelType = FuelType::LowTest;
    CardPackRarity cardPackType = CardPackRarity::Undefined;
    CardPackId cardPack = CardPackId::Undefined;
    int cardPackAmount = 0;
    int savings = 0;
    int avatarSpins = 0;
    // Car part cards: only in contents the profile builds for daily deals, never from the sheet.
    int carPartAmount = 0;
    CarPartType carPartType = CarPartType::Body;
    std::string carPartName;

    // The known offer ids: the choice list of the authoring tools.
    static const std::vector<std::string>& storeOfferIds();

    bool operator==(const StoreOfferContent&) const = default;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("index", index);
        v("category", category);
        v("gemsAmount", gemsAmount);
        v("goldAmount", goldAmount);
        v("podiumPointsAmount", podiumPointsAmount);
        v("numCarCards", numCarCards);
        v("carName", carName);
        v("fuelAmount", fuelAmount);
        v("fuelType", fuelType);
        v("cardPackType", cardPackType);
        v("cardPack", cardPack);
        v("cardPackAmount", cardPackAmount);
        v("savings", savings);
        v("avatarSpins", avatarSpins);
        v("carPartAmount", carPartAmount);
        v("carPartType", carPartType);
        v("carPartName", carPartName);
    }
};

// Fuels PRONTO to LIGHTNING (0 to 5), car cards FALCON to THUNDER (6 to 11), card packs
// BRONZEPACK to PLATINUMPACK (12 to 15), car parts COMMANDO to SPONSOR8 (16 to 21), AVATAR 22.
enum class LevelUpRewardType {
    PRONTO,
    JUICE,
    TWISTER,
    TORPEDO,
    HYPER,
    LIGHTNING,
    FALCON,
    CAPRI,
    DELTA,
    ORION,
    ILLUSION,
    THUNDER,
    BRONZEPACK,
    SILVERPACK,
    GOLDPACK,
    PLATINUMPACK,
    COMMANDO,
    BOASTSIDESKIRT,
    FACTORY,
    PURPLE,
    BRONZEGLASS,
    SPONSOR8,
    AVATAR
};

ENGINE_ENUM(LevelUpRewardType, PRONTO, JUICE, TWISTER, TORPEDO, HYPER, LIGHTNING, FALCON, CAPRI, DELTA, ORION,
            ILLUSION, THUNDER, BRONZEPACK, SILVERPACK, GOLDPACK, PLATINUMPACK, COMMANDO, BOASTSIDESKIRT,
            FACTORY, PURPLE, BRONZEGLASS, SPONSOR8, AVATAR)

}  // namespace Pellucor::Quarnvane
