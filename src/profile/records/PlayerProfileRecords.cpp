/*
 * Resolves the plain names and numbers held in the saved records against the shared definition
 * assets, and changes those records when the player buys, equips or unlocks something. Assets are
 * fetched again on each call, and a missing one leads to a neutral result such as level 1, null or
 * false. Equipping follows one path: write the slot, save the settings, raise the lineup event,
 * play the sound. Inventory changes stay in memory for the caller to save, except the two purchase
 * flags, which save the profile themselves. Two replaceable hooks, kept in function statics, can
 * override the stash and start-package rules.
 */
#include "profile/records/PlayerProfileRecords.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/events/IntEventChannel.h"
#include "core/logging/Log.h"
#include "core/util/PrefsUtil.h"
#include "engine/math/Random.h"
#include "hub/DV.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/Cars.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Store/Items/ZoneOffers.h"
#include "hub/assets/Variables.h"
#include "profile/EconomyTables.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/Avatars.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CarDefinitionList.h"
#include "profile/definitions/CarPartList.h"
#include "profile/events/ChangedLineupEventChannel.h"
#include "profile/events/SelectedCarPartChangedEvent.h"
#include "store/StoreItem.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

namespace Pellucor::Quarnvane::PlayerProfileRecords {

namespace {

// Being a function static, the hook is built on first use, so it can be set during static
// initialisation of another source file. The setter and isMaxTier share this one object through
// the reference.
std::function<bool(const QuarnStash&)>& IsMaxTierHook() {
    static std::function<bool(const QuarnStash&)> hook;
    return hook;
}

std::function<StartPackage::DerivedState(const StartPackage&)>& DerivedStateHook() {
    static std::function<StartPackage::DerivedState(const StartPackage&)> hook;
    return hook;
}

bool ContainsStarter(const std::string& name) {
    std::string lower = name;
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which non-ASCII bytes can be. "Starter White" becomes "starter white" and matches.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("starter") != std::string::npos;
}

// The part list's definition of that name and type (the stored asset, not a copy); null when the
// list has none.
const CarPart* FindPartDefinition(CarPartType type, const std::optional<std::string>& name) {
    // A plain search by exact name, where the first match wins. Unlike the list's GetPart it does
    // not fall back to the starter part, so callers can tell an unknown name from a known one. The
    // list keeps ownership of the result.
    const CarPartList* list = DVAssets::CarPartList();
    if (!list || !name) return nullptr;
    for (const Engine::AssetRef<CarPart>& part : list->GetAllPartsOfType(type))
        if (part && part->name == *name) return part.get();
    return nullptr;
}

// Used for inventory changes; lineup changes go through SaveSettings. With no profile or data
// object it does nothing and reports nothing.
void SaveProfile() {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    if (profile && profile->profileDataObject) profile->profileDataObject->Save(true);
}

void SaveSettings() {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    if (profile && profile->userSettingsObject) profile->userSettingsObject->Save(true);
}

int CurrentLineupIndex() {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    return profile ? profile->GetCurrentLineupIndex() : 0;
}

// A Lineup does not know its own index, so the event carries the index of the profile's current
// lineup.
void AnnounceLineupChange() {
    if (auto* channel = DVAssets::ChangedLineupEventChannel()) channel->RaiseEvent(CurrentLineupIndex());
}

void PlayEquipSound() {
    if (auto* channel = DVAssets::MenuSoundEventChannel()) channel->RaiseEvent(UI::MenuSoundID::EQUIP, 0.0f);
}

// A key into numOfferPurchases, which is saved, so changing this text would lose sight of
// purchases already recorded under it.
constexpr const char* kFirstPurchaseGiftOffer = "FirstPurchaseGift";

}  // namespace

int CarPartData::GetMinLevel() const {
    const CarPart* part = FindPartDefinition(type, name);
    return part ? part->GetMinLevel() : 1;
}

int CarPartData::GetMaxLevel() const {
    const CarPart* part = FindPartDefinition(type, name);
    return part ? part->GetMaxLevel() : 1;
}

int CarPartData::GetLevel() const {
    const int low = GetMinLevel();
    // std::clamp is undefined when its upper bound is below the lower one, so the upper bound is
    // raised to at least low. With levels 1 to 10, a stored 0 gives 1 and a stored 12 gives 10.
    const int high = std::max(low, GetMaxLevel());
    return std::clamp(level, low, high);
}

bool CarPartData::IsStarterPart() const {
    return name && ContainsStarter(*name);
}

bool CarPartData::IsMaxed() const {
    if (IsStarterPart()) return true;
    // Asks the definition directly instead of calling GetMaxLevel, whose fallback of 1 would make
    // an unknown part at level 1 count as maxed.
    const CarPart* part = FindPartDefinition(type, name);
    return part && level >= part->GetMaxLevel();
}

// Uses the same two members as Equals, so equal parts hash alike whatever their amount and level.
// std::hash is stable only within one run of the program, so the value must not be saved.
std::size_t CarPartData::GetHashCode() const {
    const auto typeValue = static_cast<std::size_t>(type);
    if (!name) return typeValue;
    return (std::hash<std::string>{}(*name) * 397u) ^ typeValue;
}

CardPackSlot CardPackSlot::NewSlot(const std::string& name, CardPackId packId, Engine::TimeSpan timeToUnlock,
                                   Zone zone) {
    // The slot starts unqueued, with queueIndex 0 and a default unlockTime; timeToUnlock is a
    // length, and no end time is worked out from it here.
    CardPackSlot slot;
    slot.hasCardPack = true;
    slot.name = name;
    slot.packId = packId;
    slot.zone = zone;
    slot.timeToUnlock = timeToUnlock;
    return slot;
}

int Inventory::GetNumOfferPurchases(const std::string& offerId) const {
    // Looks up with find because operator[] would insert a zero entry, which would then be saved
    // with the map.
    auto it = numOfferPurchases.find(offerId);
    return it == numOfferPurchases.end() ? 0 : it->second;
}

void Inventory::SetNumOfferPurchases(const std::string& offerId, int count) {
    numOfferPurchases[offerId] = count;
}

int Inventory::GetDifferentCarPartCount() const {
    // Counts records, not cards: a part record with amount 0 still adds one.
    return static_cast<int>(std::count_if(carParts.begin(), carParts.end(),
                                          [](const CarPartData& p) { return !p.IsStarterPart(); }));
}

void Inventory::MarkZoneOfferAsPurchased(Zone zone) {
    // The zone offers' store items carry their zone as sub type; their id is the offer id.
    for (const StoreItem* item :
         {DVAssets::JapanOfferItem(), DVAssets::SpainOfferItem(), DVAssets::FranceOfferItem(),
          DVAssets::AustraliaOfferItem(), DVAssets::ArgentinaOfferItem(), DVAssets::SwedenOfferItem(),
          DVAssets::USAOfferItem()}) {
        // An item with an empty id is passed over, since the id becomes the key of the purchase
        // count.
        if (item && item->subType == static_cast<int>(zone) && !item->id.empty()) {
            // The count is set to 1, not raised, so marking the same zone twice still leaves 1.
            SetNumOfferPurchases(item->id, 1);
            return;
        }
    }
    Log::Error("No zone offer for zone {0}", Engine::EnumToString(zone));
}

void Inventory::SetHasBoughtGems() {
    // Must be read before the flags are set, or the method could not tell whether there is
    // anything new to save. Once this method has run, SetHasBoughtIap returns at once, so its gift
    // step needs that method to be called first.
    const bool wasSet = hasBoughtGems && hasBoughtIap;
    hasBoughtGems = true;
    hasBoughtIap = true;
    if (!wasSet) SaveProfile();
}

void Inventory::SetHasBoughtIap() {
    if (hasBoughtIap) return;
    hasBoughtIap = true;
    // The flag is stored before the store callback runs, so code reached from the callback already
    // sees the purchase.
    SaveProfile();
    if (GetNumOfferPurchases(kFirstPurchaseGiftOffer) < 1) {
        if (const auto& show = PlayerProfile::links().showFirstPurchaseGiftInStore) show();
    }
}

bool Inventory::IsAvatarUnlocked(AvatarId avatar) const {
    return std::find(unlockedAvatars.begin(), unlockedAvatars.end(), avatar) != unlockedAvatars.end();
}

bool Inventory::IsAvatarNew(AvatarId avatar) const {
    return std::find(newAvatars.begin(), newAvatars.end(), avatar) != newAvatars.end();
}

// The two lists are checked separately: adding an avatar that is unlocked and already seen leaves
// the unlocked list alone but marks it as new again.
void Inventory::AddAvatar(AvatarId avatar) {
    if (!IsAvatarUnlocked(avatar)) unlockedAvatars.push_back(avatar);
    if (!IsAvatarNew(avatar)) newAvatars.push_back(avatar);
}

void Inventory::MarkAvatarAsSeen(AvatarId avatar) {
    // Removes every copy of the avatar, so duplicates from a loaded file go too. It stays
    // unlocked.
    newAvatars.erase(std::remove(newAvatars.begin(), newAvatars.end(), avatar), newAvatars.end());
}

void Inventory::EquipAvatar(AvatarId avatar) {
    // Set before the event is raised, so a listener reading the inventory finds the new avatar.
    // Whether the avatar is unlocked is not checked here.
    equippedAvatar = avatar;
    if (auto* channel = DVAssets::PlayerAvatarChangedChannel())
        channel->RaiseEvent(static_cast<int>(avatar), false);
    // The backend learns the new avatar only while logged in; the update is not waited for.
    const IBackendClient* backend = DV::BackendClient();
    if (backend && backend->clientStatus() == IBackendClient::ClientStatus::Connected) {
        if (const auto& update = PlayerProfile::links().updateBackendAvatar) update(avatar);
    }
}

void Inventory::AddRandomAvatar() {
    std::vector<AvatarId> candidates;
    for (AvatarId avatar : Avatars::GetAllAvatars())
        if (!IsAvatarUnlocked(avatar)) candidates.push_back(avatar);
    // Must come before the draw, because an empty list has no valid index.
    if (candidates.empty()) {
        Log::Warning("No more avatars to give out!");
        return;
    }
    // Relies on Range leaving out its upper bound: with 3 candidates the index must be 0, 1 or 2.
    const AvatarId chosen =
        candidates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
    AddAvatar(chosen);
    std::string names;
    // The logged list is the one drawn from, so it includes the chosen avatar.
    for (AvatarId avatar : candidates) {
        if (!names.empty()) names += ",";
        names += Engine::EnumToString(avatar);
    }
    Log::Verbose("{0} chosen from available avatars: {1}", Engine::EnumToString(chosen), names);
}

CardPackSlot* Inventory::GetCardPackSlot(int index) {
    // as_const selects the const overload; without it this method would call itself forever.
    // Casting const away is valid because this object is not const here.
    return const_cast<CardPackSlot*>(std::as_const(*this).GetCardPackSlot(index));
}

const CardPackSlot* Inventory::GetCardPackSlot(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= cardPackSlots.size()) {
        Log::Error("No card-pack slot {0}: the inventory has {1}", index, cardPackSlots.size());
        return nullptr;
    }
    // Points into the vector, so it must not be kept across anything that resizes or replaces
    // cardPackSlots.
    return &cardPackSlots[static_cast<std::size_t>(index)];
}

