// Paying for store products (gold, gems, podium points or a watched advert), granting what a
// completed purchase bought, granting remote offers and race rewards.
//
// Once a purchase is paid it is always granted as far as the data allows and always forces the
// upload of the profile and the transaction log: a failing grant step is logged and the rest goes on.
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/logging/Log.h"
#include "core/util/TimeUtil.h"
#include "engine/core/Time.h"
#include "engine/io/Debug.h"
#include "engine/serialization/Enum.h"
#include "hub/DV.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/CardPacks.h"
#include "hub/assets/CardPacks/Store.h"
#include "hub/assets/Events/Analytics.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/Store.h"
#include "hub/assets/Events/UI.h"
#include "profile/EconomyTables.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfilePopups.h"
#include "profile/definitions/CarPart.h"
#include "profile/definitions/CarPartList.h"
#include "profile/definitions/CardPack.h"
#include "profile/definitions/Fuel.h"
#include "profile/events/CardPackAwardedEventChannel.h"
#include "profile/storage/TransactionLogStorageObject.h"
#include "remoteconfig/RemoteConfig.h"
#include "services/RewardedAdService.h"
#include "services/SendAnalyticsEventChannel.h"
#include "store/events/DynamicSoftPurchaseStartedChannel.h"
#include "store/events/PurchaseUpdatedChannel.h"
#include "store/events/SoftPurchaseStartedChannel.h"
#include "store/events/VideoPurchaseStartedChannel.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

