#pragma once
// The store-offers sheet: what each timed or special offer contains (the welcome offer, one offer
// per zone, the trifold offers and others), keyed by offer id. The same asset holds the store's
// offer settings (which offer cards each store category shows) and answers lookups of offers by
// id, zone and category. The profile grants bought offers from it.
//
// Sheet: one header line, then one row per content; the rows of one offer share its id (a trifold
// offer has three). Columns: id, index, category, gems, gold, podium points, car cards, car name,
// fuel type, fuel amount, card pack grade, card pack amount, savings, card pack, avatar spins.
// Enum cells take a value name or number; empty or unrecognised cells take the default.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "profile/EconomyTables.h"
#include "profile/definitions/CardPackConditions.h"
#include "store/OfferCategory.h"
#include "store/StoreOfferSetting.h"

namespace Pellucor::Quarnvane {

class RemoteStoreOffers : public Engine::AssetOf<RemoteStoreOffers, AbstractRemoteEconomyObject>,
                          public StoreOfferTable {
public:
    using OfferContent = Quarnvane::StoreOfferContent;

    class Offer {
    public:
        std::string id;
        // One content for a single offer, three for a trifold offer.
        std::vector<OfferContent> contents;

        template <class V>
        void Fields(V& v) {
            v("id", id);
            v("contents", contents);
        }
    };

    class PendingStoreOfferData : public AbstractPendingData {
    public:
        // Ids in the order they first appear in the sheet, each with its contents in sheet order.
        std::vector<std::pair<std::string, std::vector<OfferContent>>> offers;
        // The contents of an id, null when the id is not there.
        const std::vector<OfferContent>* Find(const std::string& offerId) const;
    };

    // The store's categories with their offer cards (designer data; the sheet never changes them).
    std::vector<Engine::AssetRef<StoreOfferSetting>> storeOfferSettings;
    // The offers; the authored ones serve until a sheet is activated.
    std::vector<Offer> offers;

    // The offer id of a zone's country offer; none for New Zealand and values that are no zone.
    static std::optional<std::string> ZoneToOfferId(Zone zone);
    // JapanOffer to USAOffer for Japan to USA (the zone's value plus 4); Undefined otherwise.
    static OfferCategory ZoneToOfferCategory(Zone zone);
    // The card pack of a pack grade: Silver gives SilverPack, Undefined stays Undefined.
    static CardPackId CardPackForRarity(CardPackRarity rarity);

    // The first content of the first offer with that id; null when there is none or that offer has
    // no contents (a later offer with the same id is not looked at).
    const OfferContent* GetSingleOffer(const std::string& offerId) const override;
    // All contents of the first offer with that id; null when there is none.
    const std::vector<OfferContent>* GetTrifoldOfferContents(const std::string& offerId) const override;
    // The first content of "WelcomeOffer".
    const OfferContent* GetWelcomePack() const override;
    // The first content of the zone's country offer; null for New Zealand without looking.
    const OfferContent* GetZoneOffer(Zone zone) const override;
    // The first offer of the first setting of the zone's offer category, when it is a real-money
    // offer; null otherwise and for New Zealand.
    IapOfferData* GetZoneOfferIap(Zone zone) const;
    // The trifold offer whose item id is offerId, among the settings of category TrifoldOffers;
    // when several settings hold one, the last of them wins.
    TrifoldOffer* GetTrifoldOffer(const std::string& offerId) const;
    // The first setting of that category.
    StoreOfferSetting* GetOfferSettings(OfferCategory category) const;

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    void ApplyData(const AbstractPendingData* data) override;

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
        v("storeOfferSettings", storeOfferSettings);
        v("offers", offers);
    }
};

}  // namespace Pellucor::Quarnvane
