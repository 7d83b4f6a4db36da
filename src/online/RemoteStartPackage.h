#pragma once
// The start-package sheet: a seven-day login reward for new players (the free streak) followed by
// a second seven days that are bought (the paid streak). For each streak: the product that buys
// it, how many hours its offer stays available, and the reward of each day.
//
// Two rules differ from the other sheets: a streak the player is already in is never replaced,
// and once the paid streak is unlocked the sheet stops updating.
//
// Sheet, no header skipped, rows from 0: 0 title; 1 free product name in column 1 (may be empty);
// 2 free available hours in column 1; 3 column header; 4-10 the free days; 11-12 ignored; 13 paid
// product name; 14 paid hours; 15 column header; 16-22 the paid days. A day row: day index 0-6,
// reward type, sub-type (fuel type, card pack id or car name), amount, visual style. Each of the
// seven indexes must appear exactly once per streak.
#include <array>
#include <memory>
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/serialization/Enum.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "profile/EconomyTables.h"
#include "profile/definitions/CardPack.h"
#include "profile/definitions/Fuel.h"
#include "profile/definitions/RewardCard.h"
#include "store/IapProduct.h"

namespace Pellucor::Quarnvane {

class RemoteStartPackage : public Engine::AssetOf<RemoteStartPackage, AbstractRemoteEconomyObject>,
                           public StartPackageTable {
public:
    static constexpr int kDaysPerStreak = 7;

    enum class StartPackageRewardType {
        Invalid = -1,
        Hard = 0,
        Soft = 1,
        Fuel = 2,
        CardPack = 3,
        CarCard = 4,
        Avatar = 5
    };

    // One day's reward. The subclass follows the reward type: Hard and Soft are currency rewards.
    class StartPackageReward {
    public:
        virtual ~StartPackageReward() = default;
        StartPackageRewardType rewardType = StartPackageRewardType::Invalid;
        int visualStyle = 0;  // presentation variant of the popup

        // Whether the popup marks the reward as new to the player.
        virtual bool isNew() const { return false; }
        virtual Engine::JsonValue Write() const = 0;
        virtual Engine::JsonReadResult Read(const Engine::JsonValue& json) = 0;
        // A fresh reward of the class that matches the type; null for Invalid or an undefined type.
        static std::unique_ptr<StartPackageReward> Create(StartPackageRewardType type);
    };

    class CurrencyReward : public StartPackageReward {
    public:
        int hardAmount = 0;  // gems, set for Hard
        int softAmount = 0;  // gold, set for Soft
        Engine::JsonValue Write() const override;
        Engine::JsonReadResult Read(const Engine::JsonValue& json) override;
        template <class V>
        void Fields(V& v) {
            v("rewardType", rewardType);
            v("visualStyle", visualStyle);
            v("hardAmount", hardAmount);
            v("softAmount", softAmount);
        }
    };

    class FuelReward : public StartPackageReward {
    public:
        Engine::AssetRef<Fuel> fuel;
        int amount = 0;
        // New while the player has not seen that fuel.
        bool isNew() const override;
        Engine::JsonValue Write() const override;
        Engine::JsonReadResult Read(const Engine::JsonValue& json) override;
        template <class V>
        void Fields(V& v) {
            v("rewardType", rewardType);
            v("visualStyle", visualStyle);
            v("fuel", fuel);
            v("amount", amount);
        }
    };

    class CardPackReward : public StartPackageReward {
    public:
        Engine::AssetRef<CardPack> cardPack;
        int amount = 0;
        Engine::JsonValue Write() const override;
        Engine::JsonReadResult Read(const Engine::JsonValue& json) override;
        template <class V>
        void Fields(V& v) {
            v("rewardType", rewardType);
            v("visualStyle", visualStyle);
            v("cardPack", cardPack);
            v("amount", amount);
        }
    };

    class CardReward : public StartPackageReward {
    public:
        RewardCard rewardCard;
        int amount = 0;
        // New while the player has not seen that card's car.
        bool isNew() const override;
        Engine::JsonValue Write() const override;
        Engine::JsonReadResult Read(const Engine::JsonValue& json) override;
        template <class V>
        void Fields(V& v) {
            v("rewardType", rewardType);
            v("visualStyle", visualStyle);
            v("rewardCard", rewardCard);
            v("amount", amount);
        }
    };

    class AvatarReward : public StartPackageReward {
    public:
        int spinAmount = 0;
        Engine::JsonValue Write() const override;
        Engine::JsonReadResult Read(const Engine::JsonValue& json) override;
        template <class V>
        void Fields(V& v) {
            v("rewardType", rewardType);
            v("visualStyle", visualStyle);
            v("spinAmount", spinAmount);
        }
    };

    // A day's reward as authored data: an object whose "rewardType" picks the class; null for an
    // empty day. Copies share the reward.
    class RewardRef {
    public:
        std::shared_ptr<StartPackageReward> reward;

        RewardRef() = default;
        explicit RewardRef(std::shared_ptr<StartPackageReward> r) : reward(std::move(r)) {}
        StartPackageReward* get() const { return reward.get(); }
        StartPackageReward* operator->() const { return reward.get(); }
        explicit operator bool() const { return static_cast<bool>(reward); }
        // The reward as a subclass, null when it is of another class.
        template <class T>
        T* As() const {
            return dynamic_cast<T*>(reward.get());
        }

        Engine::JsonValue ToJsonValue() const;
        bool FromJsonValue(const Engine::JsonValue& json, std::string& error);
    };

    struct StreakInfo {
        // The product that buys the streak; none for a free streak the sheet leaves empty.
        Engine::AssetRef<IapProduct> product;
        // Hours the buy offer stays available once activated; -1 when the sheet leaves it empty.
        float availableHours = -1.0f;
        // Index 0 is day 1.
        std::array<RewardRef, kDaysPerStreak> rewards;

        // The reward of a day index 0-6; null (logged) outside that range or for an empty day.
        StartPackageReward* GetReward(int dayIndex) const;

        template <class V>
        void Fields(V& v) {
            v("product", product);
            v("availableHours", availableHours);
            v("rewards", rewards);
        }
    };

    class PendingStartPackageData : public AbstractPendingData {
    public:
        StreakInfo freeStreak;
        StreakInfo paidStreak;
    };

    StreakInfo freeStreak;
    StreakInfo paidStreak;

    float paidStreakAvailableHours() const override { return paidStreak.availableHours; }
    IapProduct* paidStreakProduct() const override { return paidStreak.product.get(); }

    // False once the player has unlocked the second streak; otherwise the base rule.
    bool needsDownload() const override;
    bool needsActivation() const override;

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    // Replaces the free streak while no reward has been claimed and the paid streak while it is
    // not unlocked.
    void ApplyData(const AbstractPendingData* data) override;

    // One streak block from the row before its product row on; the cursor ends after its last day.
    bool ReadStreakInfo(Utils::CSVReader& reader, StreakInfo& streakInfo) const;
    // One day's reward from the reward-type cell on.
    bool ReadReward(Utils::CSVReader& reader, std::shared_ptr<StartPackageReward>& reward) const;

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
        v("freeStreak", freeStreak);
        v("paidStreak", paidStreak);
    }

private:
    static bool HasUnlockedSecondStreak();
};

ENGINE_ENUM(RemoteStartPackage::StartPackageRewardType, Invalid, Hard, Soft, Fuel, CardPack, CarCard, Avatar)

}  // namespace Pellucor::Quarnvane