namespace {

// Gives the address of the lineup's own member, so one mapping serves both reading and writing. A
// new part type needs a case here, and also a place in IsKnownPartType and kAttributeSlotOrder.
std::optional<std::string>* Slot(Lineup& lineup, CarPartType type) {
    switch (type) {
        case CarPartType::Body:
            return &lineup.body;
        case CarPartType::Engine:
            return &lineup.engine;
        case CarPartType::Wheels:
            return &lineup.wheels;
        case CarPartType::Glass:
            return &lineup.glass;
        case CarPartType::Sponsor:
            return &lineup.sponsor;
        case CarPartType::Paint:
            return &lineup.paint;
    }
    return nullptr;
}

bool IsKnownPartType(CarPartType type) {
    // Depends on the enum values running without gaps from 0 with Paint last.
    return static_cast<int>(type) >= 0 && static_cast<int>(type) <= static_cast<int>(CarPartType::Paint);
}

// The part slots in the order the attribute sum and the starter fill visit them.
constexpr CarPartType kAttributeSlotOrder[] = {CarPartType::Engine, CarPartType::Sponsor, CarPartType::Body,
                                               CarPartType::Paint,  CarPartType::Wheels,  CarPartType::Glass};

}  // namespace

std::string Lineup::GetPartName(CarPartType partType) const {
    // The cast only lets the const method share Slot; nothing is written through the pointer.
    const std::optional<std::string>* slot = Slot(const_cast<Lineup&>(*this), partType);
    return slot && *slot ? **slot : std::string();
}

