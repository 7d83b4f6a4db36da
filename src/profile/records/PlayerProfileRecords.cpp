#include "profile/records/PlayerProfileRecords.h"

#include <cstddef>
#include <utility>

#include "core/logging/Log.h"
#include "core/util/PrefsUtil.h"

namespace Pellucor::Quarnvane::PlayerProfileRecords {

namespace {

std::function<bool(const QuarnStash&)>& IsMaxTierHook() {
    static std::function<bool(const QuarnStash&)> hook;
    return hook;
}

std::function<StartPackage::DerivedState(const StartPackage&)>& DerivedStateHook() {
    static std::function<StartPackage::DerivedState(const StartPackage&)> hook;
    return hook;
}

}  // namespace

CardPackSlot CardPackSlot::NewSlot(const std::string& name, CardPackId packId, Engine::TimeSpan timeToUnlock,
                                   Zone zone) {
    CardPackSlot slot;
    slot.hasCardPack = true;
    slot.name = name;
    slot.packId = packId;
    slot.zone = zone;
    slot.timeToUnlock = timeToUnlock;
    return slot;
}

int Inventory::GetNumOfferPurchases(const std::string& offerId) const {
    auto it = numOfferPurchases.find(offerId);
    return it == numOfferPurchases.end() ? 0 : it->second;
}

void Inventory::SetNumOfferPurchases(const std::string& offerId, int count) {
    numOfferPurchases[offerId] = count;
}

CardPackSlot* Inventory::GetCardPackSlot(int index) {
    return const_cast<CardPackSlot*>(std::as_const(*this).GetCardPackSlot(index));
}

const CardPackSlot* Inventory::GetCardPackSlot(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= cardPackSlots.size()) {
        Log::Error("No card-pack slot {0}: the inventory has {1}", index, cardPackSlots.size());
        return nullptr;
    }
    return &cardPackSlots[static_cast<std::size_t>(index)];
}

void QuarnStash::SetIsMaxTierHook(std::function<bool(const QuarnStash&)> hook) {
    IsMaxTierHook() = std::move(hook);
}

bool QuarnStash::isMaxTier() const {
    const auto& hook = IsMaxTierHook();
    return hook ? hook(*this) : false;
}

bool StartPackageLastShown::Adopt() {
    if (!pending_) return false;
    Pellucor::Utils::PrefsUtil::SetDateTime(preferenceKey, *pending_);
    pending_.reset();
    return true;
}

Engine::JsonValue StartPackageLastShown::ToJsonValue() const {
    return Engine::Json::Write(Pellucor::Utils::PrefsUtil::GetDateTime(preferenceKey));
}

bool StartPackageLastShown::FromJsonValue(const Engine::JsonValue& json, std::string& error) {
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
    return hook ? hook(*this) : DerivedState{};
}

BotDifficultyRaceStatistics::RaceRecord& BotDifficultyRaceStatistics::EnsureRecordingEntryExists(Zone zone) {
    constexpr std::size_t kZoneCount = static_cast<std::size_t>(Zone::USA) + 1;
    // Zone values come from validated enums, so the index is within 0..USA.
    const auto index = static_cast<std::size_t>(zone);
    if (!zoneRaceRecordings) zoneRaceRecordings.emplace(kZoneCount);
    if (zoneRaceRecordings->size() < index + 1) zoneRaceRecordings->resize(index + 1);
    auto& slot = (*zoneRaceRecordings)[index];
    if (!slot) slot.emplace();
    slot->zone = zone;
    return *slot;
}

}  // namespace Pellucor::Quarnvane::PlayerProfileRecords