namespace Pellucor::Quarnvane {

namespace {

using Status = PurchaseUpdatedChannel::Status;
using AdPlacement = Ads::AdManager::Placements::AdPlacement;

using Analytics::RemoteConfig;

// Asked anew for each pack, so no value is kept here. It applies to the bought store packs, the
// platinum welcome pack and packs inside offers.
bool RegularPackHasBonusCard() {
    return RemoteConfig::BonusCard::regularPackHasBonusCard();
}
// Applies to store items of type FreePack. A free pack that comes inside an offer or a daily deal
// goes by the regular setting, because AddOfferContentToInventory opens it.
bool FreePackHasBonusCard() {
    return RemoteConfig::BonusCard::freePackHasBonusCard();
}

// One set of links is shared by all profiles. As a function-local static it is built on the first
// call, so it can be used whatever the order in which other statics are initialized.
PlayerProfile::PurchaseLinks& PurchaseLinksStore() {
    static PlayerProfile::PurchaseLinks links;
    return links;
}

// Only the fallback for CountOfferPurchase when there is no server time; the player can change
// this clock.
Engine::DateTime DeviceUtcNow() {
    return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros());
}

// One overload for each product type, so the PayWithCurrency template picks the right one from its
// product. OnPurchaseUpdated listens on the same channel, which is how a Completed status leads to
// the grant.
void RaiseUpdated(SoftProduct* product, Status status) {
    if (auto* channel = DVAssets::PurchaseUpdatedChannel()) channel->RaiseEvent(product, status);
}
void RaiseUpdated(Store::DynamicSoftProduct* product, Status status) {
    if (auto* channel = DVAssets::PurchaseUpdatedChannel()) channel->RaiseEvent(product, status);
}
void RaiseUpdated(VideoProduct* product, Status status) {
    if (auto* channel = DVAssets::PurchaseUpdatedChannel()) channel->RaiseEvent(product, status);
}

// Analytics: a rewarded advert was asked for at a placement.
void SendRequestRewardedAd(AdPlacement placement) {
    if (auto* channel = DVAssets::SendAnalyticsEventChannel())
        channel->RaiseEvent(Analytics::Analytics::Event::ad_rewarded_requested,
                            std::vector<Analytics::AnalyticsParameter>{
                                {"ad_format", std::string(Engine::EnumName(placement))}});
}

// The purchase's members for the log line: each product and the item by name.
std::string PurchaseToJson(const PurchaseUpdatedChannel::Purchase& purchase) {
    // A missing asset becomes an empty JSON value, so the log line has the same keys whatever was
    // bought.
    auto name = [](const Engine::Asset* asset) {
        return asset ? Engine::JsonValue(asset->name) : Engine::JsonValue();
    };
    Engine::JsonValue json = Engine::JsonValue::object();
    json["item"] = name(purchase.item);
    json["status"] = static_cast<int>(purchase.status);
    json["hardProduct"] = name(purchase.hardProduct);
    json["softProduct"] = name(purchase.softProduct);
    json["videoProduct"] = name(purchase.videoProduct);
    // A run-time product is logged under the name of its item.
    json["dynamicSoftProduct"] =
        purchase.dynamicSoftProduct ? name(purchase.dynamicSoftProduct->item) : Engine::JsonValue();
    return Engine::Json::Dump(json);
}

// Runs one grant step; a failure is logged and the purchase goes on.
template <class F>
void Guarded(const char* step, F&& action) {
    // Nothing is rolled back on a throw: what the step changed before it failed stays changed, and
    // the caller carries on with its next step.
    try {
        action();
    } catch (const std::exception& exception) {
        Log::Exception(exception, step);
    } catch (...) {
        // Reached by thrown objects that don't derive from std::exception. Without this branch
        // they would leave OnPurchaseUpdated and skip the forced upload at its end.
        Log::Exception(std::current_exception(), step);
    }
}

// Pays a fixed or run-time price in the product's currency and answers on the purchase channel.
template <class Product>
void PayWithCurrency(PlayerProfile& profile, Product* product, StoreItem* item, Wallet::Currency currency,
                     int cost) {
    PlayerProfile::Inventory* inventory = profile.inventory();
    // A missing inventory gets the same answer as an empty purse. The status is also used when
    // gems or podium points are short, despite its name.
    if (!inventory || !inventory->wallet.CanAfford(currency, cost)) {
        RaiseUpdated(product, Status::NotEnoughSoftCurrency);
        return;
    }
    // The price goes into the slot of its own currency and the others stay 0: a cost of 80 in GEMS
    // is spent as gold 0, gems 80, podium points 0.
    const int gold = currency == Wallet::Currency::GOLD ? cost : 0;
    const int gems = currency == Wallet::Currency::GEMS ? cost : 0;
    const int podiumPoints = currency == Wallet::Currency::PODIUM_POINTS ? cost : 0;
    // The item may be null; the spending is then booked with empty source and item texts.
    const bool spent = inventory->wallet.SpendCurrency(
        gold, gems, podiumPoints, item ? item->analyticSource() : "", item ? item->analyticItem() : "");
    // Completed goes out only after the wallet has reported the spending as done, since that
    // status sets off the grant.
    RaiseUpdated(product, spent ? Status::Completed : Status::UnknownFailure);
    // A product that costs 0 takes the same path and is granted, but without the buying sound.
    if (cost >= 1) {
        if (auto* sounds = DVAssets::MenuSoundEventChannel()) sounds->RaiseEvent(UI::MenuSoundID::BUY, 0.0f);
    }
}

// Gives null for a reward type without a store pack, and also when the asset itself is missing.
// OpenStorePack logs both cases.
CardPack* StorePackFor(RewardType rewardType) {
    switch (rewardType) {
        case RewardType::BronzePack:
            return DVAssets::BronzeStorePack();
        case RewardType::SilverPack:
            return DVAssets::SilverStorePack();
        case RewardType::GoldPack:
            return DVAssets::GoldStorePack();
        case RewardType::PlatinumPack:
            return DVAssets::PlatinumStorePack();
        default:
            return nullptr;
    }
}

// The missing table is logged here, so callers only need to skip their grant on null.
const StoreOfferTable* StoreOffers() {
    const StoreOfferTable* offers = DV::StoreOfferTable();
    if (!offers) Log::Error("No store offers to grant from");
    return offers;
}

}  // namespace

// ---- Links ----

void PlayerProfile::SetPurchaseLinks(PurchaseLinks links) {
    // Replaces the whole set, so a link left empty in the new set is gone. Both users of the links
    // test them before calling.
    PurchaseLinksStore() = std::move(links);
}

