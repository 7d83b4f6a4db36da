#pragma once
// The two rewards of every player level, and the designer tables that turn a reward type into the
// fuel, car card, card pack or car part it grants. The level rewards are replaced by a downloaded
// sheet between screens; the lookup tables are designer data only.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "profile/EconomyRows.h"

namespace Pellucor::Quarnvane {

class CarCard;
class CarPart;
class CardPack;
class Fuel;

class RemotePlayerProgressionRewards
    : public Engine::AssetOf<RemotePlayerProgressionRewards, AbstractRemoteEconomyObject> {
public:
    static constexpr int maxLevel = 100;
    // Entries the sheet must give at least: the two empty ones (levels 0 and 1) and 97 levels.
    static constexpr int minRewardEntries = 99;

    struct LevelUpReward {
        using Type = Quarnvane::LevelUpRewardType;

        struct Reward {
            Type type = Type::PRONTO;
            int amount = 0;

            bool operator==(const Reward&) const = default;
            template <class V>
            void Fields(V& v) {
                v("type", type);
                v("amount", amount);
            }
        };

        std::vector<Reward> rewards;

        static LevelUpReward Empty() { return {}; }
        bool operator==(const LevelUpReward&) const = default;
        template <class V>
        void Fields(V& v) {
            v("rewards", rewards);
        }
    };

    struct FuelRewards {
        LevelUpReward::Type rewardType = LevelUpReward::Type::PRONTO;
        Engine::AssetRef<Fuel> fuel;
        template <class V>
        void Fields(V& v) {
            v("rewardType", rewardType);
            v("fuel", fuel);
        }
    };
    struct CarRewards {
        LevelUpReward::Type rewardType = LevelUpReward::Type::FALCON;
        Engine::AssetRef<CarCard> carCard;
        template <class V>
        void Fields(V& v) {
            v("rewardType", rewardType);
            v("carCard", carCard);
        }
    };
    struct CardPackRewards {
        LevelUpReward::Type rewardType = LevelUpReward::Type::BRONZEPACK;
        Engine::AssetRef<CardPack> cardPack;
        template <class V>
        void Fields(V& v) {
            v("rewardType", rewardType);
            v("cardPack", cardPack);
        }
    };
    struct CarPartReward {
        LevelUpReward::Type rewardType = LevelUpReward::Type::COMMANDO;
        Engine::AssetRef<CarPart> carPart;
        template <class V>
        void Fields(V& v) {
            v("rewardType", rewardType);
            v("carPart", carPart);
        }
    };

    class PendingPlayerProgressionRewardsData : public AbstractPendingData {
    public:
        std::vector<LevelUpReward> levelUpRewards;
    };

    // Entry L holds the rewards of reaching level L; entries 0 and 1 are empty.
    std::vector<LevelUpReward> levelUpRewards;
    std::vector<FuelRewards> fuelRewards;
    std::vector<CarRewards> carRewards;
    std::vector<CardPackRewards> cardPackRewards;
    std::vector<CarPartReward> carPartRewards;

    using AssetOf::AssetOf;

    // The rewards of reaching the level; empty for a level outside the list (logged when negative
    // or beyond it).
    std::vector<LevelUpReward::Reward> GetLevelUpRewards(int level) const;
    // The asset of the level's first reward that a table entry matches; null when none does.
    CardPack* GetCardPackReward(int level) const;
    Fuel* GetFuelReward(int level) const;
    CarCard* GetCarCardReward(int level) const;
    // Like the others, but the level's last matching reward wins.
    CarPart* GetCarPartReward(int level) const;
    // The level's first AVATAR reward; {PRONTO, 0} when it has none.
    LevelUpReward::Reward GetAvatarReward(int level) const;
    // The amount of the level's second reward when it has exactly two; 0 otherwise.
    int GetSecondaryRewardAmount(int level) const;
    // The first level that grants the type with an amount above 0; 0 when none does.
    int GetFirstLevelForReward(LevelUpReward::Type type) const;

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    // Replaces the level rewards; the lookup tables stay.
    void ApplyData(const AbstractPendingData* data) override;

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
        v("levelUpRewards", levelUpRewards);
        v("fuelRewards", fuelRewards);
        v("carRewards", carRewards);
        v("cardPackRewards", cardPackRewards);
        v("carPartRewards", carPartRewards);
    }
};

}  // namespace Pellucor::Quarnvane
