/*
 * Groups the rows of the store-offers CSV by offer id, installs them as the offer table, and
 * answers lookups in that table and in the offer settings. Zone lookups first map the zone to an
 * offer id or a category, then search from the front for the first match; only the trifold search
 * lets a later setting win. ParseCSV fills pending data and leaves the live table alone. ApplyData
 * then replaces the table as a whole, so content pointers handed out earlier must not be kept
 * across it.
 */
#include "online/RemoteStoreOffers.h"

#include <algorithm>

#include "core/logging/Log.h"
#include "store/StoreSheetSupport.h"

namespace Pellucor::Quarnvane {

const std::vector<RemoteStoreOffers::OfferContent>* RemoteStoreOffers::PendingStoreOfferData::Find(
    const std::string& offerId) const {
    // The returned pointer reaches into the pending offers, so it holds only while this object
    // lives and its list does not grow.
    for (const auto& [id, contents] : offers)
        if (id == offerId) return &contents;
    return nullptr;
}

std::optional<std::string> RemoteStoreOffers::ZoneToOfferId(Zone zone) {
    switch (zone) {
        case Zone::Japan:
            return StoreOfferIds::JapanOffer;
        case Zone::Spain:
            return StoreOfferIds::SpainOffer;
        case Zone::France:
            return StoreOfferIds::FranceOffer;
        case Zone::Australia:
            return StoreOfferIds::AustraliaOffer;
        case Zone::Argentina:
            return StoreOfferIds::ArgentinaOffer;
        case Zone::Sweden:
            return StoreOfferIds::SwedenOffer;
        case Zone::USA:
            return StoreOfferIds::USAOffer;
        case Zone::NewZealand:
            return std::nullopt;
    }
    // Only a value outside the enum gets here. New Zealand returns quietly above because having no
    // offer is normal for it.
    Log::Error("No zone offer for zone {0}.", static_cast<int>(zone));
    return std::nullopt;
}

OfferCategory RemoteStoreOffers::ZoneToOfferCategory(Zone zone) {
    if (zone < Zone::Japan || zone > Zone::USA) return OfferCategory::Undefined;
    // Relies on both enums listing these countries in the same order, a fixed 4 apart: a zone in
    // range with value 2 gives the category with value 6. Inserting or reordering a value in just
    // one of them would pair zones with the wrong offers.
    return static_cast<OfferCategory>(static_cast<int>(zone) + 4);
}

CardPackId RemoteStoreOffers::CardPackForRarity(CardPackRarity rarity) {
    // Spelled out case by case because the names do not match throughout: PlatinumPackWelcome
    // gives WelcomePack. ParseCSV uses this to fill in a pack the sheet leaves out.
    switch (rarity) {
        case CardPackRarity::Tutorial:
            return CardPackId::TutorialPack;
        case CardPackRarity::Free:
            return CardPackId::FreePack;
        case CardPackRarity::Podium:
            return CardPackId::PodiumPack;
        case CardPackRarity::Bronze:
            return CardPackId::BronzePack;
        case CardPackRarity::Silver:
            return CardPackId::SilverPack;
        case CardPackRarity::Gold:
            return CardPackId::GoldPack;
        case CardPackRarity::Platinum:
            return CardPackId::PlatinumPack;
        case CardPackRarity::PlatinumPackWelcome:
            return CardPackId::WelcomePack;
        default:
            return CardPackId::Undefined;
    }
}

const RemoteStoreOffers::OfferContent* RemoteStoreOffers::GetSingleOffer(const std::string& offerId) const {
    const std::vector<OfferContent>* contents = GetTrifoldOfferContents(offerId);
    return contents && !contents->empty() ? &contents->front() : nullptr;
}

const std::vector<RemoteStoreOffers::OfferContent>* RemoteStoreOffers::GetTrifoldOfferContents(
    const std::string& offerId) const {
    // ParseCSV merges rows by id, so a table that came from a sheet has each id once. The
    // first-match rule matters only for a table filled in another way, such as the authored one.
    for (const Offer& offer : offers)
        if (offer.id == offerId) return &offer.contents;
    return nullptr;
}

const RemoteStoreOffers::OfferContent* RemoteStoreOffers::GetWelcomePack() const {
    return GetSingleOffer(StoreOfferIds::WelcomeOffer);
}

const RemoteStoreOffers::OfferContent* RemoteStoreOffers::GetZoneOffer(Zone zone) const {
    std::optional<std::string> offerId = ZoneToOfferId(zone);
    return offerId ? GetSingleOffer(*offerId) : nullptr;
}

StoreOfferSetting* RemoteStoreOffers::GetOfferSettings(OfferCategory category) const {
    // A reference that resolves to null is passed over, so one unset entry does not end the
    // search.
    for (const auto& ref : storeOfferSettings)
        if (StoreOfferSetting* setting = ref.get(); setting && setting->offerCategory == category)
            return setting;
    return nullptr;
}

IapOfferData* RemoteStoreOffers::GetZoneOfferIap(Zone zone) const {
    // New Zealand maps to Undefined, which no setting is expected to carry.
    const StoreOfferSetting* setting = GetOfferSettings(ZoneToOfferCategory(zone));
    if (!setting || setting->offers.empty()) return nullptr;
    // The cast gives null both for an offer of another class and for an empty reference. Later
    // offers of the setting are not tried.
    return dynamic_cast<IapOfferData*>(setting->offers.front().get());
}

TrifoldOffer* RemoteStoreOffers::GetTrifoldOffer(const std::string& offerId) const {
    TrifoldOffer* found = nullptr;
    for (const auto& ref : storeOfferSettings) {
        const StoreOfferSetting* setting = ref.get();
        if (!setting || setting->offerCategory != OfferCategory::TrifoldOffers) continue;
        for (const OfferDataRef& offer : setting->offers) {
            auto* trifold = dynamic_cast<TrifoldOffer*>(offer.get());
            if (trifold && trifold->item && trifold->item->id == offerId) {
                found = trifold;  // a later setting's offer wins
                // Leaves only the inner loop: within one setting the first match counts, and the
                // search goes on through the remaining settings. With matches in the first and
                // third setting, the third one's is returned.
                break;
            }
        }
    }
    return found;
}

bool RemoteStoreOffers::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    // Cleared first, so that a failed parse leaves the caller with null and not with an earlier
    // result.
    data.reset();
    auto pending = std::make_unique<PendingStoreOfferData>();
    Utils::CSVReader reader = OpenSheet(csv, 1);
    const SheetCheck check{"Store Offer", 1};
    for (; reader.HasNextLine(); reader.ReadNextLine()) {
        // Blank rows (a trailing line feed, spacer rows) carry no content.
        if (reader.IsCurrentRowEmpty()) continue;
        OfferContent content;
        content.id = reader.ReadNextString();
        if (content.id.empty()) {
            Log::Error("Invalid Store Offer data: id is null");
            return false;
        }
        // Each read takes the next cell, so these lines must stay in column order, from 1 for the
        // index to 14 for the avatar spins. The column numbers in the amounts table below count
        // the same way, with the id as 0.
        content.index = reader.ReadNextInt(0);
        content.category = ReadDefinedEnum(reader, OfferCategory::Gold);
        content.gemsAmount = reader.ReadNextInt(0);
        content.goldAmount = reader.ReadNextInt(0);
        content.podiumPointsAmount = reader.ReadNextInt(0);
        content.numCarCards = reader.ReadNextInt(0);
        // An empty cell reads as Falcon here and as LowTest for the fuel, so these two values do
        // not prove that the row named a car or a fuel.
        content.carName = ReadDefinedEnum(reader, CarName::Falcon);
        content.fuelType = ReadDefinedEnum(reader, FuelType::LowTest);
        content.fuelAmount = reader.ReadNextInt(0);
        content.cardPackType = ReadDefinedEnum(reader, CardPackRarity::Undefined);
        content.cardPackAmount = reader.ReadNextInt(0);
        content.savings = reader.ReadNextInt(0);
        content.cardPack = ReadDefinedEnum(reader, CardPackId::Undefined);
        content.avatarSpins = reader.ReadNextInt(0);
        // A pack named in the sheet wins over the grade. With no usable pack cell, grade Silver
        // gives SilverPack, and an Undefined grade leaves the pack Undefined.
        if (content.cardPack == CardPackId::Undefined)
            content.cardPack = CardPackForRarity(content.cardPackType);
        const int row = reader.currentLine;
        struct Amount {
            int value;
            int column;
            const char* what;
        };
        const Amount amounts[] = {{content.gemsAmount, 3, "GemsAmount"},
                                  {content.goldAmount, 4, "GoldAmount"},
                                  {content.podiumPointsAmount, 5, "PodiumPointsAmount"},
                                  {content.numCarCards, 6, "NumCarCards"},
                                  {content.fuelAmount, 9, "FuelAmount"},
                                  {content.cardPackAmount, 11, "CardPackAmount"},
                                  {content.savings, 12, "Savings"},
                                  {content.avatarSpins, 14, "AvatarSpins"}};
        for (const Amount& amount : amounts)
            if (!check.NotNegative(amount.value, row, amount.column, amount.what)) return false;

        // The rows of one offer need not be adjacent: ids in the order A, B, A give A with two
        // contents, then B with one. Contents keep sheet order; the index column does not sort
        // them.
        auto it = std::find_if(pending->offers.begin(), pending->offers.end(),
                               [&](const auto& entry) { return entry.first == content.id; });
        // The iterator is taken from insert because growing the vector invalidates the old one.
        // The id is copied here, before the next line moves the content away.
        if (it == pending->offers.end()) it = pending->offers.insert(pending->offers.end(), {content.id, {}});
        it->second.push_back(std::move(content));
    }
    // A sheet with a header and only blank rows fails here, so it cannot empty the live table.
    if (pending->offers.empty()) {
        Log::Error("Invalid Store Offer data: Sheet didn't contain any offers.");
        return false;
    }
    data = std::move(pending);
    return true;
}

void RemoteStoreOffers::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingStoreOfferData>(data);
    if (!pending) return;
    // The new table is built aside from copies, since the pending data is const, and then replaces
    // the old one. Nothing is merged: an offer missing from the sheet is gone afterwards.
    std::vector<Offer> fresh;
    fresh.reserve(pending->offers.size());
    for (const auto& [id, contents] : pending->offers) fresh.push_back(Offer{id, contents});
    offers = std::move(fresh);
}

}  // namespace Pellucor::Quarnvane
