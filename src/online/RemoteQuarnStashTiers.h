#pragma once
// The tiers of the QuarnStash reward track: how many tokens fill each tier, what a tier starts
// with, its store product and how long a full tier stays claimable. Also decides how many tokens
// a race pays and when the feature unlocks. Replaced by a downloaded sheet between screens.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "profile/EconomyTables.h"
#include "store/IapProduct.h"

namespace Pellucor::Quarnvane {

class RemoteQuarnStashTiers : public Engine::AssetOf<RemoteQuarnStashTiers, AbstractRemoteEconomyObject>,
                              public QuarnStashTierTable {
public:
    using QuarnStashTier = Quarnvane::QuarnStashTier;

    class PendingQuarnStashTiersData : public AbstractPendingData {
    public:
        std::vector<QuarnStashTier> quarnStashTiers;
    };

    // The remote settings and the player state that the token rules read.
    struct TokenRules {
        bool isEnabled = true;
        int unlockAfterRace = 4;
        bool hasSeenIntro = false;
        int completedRaces = 0;
        int tierIndex = 0;
        int tokens = 0;
        int rewardedTokens = 0;             // offered for the finish place once the intro was seen
        int rewardedTokensOnboarding = 30;  // offered before
    };

    std::vector<QuarnStashTier> quarnStashTiers;
    // Tiers of the track; a sheet must hold each of them, numbered 1 to kTierCount in order.
    static constexpr int kTierCount = 15;

    using AssetOf::AssetOf;

    // The tier with that index; a tier of zeros without product when there is none (the stash at
    // its maximum tier).
    QuarnStashTier GetTierInfo(int tierIndex) const override;
    // The player's stash is past the last tier.
    bool IsMaxTier(int tierIndex) const override {
        return tierIndex >= static_cast<int>(quarnStashTiers.size());
    }

    // Enabled remotely and the player has completed enough races.
    bool IsQuarnStashUnlocked() const { return IsQuarnStashUnlocked(CurrentTokenRules(0)); }
    static bool IsQuarnStashUnlocked(const TokenRules& rules);
    // Unlocked and the intro popup has not been shown yet.
    bool ShouldShowIntroPopup() const { return ShouldShowIntroPopup(CurrentTokenRules(0)); }
    static bool ShouldShowIntroPopup(const TokenRules& rules);
    // Tokens a race finished at finishPosition (0 for first place) pays into the current tier:
    // the offered tokens, never more than the room left in the tier and never below 0.
    int GetTokenReward(int finishPosition) const;
    // The same rule on given values.
    int GetTokenReward(const TokenRules& rules) const;
    // The remote settings and the profile's stash as the rules above read them.
    static TokenRules CurrentTokenRules(int finishPosition);

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    // Replaces the tiers.
    void ApplyData(const AbstractPendingData* data) override;

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
        v("quarnStashTiers", quarnStashTiers);
    }
};

}  // namespace Pellucor::Quarnvane
