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
#include "online/AbstractRemoteEconomyObject.h"
#include "profile/CardPackConditions.h"
#include "profile/DefinitionEnums.h"
#include "profile/GameEnums.h"
#include "store/OfferCategory.h"
#include "store/StoreOfferSetting.h"

namespace Pellucor::Quarnvane {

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

class RemoteStoreOffers : public Engine::AssetOf<RemoteStoreOffers, AbstractRemoteEconomyObject> {
public:
    // What one offer (or one part of a trifold offer) gives.
    class OfferContent {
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

        bool operator==(const OfferContent&) const = default;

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
    const OfferContent* GetSingleOffer(const std::string& offerId) const;
    // All contents of the first offer with that id; null when there is none.
    const std::vector<OfferContent>* GetTrifoldOfferContents(const std::string& offerId) const;
    // The first content of "WelcomeOffer".
    const OfferContent* GetWelcomePack() const;
    // The first content of the zone's country offer; null for New Zealand without looking.
    const OfferContent* GetZoneOffer(Zone zone) const;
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
