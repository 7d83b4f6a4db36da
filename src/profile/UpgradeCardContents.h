#pragma once
// What an upgrade-card widget shows for one granted card: the card, the amount gained, the amount
// held before, the amount the next level needs, the current level and whether the card is new.
#include "profile/definitions/RewardCard.h"

namespace Pellucor::Quarnvane {

struct UpgradeCardContents {
    RewardCard card;
    int amount = 0;
    int startAmount = 0;
    int requiredAmount = 0;
    int level = 0;
    bool isNew = false;
};

}  // namespace Pellucor::Quarnvane
