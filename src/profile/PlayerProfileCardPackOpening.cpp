// Opening card packs: their contents (and the curated gem bonus) into the wallet and the
// inventory as one logged transaction, the analytics of what a pack gave, and the opening popup.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/logging/Log.h"
#include "engine/serialization/Enum.h"
#include "hub/DV.h"
#include "hub/assets/Events/Analytics.h"
#include "hub/assets/Events/Profile.h"
#include "profile/EconomyTables.h"
#include "profile/PlayerProfile.h"
#include "profile/Wallet.h"
#include "profile/definitions/CarPart.h"
#include "profile/definitions/CardPack.h"
#include "profile/events/CardPackEventChannel.h"
#include "profile/events/FuelChangedEventChannel.h"
#include "profile/storage/TransactionLogStorageObject.h"
#include "services/Attribution.h"
#include "services/SendAnalyticsEventChannel.h"

namespace Pellucor::Quarnvane {

namespace {

using Analytics::AnalyticsParameter;
using AnalyticsEvent = Analytics::Analytics::Event;

// A function-local static is built on first use, so it does not depend on the start-up order of
// other globals. It stays empty until SetCardPackOpeningPopup fills it, and OpenAndShowCardPack
// tests for that.
PlayerProfile::CardPackPopup& OpeningPopup() {
    static PlayerProfile::CardPackPopup show;
    return show;
}

// a + b held inside the int range: amounts come from sheets and saved files.
int SaturatingAdd(int a, int b) {
    // The sum is taken in the wider type, since signed int overflow is undefined. Adding 1 to
    // 2147483647 gives 2147483648 here, and the clamp brings it back to 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void SendAnalytics(AnalyticsEvent event, std::vector<AnalyticsParameter> parameters) {
    if (SendAnalyticsEventChannel* channel = DVAssets::SendAnalyticsEventChannel())
        channel->RaiseEvent(event, parameters);
}

// Appends to the backend's transaction log when one has been restored.
void LogTransaction(TransactionType type, const std::string& source,
                    const std::map<std::string, int>& items) {
    // Both the hook and the log it returns can be null. In either case the transaction is skipped
    // without an error.
    const Wallet::Hooks& hooks = Wallet::hooks();
    if (TransactionLogStorageObject* log = hooks.transactionLog ? hooks.transactionLog() : nullptr)
        log->LogTransaction(type, source, items);
}

}  // namespace

// ---- opening ----

void PlayerProfile::SetCardPackOpeningPopup(CardPackPopup show) {
    OpeningPopup() = std::move(show);
}

// Zone and pack are read before the slot is cleared, because afterwards the slot no longer
// describes the pack being opened.
std::vector<RewardCard> PlayerProfile::OpenCardPackInSlot(int index) {
    const CardPackSlot* slot = inventory() ? inventory()->GetCardPackSlot(index) : nullptr;
    if (!slot) return {};
    // The lower of the two zones is used, so a slot's zone never lifts the contents above what the
    // player has unlocked.
    const Zone zone = std::min(profileData()->unlockedZone, slot->zone);
    CardPack* pack = GetCardPackFromSlot(index);
    ClearSlot(index);
    if (!pack) {
        // The slot is emptied all the same; keep that.
        SaveCardPackChange();
        return {};
    }
    // No save is needed here for the cleared slot: AddPackContentsToInventory ends with one, and
    // it covers the slot and the contents together.
    return OpenCardPack(pack, zone);
}

// The order is contents, bonus, counter, grant, analytics, consumed event. By the time the event
// is raised the cards are already in the inventory and saved, so a listener can read the new
// state.
std::vector<RewardCard> PlayerProfile::OpenCardPack(CardPack* cardPack, Zone zone) {
    if (!cardPack || !profileData()) {
        Log::Error("Cannot open a card pack: {0}", cardPack ? "no profile" : "no pack");
        return {};
    }
    std::vector<RewardCard> contents = cardPack->GetContents(zone);
    // Asked before the pack is counted: the bonus belongs to the pack's own number.
    const int bonus = DV::CuratedCardPackTable() ? DV::CuratedCardPackTable()->GetGemsInRegularPack() : 0;
    // The bonus joins the contents as an ordinary hard currency card, so the wallet, the
    // transaction log, the analytics and the returned list all include it without special
    // handling.
    if (bonus > 0) contents.emplace_back("Gems", Zone::NewZealand, CardType::HardCurrency, bonus);
    ProfileData* data = profileData();
    data->totalCardPacksOpened = SaturatingAdd(data->totalCardPacksOpened, 1);
    AddPackContentsToInventory(contents, cardPack->analyticsName);
    SendCardPackOpenedAnalyticsEvent(*cardPack, contents);
    if (CardPackEventChannel* consumed = DVAssets::CardPackConsumedChannel())
        consumed->RaiseEvent(cardPack, zone);
    // The counter is shared with level-up packs, so this holds only when the very first pack of
    // either kind is opened here. Since it saturates instead of wrapping, it cannot come back to 1
    // later.
    if (data->totalCardPacksOpened == 1) {
        // The first pack opened on the first day since install is an attribution milestone.
        if (Pellucor::Attribution::IsOnDay0()) Pellucor::Attribution::OpenFirstCardPackOnDay0();
    }
    return contents;
}

// Contents and bonus depend on the player's level here and not on a zone. Granting, logging,
// saving and counting follow the same path as OpenCardPack, but no consumed event is raised.
std::vector<RewardCard> PlayerProfile::OpenLevelUpCardPack(CardPack* cardPack, int playerLevel) {
    if (!cardPack || !profileData()) {
        Log::Error("Cannot open a level-up pack: {0}", cardPack ? "no profile" : "no pack");
        return {};
    }
    std::vector<RewardCard> contents = cardPack->GetLevelUpContent(playerLevel);
    const int bonus =
        DV::CuratedCardPackTable() ? DV::CuratedCardPackTable()->GetGemsInXpPack(playerLevel) : 0;
    if (bonus > 0) contents.emplace_back("Gems", Zone::NewZealand, CardType::HardCurrency, bonus);
    profileData()->totalCardPacksOpened = SaturatingAdd(profileData()->totalCardPacksOpened, 1);
    AddPackContentsToInventory(contents, cardPack->analyticsName);
    SendCardPackOpenedAnalyticsEvent(*cardPack, contents);
    return contents;
}

// The zone is fixed once for the whole batch. An amount of zero or less opens nothing, but the
// popup is still called with an empty list, so the completion callback still reaches it.
void PlayerProfile::OpenAndShowCardPack(CardPack* cardPack, int amount, bool addBonusCard,
                                        std::function<void()> onComplete) {
    const Zone zone = profileData() ? profileData()->unlockedZone : Zone::NewZealand;
    std::vector<RewardCard> contents;
    for (int i = 0; i < amount; ++i) {
        // Each pass is a full opening. An amount of 3 gives three transactions, three saves and
        // three sets of analytics, while the popup gets one combined list.
        std::vector<RewardCard> opened = OpenCardPack(cardPack, zone);
        contents.insert(contents.end(), opened.begin(), opened.end());
    }
    if (OpeningPopup()) {
        // The popup takes over the callback, which is moved and must not be used here afterwards.
        OpeningPopup()(cardPack, contents, addBonusCard, std::move(onComplete));
    } else {
        Log::Error("No card-pack opening popup to show the contents");
        // With nothing to show, the callback runs at once so that a caller waiting on it can go
        // on.
        if (onComplete) onComplete();
    }
}

// Cards are first sorted by type, then each non-empty group goes to its own Add method. One log
// entry and one save follow for the whole pack, even when the contents are empty.
void PlayerProfile::AddPackContentsToInventory(const std::vector<RewardCard>& contents,
                                               const std::string& cardPackId) {
    std::vector<RewardCard> currency, fuel, parts, cars;
    std::map<std::string, int> items;
    for (const RewardCard& card : contents) {
        switch (card.cardType) {
            case CardType::SoftCurrency:
            case CardType::HardCurrency:
                currency.push_back(card);
                break;
            case CardType::Fuel:
                fuel.push_back(card);
                break;
            case CardType::CarPart:
                parts.push_back(card);
                break;
            case CardType::CarCard:
                cars.push_back(card);
                break;
            default:
                break;  // empty and avatar cards are recorded but grant nothing
        }
        // The key joins name and type, so equal names of different types stay apart. A new key
        // starts at 0, and two Gems cards of 50 and 30 with the same type end as one entry of 80.
        int& item = items[card.name + std::string(Engine::EnumName(card.cardType))];
        item = SaturatingAdd(item, card.amount);
    }
    if (!currency.empty()) AddCurrencyToWallet(currency, cardPackId);
    if (!parts.empty()) AddCarPartsToInventory(parts);
    // Fuel is told not to save, because the single save at the end covers all the groups.
    if (!fuel.empty()) AddFuelToInventory(fuel, false);
    if (!cars.empty()) AddCarCardsToInventory(cars);
    // Logged after the grants and before the save, under the same id that names the pack in its
    // analytics.
    LogTransaction(TransactionType::Gained, cardPackId, items);
    SaveCardPackChange();
}

// The opening event is sent even for an empty pack. After that the contents are summed by card
// name, so several cards of one kind lead to one event with the total.
void PlayerProfile::SendCardPackOpenedAnalyticsEvent(const CardPack& cardPack,
                                                     const std::vector<RewardCard>& content) {
    if (!DVAssets::SendAnalyticsEventChannel()) return;
    SendAnalytics(AnalyticsEvent::open_lootbox, {AnalyticsParameter("type", cardPack.analyticsName)});
    if (content.empty()) return;
    // The sums share their index with kAllCarAttributes. They are 64-bit, so adding many int
    // amounts does not need the clamping used for the inventory.
    std::int64_t attributeSums[std::size(kAllCarAttributes)] = {};
    std::int64_t gold = 0, gems = 0;
    for (const RewardCard& card : content) {
        std::string lower = card.name;
        // The lambda takes an unsigned char because std::tolower is undefined for negative values
        // other than EOF, which a plain char can hold.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (std::size_t a = 0; a < std::size(kAllCarAttributes); ++a) {
            std::string attribute(Engine::EnumName(kAllCarAttributes[a]));
            std::transform(attribute.begin(), attribute.end(), attribute.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Both sides are in lower case, so the match ignores case. Two cards of one attribute
            // with amounts 3 and 4 give a single upgrade_received event of 7.
            if (lower == attribute) attributeSums[a] += card.amount;
        }
        if (lower == "gold") gold += card.amount;
        if (lower == "gems") gems += card.amount;
    }
    for (std::size_t a = 0; a < std::size(kAllCarAttributes); ++a)
        if (attributeSums[a] > 0)
            SendAnalytics(AnalyticsEvent::upgrade_received,
                          {AnalyticsParameter("source", cardPack.analyticsName),
                           AnalyticsParameter(
                               "item_id", "Upgrade_" + std::string(Engine::EnumName(kAllCarAttributes[a]))),
                           AnalyticsParameter("amount", attributeSums[a])});
    auto currencyReceived = [&](Wallet::Currency currency, std::int64_t amount) {
        SendAnalytics(AnalyticsEvent::currency_received,
                      {AnalyticsParameter("source", cardPack.analyticsName),
                       AnalyticsParameter("item_id", "Currency_" + std::string(Engine::EnumName(currency))),
                       AnalyticsParameter("amount", amount)});
    };
    // Gold and gems are reported separately, and a total of zero or less sends nothing.
    if (gold > 0) currencyReceived(Wallet::Currency::GOLD, gold);
    if (gems > 0) currencyReceived(Wallet::Currency::GEMS, gems);
}

// Here the card type decides between gold and gems, not the name as in the analytics. Cards of
// other types add nothing.
void PlayerProfile::AddCurrencyToWallet(const std::vector<RewardCard>& cards, const std::string& source) {
    Inventory* inv = inventory();
    if (!inv) return;
    int gold = 0, gems = 0;
    for (const RewardCard& card : cards) {
        if (card.cardType == CardType::SoftCurrency) gold = SaturatingAdd(gold, card.amount);
        if (card.cardType == CardType::HardCurrency) gems = SaturatingAdd(gems, card.amount);
    }
    // One positive total is enough to go on. With gold at 100 and gems at -5, the later floor
    // turns the gems into 0, so a gain never takes currency away.
    if (gold < 1 && gems < 1) return;
    // The pack's own transaction and analytics carry the gain, so the wallet logs nothing itself.
    inv->wallet.GainCurrency(std::max(gold, 0), std::max(gems, 0), 0, "open_" + source, true);
}

void PlayerProfile::AddCarPartsToInventory(const std::vector<RewardCard>& cards) {
    for (const RewardCard& card : cards) {
        // A dynamic_cast of a null pointer gives null, so a card without an asset lands in the
        // error branch too. One bad card does not stop the rest.
        if (const auto* part = dynamic_cast<const CarPart*>(card.definitionAsset.get()))
            AddCarPartToInventory(*part, card.amount);
        else
            Log::Error(card.name + " is not a car part");
    }
}

// Amounts are first merged by fuel name, then added to the stored entries. Merging first means
// each name is looked up in the inventory once.
void PlayerProfile::AddFuelToInventory(const std::vector<RewardCard>& lootArray, bool save) {
    Inventory* inv = inventory();
    if (!inv) return;
    std::vector<std::pair<std::string, int>> groups;  // first-seen order
    for (const RewardCard& card : lootArray) {
        auto it =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == card.name; });
        // Two cards of the same fuel with 5 and 10 become one group of 15.
        if (it == groups.end())
            groups.emplace_back(card.name, card.amount);
        else
            it->second = SaturatingAdd(it->second, card.amount);
    }
    for (const auto& [fuelName, amount] : groups) {
        // Existing entries are matched by exact enum name, and only a fuel not yet held goes on to
        // be parsed.
        auto entry = std::find_if(inv->fuel.begin(), inv->fuel.end(),
                                  [&](const FuelData& f) { return Engine::EnumName(f.fuel) == fuelName; });
        if (entry != inv->fuel.end()) {
            entry->amount = SaturatingAdd(entry->amount, amount);
            continue;
        }
        // The parsed value is turned back into a name and compared, so only the exact spelling
        // counts, even if the parser accepts others. An unknown name is logged and the loop goes
        // on.
        const std::optional<FuelType> type = Engine::EnumFromString<FuelType>(fuelName);
        if (!type || Engine::EnumName(*type) != fuelName) {
            Log::Error("No such fuel: " + fuelName);
            continue;
        }
        inv->fuel.push_back({*type, amount});
    }
    if (groups.empty()) return;
    // Raised once after all groups, so listeners do not see a partly added batch.
    if (FuelChangedEventChannel* channel = DVAssets::FuelChangedEventChannel()) channel->RaiseEvent();
    if (save) SaveCardPackChange();
}

void PlayerProfile::AddCarCardsToInventory(const std::vector<RewardCard>& carCards) {
    for (const RewardCard& card : carCards) {
        // The same round trip as for fuel: a name must parse and come back unchanged before a car
        // is granted.
        const std::optional<CarName> car = Engine::EnumFromString<CarName>(card.name);
        if (car && Engine::EnumName(*car) == card.name)
            AddCarToInventory(*car, card.amount);
        else
            Log::Error("No such car: " + card.name);
    }
}

}  // namespace Pellucor::Quarnvane