std::unique_ptr<CarPart> Lineup::GetEquippedCarPart(CarPartType partType) const {
    const CarPartList* list = DVAssets::CarPartList();
    if (!list || !IsKnownPartType(partType)) return nullptr;
    return list->GetPart(partType, GetPartName(partType));
}

bool Lineup::IsCarPartEquipped(CarPartType partType, const std::string& carPartName) const {
    // Compares the slot's text without resolving it. The type check matters because GetPartName
    // gives "" for an unknown type, which would otherwise equal an empty carPartName.
    return IsKnownPartType(partType) && GetPartName(partType) == carPartName;
}

bool Lineup::IsCarPartEquipped(const CarPart& part) const {
    return IsCarPartEquipped(part.type, part.name);
}

bool Lineup::IsPartEquipped(const CarPart* part) const {
    if (!part) return false;
    // Compares with the resolved part, so a slot left empty can still match the starter part here,
    // while IsCarPartEquipped sees just the empty text.
    std::unique_ptr<CarPart> equipped = GetEquippedCarPart(part->type);
    return equipped && equipped->name == part->name;
}

bool Lineup::IsUsingStarterPart(CarPartType partType) const {
    const CarPartList* list = DVAssets::CarPartList();
    std::unique_ptr<CarPart> starter = list ? list->GetStarterPart(partType) : nullptr;
    return starter && GetPartName(partType) == starter->name;
}

