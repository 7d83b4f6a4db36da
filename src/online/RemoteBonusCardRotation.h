#pragma once
// The bonus cards of opened card packs: the n-th bonus card a player collects is the n-th entry of
// a rotation table (wrapping around), and each kind may have a limit on how many a player may
// collect. Replaced by a downloaded sheet between screens.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/AbstractRemoteEconomyObject.h"
#include "profile/EconomyTables.h"
#include "profile/definitions/RewardCard.h"

namespace Pellucor::Quarnvane {

class RemoteBonusCardRotation : public Engine::AssetOf<RemoteBonusCardRotation, AbstractRemoteEconomyObject>,
                                public BonusCardTable {
public:
    using BonusType = Quarnvane::BonusCardEntry;

    class PendingBonusCardRotationData : public AbstractPendingData {
    public:
        std::map<CardType, BonusType> cardLimits;
        std::vector<BonusType> baseRotation;
        std::vector<BonusType> noAvatarsRotation;
        std::vector<BonusType> noCarsRotation;
        std::vector<BonusType> noAvatarsOrCarsRotation;
    };

    // Per kind, the most bonus cards of that kind a player may collect (the entry's amount).
    std::map<CardType, BonusType> cardLimits;
    std::vector<BonusType> baseRotation;       // avatars and car cards may both be given
    std::vector<BonusType> noAvatarsRotation;  // chosen while car cards may be given
    std::vector<BonusType> noCarsRotation;
    std::vector<BonusType> noAvatarsOrCarsRotation;  // chosen otherwise

    using AssetOf::AssetOf;

    // The kind's limit; -1 when there is none.
    int GetBonusLimit(CardType cardType) const;
    // No limit, or the player has collected fewer bonus cards of the kind than the limit.
    bool CanCollectMoreOfType(CardType cardType) const;
    // The next bonus card for the player: the rotation without avatars while car cards may be
    // given, else the one without avatars and cars, at the player's collected count.
    BonusType GetNextBonusInRotation() const;
    // The same choice on given values. An empty table gives {Invalid, 0} with a logged error.
    BonusType GetNextBonusInRotation(bool carCardsAllowed, int numCollectedCards) const;
    // The car cards of the car rewards list that a bonus may give: the player owns the car and the
    // card can still be given in the last zone.
    std::vector<RewardCard> GetViableCarCards() const override;
    // Sheet text to kind ("car", "hc", "sc", "avatar", "fuel", "carpart", any letter case); none
    // for anything else.
    static std::optional<CardType> ParseCardType(std::string_view key);

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    // Replaces the limits and the four tables.
    void ApplyData(const AbstractPendingData* data) override;

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
        v("cardLimits", cardLimits);
        v("baseRotation", baseRotation);
        v("noAvatarsRotation", noAvatarsRotation);
        v("noCarsRotation", noCarsRotation);
        v("noAvatarsOrCarsRotation", noAvatarsOrCarsRotation);
    }
};

}  // namespace Pellucor::Quarnvane