// The reference is to the shared set itself, so a later SetPurchaseLinks shows through it.
const PlayerProfile::PurchaseLinks& PlayerProfile::purchaseLinks() {
    return PurchaseLinksStore();
}

// The switch has no default, which lets compilers warn when a new source lacks a text. A number
// outside the enum falls out of the switch and throws.
std::string PlayerProfile::RewardSourceText(RewardSource source) {
    switch (source) {
        case RewardSource::RaceReward:
            return "race_price";
        case RewardSource::RaceRewardBoost:
            return "race_reward_boost";
    }
    throw std::invalid_argument("Unknown reward source " + std::to_string(static_cast<int>(source)));
}

// Three start channels lead to the paying methods below. Their outcome goes out on the update
// channel and returns to OnPurchaseUpdated, so paying and granting meet only through that event. A
// missing channel is passed over and the others are still connected.
void PlayerProfile::RegisterPurchaseEvents() {
    if (auto* channel = DVAssets::PurchaseUpdatedChannel())
        channel->OnEventRaised.Add(this, &PlayerProfile::OnPurchaseUpdated);
    if (auto* channel = DVAssets::SoftPurchaseStartedChannel())
        channel->OnEventRaised.Add(this, &PlayerProfile::OnBuySoftProduct);
    if (auto* channel = DVAssets::VideoPurchaseStartedChannel())
        channel->OnEventRaised.Add(this, &PlayerProfile::OnBuyVideoProduct);
    if (auto* channel = DVAssets::DynamicSoftPurchaseStartedChannel())
        channel->OnEventRaised.Add(this, &PlayerProfile::OnBuyDynamicSoftProduct);
}

// ---- Paying ----

void PlayerProfile::OnBuySoftProduct(SoftProduct* product) {
    // A null product is dropped without an answer on the purchase channel.
    if (!product) return;
    PayWithCurrency(*this, product, product->item.get(), product->currency, product->cost);
}

void PlayerProfile::OnBuyDynamicSoftProduct(Store::DynamicSoftProduct* product) {
    if (!product) return;
    // Here the item is a plain pointer on the product, so no get() is needed; the payment itself
    // is the same as for a fixed price.
    PayWithCurrency(*this, product, product->item, product->currency, product->cost);
}

void PlayerProfile::OnBuyVideoProduct(AdPlacement adPlacement, VideoProduct* product) {
    // Sent before availability is checked, so the event counts requests, including those for which
    // no advert could be shown.
    SendRequestRewardedAd(adPlacement);
    Ads::IRewardedAdService* adverts = Ads::IRewardedAdService::Current();
    if (!adverts || !adverts->IsRewardedAvailable()) {
        RaiseUpdated(product, Status::NoRewardedVideoAvailable);
        return;
    }
    // The product is a registry asset and the advert service lives with the hub: both outlast
    // the advert.
    adverts->ShowRewardedAdFromPool(adPlacement, [product](bool watched) {
        // The callback runs after this method may have returned, so it captures just the product
        // pointer. Completed is raised only for an advert watched to the end.
        if (watched) {
            RaiseUpdated(product, Status::Completed);
            return;
        }
        // The service is fetched again, since the pointer from the start of the advert isn't
        // captured. The popup is optional; the cancelled status below is raised either way and
        // grants nothing.
        if (Ads::IRewardedAdService* service = Ads::IRewardedAdService::Current())
            service->ShowWatchAdTillTheEndPopup();
        RaiseUpdated(product, Status::UserCancelled);
    });
}

// ---- Granting ----