FuelType Lineup::GetCurrentFuelType() const {
    const CarPartList* list = DVAssets::CarPartList();
    std::unique_ptr<Fuel> equipped = list ? list->GetFuel(fuel.value_or(std::string())) : nullptr;
    return equipped ? equipped->type : FuelType::LowTest;
}

void Lineup::EquipCarPart(const CarPart& part) {
    std::optional<std::string>* slot = Slot(*this, part.type);
    // Copied before the slot is overwritten, since the event below also reports the part being
    // replaced.
    const std::string previousName = slot && *slot ? **slot : std::string();
    if (slot) *slot = part.name;
    const CarPartList* list = DVAssets::CarPartList();
    std::unique_ptr<CarPart> previous = list ? list->GetPart(part.type, previousName) : nullptr;
    SaveSettings();
    AnnounceLineupChange();
    if (auto* channel = DVAssets::EquippedCarPartChangedEvent()) {
        // Listeners receive pointers to this local copy and to previous, both destroyed when the
        // method ends, so a listener that wants to keep a part must copy it.
        CarPart equipped;
        equipped.CopyValueFrom(part);
        channel->RaiseEvent(&equipped, previous.get());
    }
    PlayEquipSound();
}

void Lineup::EquipFuel(FuelType fuelType) {
    const CarPartList* list = DVAssets::CarPartList();
    // The lineup stores the display name, which GetCurrentFuelType looks up later. An unknown fuel
    // type leaves the old fuel in place, though the save, the event and the sound still follow.
    if (std::unique_ptr<Fuel> equipped = list ? list->GetFuel(fuelType) : nullptr)
        fuel = equipped->displayName;
    SaveSettings();
    AnnounceLineupChange();
    PlayEquipSound();
}

