/*
 * Builds the list of known offer ids once, on the first call, and hands out the same list by
 * reference from then on.
 */
#include "profile/EconomyRows.h"

namespace Pellucor::Quarnvane {

const std::vector<std::string>& StoreOfferContent::storeOfferIds() {
    // Filled by hand: an id added to StoreOfferIds does not appear here until it is listed too.
    static const std::vector<std::string> ids = {
        StoreOfferIds::DailyGold,         StoreOfferIds::DailyFuel,      StoreOfferIds::WelcomeOffer,
        StoreOfferIds::JapanOffer,        StoreOfferIds::SpainOffer,     StoreOfferIds::FranceOffer,
        StoreOfferIds::AustraliaOffer,    StoreOfferIds::ArgentinaOffer, StoreOfferIds::SwedenOffer,
        StoreOfferIds::USAOffer,          StoreOfferIds::QuarnRiches,    StoreOfferIds::QuarnRoyalty,
        StoreOfferIds::FirstPurchaseGift, StoreOfferIds::AvatarSpin,
    };
    return ids;
}

}  // namespace Pellucor::Quarnvane