void PlayerProfile::OnPurchaseUpdated(const PurchaseUpdatedChannel::Purchase& purchase) {
    Log::Verbose("PlayerProfile.OnPurchaseUpdated: " + PurchaseToJson(purchase));
    // The channel also carries refusals and cancellations. They end here, after the log line, and
    // neither grant nor save anything.
    if (purchase.status != Status::Completed) return;
    ProfileData* data = profileData();
    if (!data) {
        Log::Error("A completed purchase found no profile to grant it to");
        return;
    }

    // Marks the player as a buyer before any goods are granted, so the mark is set even if the
    // grant below fails.
    if (purchase.hardProduct) {
        Guarded("Marking a real-money purchase", [&] {
            data->inventory.SetHasBoughtIap();
            // A set registerIap link takes over this bookkeeping entirely; the statistics flag is
            // written directly only when there is no link.
            if (const auto& registerIap = purchaseLinks().registerIap)
                registerIap();
            else
                data->botDifficultyRaceStatistics.hasMadeIapRecently = true;
        });
    }

    // An item takes precedence: a real-money product that comes with an item is granted through
    // the item, and GrantProductWithoutItem is used only when there is none.
    if (StoreItem* item = purchase.item) {
        // Counting and granting are guarded one by one, so a failed count doesn't cost the player
        // the goods.
        Guarded("Counting an offer purchase", [&] { CountOfferPurchase(*item); });
        Guarded("Granting a purchase", [&] { GrantStoreItem(*item); });
    } else if (purchase.hardProduct) {
        Guarded("Granting a real-money product", [&] { GrantProductWithoutItem(*purchase.hardProduct); });
    } else {
        // Neither an item nor a real-money product leaves nothing to grant. The code below still
        // runs and forces the upload.
        Engine::Debug::LogError("item is null");
    }

    // The hook may be unset and may also return null; both leave the log alone.
    if (auto* log = Wallet::hooks().transactionLog ? Wallet::hooks().transactionLog() : nullptr)
        log->forceUpload = true;
    if (profileDataObject) {
        // Set before Save, so that the save already finds the flag.
        profileDataObject->forceUpload = true;
        profileDataObject->Save(true);
    }
}

void PlayerProfile::CountOfferPurchase(const StoreItem& item) {
    // The id is the key for the count and the start time, so an item without one can't be tracked
    // and is still granted by the caller.
    if (item.id.empty()) return;
    ProfileData* data = profileData();
    const auto period = RemoteConfig::Store::offerPeriodSettings().Get(item.id);
    // Read before it is raised below, because a count of 0 is what marks the first purchase.
    const int purchases = data->inventory.GetNumOfferPurchases(item.id);
    // With a recurring period and a purchase limit of 3, the first purchase finds 0 and stamps the
    // start; the second finds 1 and leaves it alone. The period thus runs from the first purchase,
    // not the latest.
    if (period.isRecurring && purchases == 0 && item.purchaseLimit > 0) {
        // Without a server time the device clock stamps the start, so the offer's period still runs.
        const Engine::DateTime now =
            Utils::TimeUtil::hasServerTime() ? Utils::TimeUtil::serverTimeNow() : DeviceUtcNow();
        data->SetOfferStartTime(item.id, now);
    }
    // At the largest int the count stays where it is instead of overflowing.
    data->inventory.SetNumOfferPurchases(
        item.id, purchases < std::numeric_limits<int>::max() ? purchases + 1 : purchases);
}

// Recognizes the product by address, not by name: it has to be the very asset that the tier table
// or the start package refers to. The tier is tried first and a match ends the call.
void PlayerProfile::GrantProductWithoutItem(const IapProduct& product) {
    ProfileData* data = profileData();
    const QuarnStashTierTable* tiers = DV::QuarnStashTierTable();
    // Stays null without a table or product. That can't match below, since the address of a
    // reference is never null, so the search goes on to the start package.
    const IapProduct* tierProduct =
        tiers ? tiers->GetTierInfo(data->quarnStash.tierIndex).product.get() : nullptr;
    if (tierProduct == &product) {
        data->quarnStash.ClaimCurrentTier();
        return;
    }
    const StartPackageTable* startPackage = DV::StartPackageTable();
    if (startPackage && startPackage->paidStreakProduct() == &product) {
        data->startPackage.hasUnlockedSecondStreak = true;
        // Saved at once, in addition to the save at the end of OnPurchaseUpdated.
        profileDataObject->Save(true);
        return;
    }
    Log::Error("Nothing to grant for the product {0}", product.name);
}