void Lineup::AutoEquipStarterPartsInEmptySlots() {
    const CarPartList* list = DVAssets::CarPartList();
    if (!list) return;
    bool filled = false;
    for (CarPartType type : kAttributeSlotOrder) {
        std::optional<std::string>* slot = Slot(*this, type);
        // A missing name and an empty one both count as an empty slot. Slot cannot return null
        // here because kAttributeSlotOrder holds just the six known types.
        if (*slot && !(*slot)->empty()) continue;
        if (std::unique_ptr<CarPart> starter = list->GetStarterPart(type)) {
            *slot = starter->name;
            filled = true;
        }
    }
    // Saves once after the loop however many slots were filled, and raises no lineup event.
    if (filled) SaveSettings();
}

int Lineup::GetAttributeLevel(CarAttributeType attributeType, Zone zone, bool excludeFuel) {
    // Makes this more than a read: the first call on a lineup with gaps can change it and save the
    // settings. It runs first so that the sum below uses the filled slots.
    AutoEquipStarterPartsInEmptySlots();
    // Summed in 64 bits so that large bonuses cannot overflow before the final clamp. If the parts
    // give 40, the fuel 6 and the car card 4, the result is 50.
    std::int64_t level = 0;
    if (const CarPartList* list = DVAssets::CarPartList()) {
        for (CarPartType type : kAttributeSlotOrder) {
            std::unique_ptr<CarPart> part = list->GetPart(type, GetPartName(type));
            if (!part) continue;
            level += part->GetAttributeBonusAtLevel(part->GetCurrentLevelCappedToZone(zone), attributeType);
        }
        if (!excludeFuel) {
            if (std::unique_ptr<Fuel> equipped = list->GetFuel(fuel.value_or(std::string())))
                level += equipped->GetAttributeBoost(attributeType);
        }
    }
    // The car card is added even when there is no part list. Its bonus takes no zone, so the zone
    // cap applies to the parts alone.
    const CarDefinitionList* cars = DVAssets::CarDefinitionList();
    const CarDefinition* definition = cars ? cars->GetCarDefinition(car) : nullptr;
    if (const CarCard* card = definition ? definition->carCard.get() : nullptr)
        level += card->GetAttributeBonusAtCurrentLevel(attributeType);
    return static_cast<int>(std::clamp<std::int64_t>(level, INT32_MIN, INT32_MAX));
}

int Lineup::GetTotalAttributesLevelForAllParts(Zone zone, bool excludeFuel) {
    std::int64_t total = 0;
    // Each attribute's level already includes the fuel, unless excluded, and the car card, so both
    // count towards this total in addition to the parts.
    for (CarAttributeType attribute :
         {CarAttributeType::Acceleration, CarAttributeType::Handling, CarAttributeType::Recovery,
          CarAttributeType::Suspension, CarAttributeType::TopSpeed, CarAttributeType::Traction})
        total += GetAttributeLevel(attribute, zone, excludeFuel);
    return static_cast<int>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

void QuarnStash::SetIsMaxTierHook(std::function<bool(const QuarnStash&)> hook) {
    IsMaxTierHook() = std::move(hook);
}

// Fields calls this on reading as well as writing, after visiting tierIndex, so a loaded stash is
// judged by its loaded tier. A hook that is set takes the place of the tier table.
bool QuarnStash::isMaxTier() const {
    const auto& hook = IsMaxTierHook();
    if (hook) return hook(*this);
    const QuarnStashTierTable* tiers = DV::QuarnStashTierTable();
    return tiers && tiers->IsMaxTier(tierIndex);
}

int BonusCards::GetNumCollectedCardsOfType(CardType cardType) const {
    auto it = collectedCardTypes.find(cardType);
    return it == collectedCardTypes.end() ? 0 : it->second;
}

int BonusCards::GetNumCollectedCards() const {
    // The wide total avoids overflow while adding. The clamp also turns a negative sum into 0,
    // since the saved counts are read without a range check.
    long long total = 0;
    for (const auto& [type, count] : collectedCardTypes) total += count;
    return static_cast<int>(std::clamp<long long>(total, 0, std::numeric_limits<int>::max()));
}

bool StartPackageLastShown::Adopt() {
    if (!pending_) return false;
    Pellucor::Utils::PrefsUtil::SetDateTime(preferenceKey, *pending_);
    // Forgetting the date makes a second call return false, so it cannot overwrite a newer date in
    // the preference store. Unlike SetLastShownDateUtc, this method does not call PrefsUtil::Save.
    pending_.reset();
    return true;
}

Engine::JsonValue StartPackageLastShown::ToJsonValue() const {
    // Writes the stored preference, not pending_, so a record that was read but not adopted does
    // not write its own date back.
    return Engine::Json::Write(Pellucor::Utils::PrefsUtil::GetDateTime(preferenceKey));
}

bool StartPackageLastShown::FromJsonValue(const Engine::JsonValue& json, std::string& error) {
    // Read into a local first, so a failed read leaves an earlier pending date unchanged.
    Engine::DateTime date;
    if (Engine::JsonReadResult result = Engine::Json::Read(json, date); !result) {
        error = result.error;
        return false;
    }
    pending_ = date;
    return true;
}

void StartPackage::SetDerivedStateHook(std::function<DerivedState(const StartPackage&)> hook) {
    DerivedStateHook() = std::move(hook);
}

StartPackage::DerivedState StartPackage::derivedState() const {
    const auto& hook = DerivedStateHook();
    if (hook) return hook(*this);
    // The values are matched by position and must keep the member order of DerivedState; as they
    // are all bool, a swap would still compile.
    return {isUnlocked(),       canClaimReward(),    shouldShowBuyOffer(),
            isBuyOfferActive(), isTimeToShowPopup(), isLastChance()};
}

Engine::DateTime StartPackage::GetLastShownDateUtc() const {
    return Pellucor::Utils::PrefsUtil::GetDateTime(StartPackageLastShown::preferenceKey);
}

void StartPackage::SetLastShownDateUtc(Engine::DateTime date) {
    // Goes straight to the preference store and leaves a pending date alone, so an Adopt that runs
    // later would replace this date.
    Pellucor::Utils::PrefsUtil::SetDateTime(StartPackageLastShown::preferenceKey, date);
    Pellucor::Utils::PrefsUtil::Save();
}

BotDifficultyRaceStatistics::RaceRecord& BotDifficultyRaceStatistics::EnsureRecordingEntryExists(Zone zone) {
    constexpr std::size_t kZoneCount = static_cast<std::size_t>(Zone::USA) + 1;
    // Zone values come from validated enums, so the index is within 0..USA.
    const auto index = static_cast<std::size_t>(zone);
    // Creates the list with one empty slot per zone up to USA, so later calls for those zones need
    // not grow it.
    if (!zoneRaceRecordings) zoneRaceRecordings.emplace(kZoneCount);
    // A loaded list may be shorter: with 3 entries and zone index 5 it grows to 6. It is not
    // shortened, so existing records are kept.
    if (zoneRaceRecordings->size() < index + 1) zoneRaceRecordings->resize(index + 1);
    auto& slot = (*zoneRaceRecordings)[index];
    if (!slot) slot.emplace();
    // Written on each call, so a record's zone agrees with its index whatever was loaded; results
    // already in the slot stay.
    slot->zone = zone;
    // The reference points into the vector, so a later call that grows the list can leave it
    // dangling.
    return *slot;
}

}  // namespace Pellucor::Quarnvane::PlayerProfileRecords