// Runs inside Guarded, so an exception here is logged and the purchase still reaches its upload.
// What subType means depends on the reward type: a fuel type, a zone, or an index into offer
// contents or daily deals.
void PlayerProfile::GrantStoreItem(const StoreItem& item) {
    ProfileData* data = profileData();
    Inventory& inventory = data->inventory;
    const std::string source = item.analyticSource();
    const RewardType rewardType = item.rewardType;
    switch (rewardType) {
        case RewardType::Gold:
            // Gold and gems are booked under the fixed source "purchase"; the item's own source
            // text is passed on only with offers and deals.
            inventory.wallet.GainCurrency(item.GetRewardAmountForCurrentZone(), 0, 0, "purchase");
            break;
        case RewardType::Gems:
            // The amount is read before the mark: the first gem purchase is doubled.
            inventory.wallet.GainCurrency(0, item.GetRewardAmountForCurrentZone(), 0, "purchase");
            inventory.SetHasBoughtGems();
            break;
        case RewardType::BronzePack:
        case RewardType::SilverPack:
        case RewardType::GoldPack:
        case RewardType::PlatinumPack:
            // The amount is the number for the player's current zone, so the same item can give
            // different amounts as zones are unlocked.
            OpenStorePack(StorePackFor(rewardType), item.GetRewardAmountForCurrentZone(),
                          RegularPackHasBonusCard());
            break;
        case RewardType::Fuel: {
            const auto fuelType = Engine::EnumFromInteger<FuelType>(item.subType);
            // A number that is no fuel type is logged and nothing is added, so no bad type reaches
            // the inventory.
            if (!fuelType) {
                Log::Error("No fuel type {0} in store item {1}", item.subType, item.name);
                break;
            }
            const int amount = item.GetRewardAmountForCurrentZone();
            AddFuelToInventory(*fuelType, amount, true);
            // Only the item with this id shows the claim popup; other fuel items are added without
            // it. The fuel is already in the inventory when the popup opens.
            if (item.id == "DailyFuel") {
                if (auto* popups = UI::Popups::IProfilePopups::Current())
                    popups->ShowClaimDailyFuelPopup(*fuelType, amount);
            }
            break;
        }
        case RewardType::FreePack:
            OpenStorePack(DVAssets::FreePack(), item.GetRewardAmountForCurrentZone(), FreePackHasBonusCard());
            break;
        case RewardType::InstantUnlockPack:
        case RewardType::QueueFullPack:
            // The screen that took the gems opens the slot's pack itself.
            break;
        case RewardType::WelcomePack:
            if (const StoreOfferTable* offers = StoreOffers())
                GrantOffer(offers->GetWelcomePack(), source, "WelcomeOffer");
            break;
        case RewardType::ZoneOffer: {
            const auto zone = Engine::EnumFromInteger<Zone>(item.subType);
            if (!zone) {
                Log::Error("No zone {0} in zone offer {1}", item.subType, item.name);
                break;
            }
            // Marked before the offer table is consulted, so the paid zone offer counts as bought
            // even when its contents can't be found.
            inventory.MarkZoneOfferAsPurchased(*zone);
            if (const StoreOfferTable* offers = StoreOffers())
                GrantOffer(offers->GetZoneOffer(*zone), source, item.id);
            break;
        }
        case RewardType::PlatinumPackWelcome:
            OpenStorePack(DVAssets::PlatinumWelcomePack(), item.GetRewardAmountForCurrentZone(),
                          RegularPackHasBonusCard());
            break;
        case RewardType::Trifold: {
            const StoreOfferTable* offers = StoreOffers();
            const auto* contents = offers ? offers->GetTrifoldOfferContents(item.id) : nullptr;
            if (!contents) {
                Log::Error("No trifold offer {0}", item.id);
                break;
            }
            // A valid index picks one part of the offer, any other number grants the lot. With
            // three contents, subType 1 gives just the second, while -1 or 3 gives all three.
            if (item.subType >= 0 && static_cast<std::size_t>(item.subType) < contents->size()) {
                AddOfferContentToInventory((*contents)[static_cast<std::size_t>(item.subType)], source);
            } else {
                for (const auto& content : *contents) AddOfferContentToInventory(content, source);
            }
            break;
        }
        case RewardType::FirstPurchaseGift:
            if (const StoreOfferTable* offers = StoreOffers())
                GrantOffer(offers->GetSingleOffer(item.id), source, item.id);
            break;
        case RewardType::AvatarSpin:
            inventory.AddRandomAvatar();
            break;
        case RewardType::DailyDeal:
            GrantDailyDeal(item);
            break;
        default:
            Engine::Debug::LogError("Unknown reward type: " + Engine::EnumToString(rewardType));
            break;
    }
}

// The offerId serves only the log line for missing contents; the goods are booked under source.
void PlayerProfile::GrantOffer(const StoreOfferContent* content, const std::string& source,
                               const std::string& offerId) {
    if (!content) {
        Log::Error("No offer contents for {0}", offerId);
        return;
    }
    AddOfferContentToInventory(*content, source);
}

void PlayerProfile::OpenStorePack(CardPack* cardPack, int amount, bool addBonusCard) {
    if (!cardPack) {
        Log::Error("No card pack to open for the purchase");
        return;
    }
    // The empty last argument is the same one AddOfferContentToInventory passes for packs inside
    // offers.
    OpenAndShowCardPack(cardPack, amount, addBonusCard, {});
}

void PlayerProfile::GrantDailyDeal(const StoreItem& item) {
    ProfileData* data = profileData();
    auto& deals = data->dailyDeals.currentDeals;
    // The sign is tested before the cast to an unsigned type. A missing set, a negative index or
    // one past the end grants nothing: with 3 deals the valid indexes are 0 to 2.
    if (!deals || item.subType < 0 || static_cast<std::size_t>(item.subType) >= deals->size()) {
        Log::Error("No daily deal {0} in the current set", item.subType);
        return;
    }
    // A copy, so the values used for the grant don't depend on the stored set staying unchanged
    // meanwhile.
    const DailyDeal deal = (*deals)[static_cast<std::size_t>(item.subType)];

    // The deal is rewritten as offer contents so that deals and offers share one granting path.
    // Fields not set here keep their defaults.
    StoreOfferContent content;
    content.category = OfferCategory::DailyDeals;
    switch (deal.offerType) {
        case PlayerProfileRecords::DailyDealsOfferType::CardPack:
            // A pack deal always gives the free pack; only the number comes from the deal.
            content.cardPack = CardPackId::FreePack;
            content.cardPackAmount = deal.rewardAmount;
            break;
        case PlayerProfileRecords::DailyDealsOfferType::HardCurrency:
            content.gemsAmount = deal.rewardAmount;
            break;
        case PlayerProfileRecords::DailyDealsOfferType::CarPart:
            // The cast isn't checked here. AddOfferContentToInventory tests with IsDefined and
            // adds no part for an unknown type, and it does the same for the car name below.
            content.carPartType = static_cast<CarPartType>(deal.subType);
            content.carPartName = deal.partName.value_or("");
            content.carPartAmount = deal.rewardAmount;
            break;
        case PlayerProfileRecords::DailyDealsOfferType::CarCard:
            content.carName = static_cast<CarName>(deal.subType);
            content.numCarCards = deal.rewardAmount;
            break;
        default:
            Log::Error("Unknown daily deals item: " + DV::ToCompactJson(item));
            // Leaves before the purchase count is raised, so a deal of unknown type isn't used up.
            return;
    }
    AddOfferContentToInventory(content, item.analyticSource());

    // Taken from the stored set again, because raising the count on the copy above would be lost.
    // It has to come before UpdateDailyDeals and the save, so that both work with the new count.
    DailyDeal& bought = (*deals)[static_cast<std::size_t>(item.subType)];
    if (bought.numPurchases < std::numeric_limits<std::int32_t>::max()) ++bought.numPurchases;
    UpdateDailyDeals();
    profileDataObject->Save(true);
}

// Each kind of content is tested by itself, so one offer can hold several and an absent kind is
// skipped. Daily deals, welcome, zone, trifold and gift offers all end up here.
void PlayerProfile::AddOfferContentToInventory(const StoreOfferContent& offerContent,
                                               const std::string& source) {
    Inventory* held = inventory();
    if (!held) return;
    // The three currencies are booked in one call under one source.
    held->wallet.GainCurrency(offerContent.goldAmount, offerContent.gemsAmount,
                              offerContent.podiumPointsAmount, source);
    if (offerContent.fuelAmount > 0)
        AddFuelToInventory(offerContent.fuelType, offerContent.fuelAmount, false);
    if (offerContent.avatarSpins > 0) {
        // The spins are added before the popup opens, so it can already count on them.
        AddAvatarSpinsToInventory(offerContent.avatarSpins, true);
        if (auto* popups = UI::Popups::IProfilePopups::Current()) popups->ShowAvatarPopup();
    }
    if (offerContent.numCarCards > 0) {
        // The number may come from a plain integer cast, so it is tested before use. An unknown
        // car is logged and the rest of the offer is still granted.
        if (Engine::IsDefined(offerContent.carName))
            AddCarToInventory(offerContent.carName, offerContent.numCarCards);
        else
            Log::Error("No such car: {0}", static_cast<int>(offerContent.carName));
    }
    if (offerContent.cardPack != CardPackId::Undefined) {
        // A pack that can't be found is logged without throwing, so the car part below is still
        // granted.
        if (CardPack* pack = CardPack::GetCardPack(offerContent.cardPack)) {
            OpenAndShowCardPack(pack, offerContent.cardPackAmount, RegularPackHasBonusCard(), {});
        } else {
            Log::Exception(std::runtime_error("Unable to find card pack of type " +
                                              Engine::EnumToString(offerContent.cardPackType) +
                                              " - Offer id: " + offerContent.id));
        }
    }
    if (offerContent.carPartAmount >= 1 && Engine::IsDefined(offerContent.carPartType)) {
        const CarPartList* parts = DVAssets::CarPartList();
        // The part belongs to this pointer and is gone after the if statement;
        // AddCarPartToInventory gets it only by reference. A missing list or an unknown part adds
        // nothing.
        if (std::unique_ptr<CarPart> part =
                parts ? parts->GetPart(offerContent.carPartType, offerContent.carPartName) : nullptr)
            AddCarPartToInventory(*part, offerContent.carPartAmount);
    }
}

// The zone argument decides where the trophies go, while the pack event carries reward.zone. This
// method doesn't save by itself.
void PlayerProfile::ApplyReward(const RaceReward& reward, Zone zone, RewardSource source) {
    // Done first because it throws for an unknown source; the wallet and trophies are then still
    // untouched.
    const std::string text = RewardSourceText(source);
    Inventory* held = inventory();
    if (!held) return;
    const auto& position = reward.positionBasedReward;
    held->wallet.GainCurrency(position.gold, position.gems, position.podiumPoints, text);
    ApplyTrophyChange(position.trophies, zone);
    if (position.trophies != 0) {
        // Sent after ApplyTrophyChange, so the total already holds the change. A change of 0 sends
        // nothing, a loss is sent like a gain.
        if (const auto& updateTrophies = purchaseLinks().updateTrophies) updateTrophies(GetTrophiesTotal());
    }
    if (reward.fuelAmount > 0 && reward.fuel) AddFuelToInventory(reward.fuel->type, reward.fuelAmount, true);
    // The pack isn't opened here, only announced; what happens to it is up to the channel's
    // listeners. Without a channel the other rewards still go through.
    if (reward.cardPack) {
        if (auto* channel = DVAssets::CardPackAwardedChannel())
            channel->RaiseEvent(reward.cardPack, text, reward.zone);
    }
    if (position.quarnStashTokens > 0) AddQuarnStashTokens(position.quarnStashTokens);
}

}  // namespace Pellucor::Quarnvane
