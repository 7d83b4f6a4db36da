// The card-pack rules of the player profile: the four slots, a pack awarded into the first empty
// one, what each slot holds and allows, and clearing them. The timers and the opening queue are in
// PlayerProfileCardPackQueue.cpp, opening packs into the inventory in PlayerProfileCardPackOpening.cpp.
#include <algorithm>
#include <cstddef>
#include <map>
#include <string>

#include "core/logging/Log.h"
#include "core/util/TimeUtil.h"
#include "engine/core/Time.h"
#include "engine/serialization/Enum.h"
#include "hub/AssetRegistry.h"
#include "hub/DV.h"
#include "hub/assets/CardPacks.h"
#include "hub/assets/Events/Profile.h"
#include "profile/PlayerProfile.h"
#include "profile/Wallet.h"
#include "profile/definitions/CardPack.h"
#include "profile/events/CardPackAwardedEventChannel.h"
#include "profile/storage/TransactionLogStorageObject.h"
#include "remoteconfig/RemoteConfig.h"

namespace Pellucor::Quarnvane {

namespace {

using Utils::TimeUtil;

// The states of a slot's widget, in the order the widget tests them.
enum class CardPackSlotState { Empty, Locked, CanStartOpening, Opening, CanBeQueued, Queued, ReadyToOpen };
ENGINE_ENUM(CardPackSlotState, Empty, Locked, CanStartOpening, Opening, CanBeQueued, Queued, ReadyToOpen)

Engine::DateTime DeviceUtcNow() {
    return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros());
}

// Appends to the backend's transaction log when one has been restored.
void LogTransaction(TransactionType type, const std::string& source,
                    const std::map<std::string, int>& items) {
    const Wallet::Hooks& hooks = Wallet::hooks();
    // The hook may be unset, and a hook that is set may still return null. In both cases the entry
    // is dropped without a message.
    if (TransactionLogStorageObject* log = hooks.transactionLog ? hooks.transactionLog() : nullptr)
        log->LogTransaction(type, source, items);
}

// "{h}h {m}m {s}s" with whole hours, or "--" for a time already past.
std::string FormatTimeLeft(Engine::TimeSpan left) {
    if (left.Ticks() < 0) return "--";
    // Hours are taken from the total ticks, so days are folded into them: 1 day and 2 hours prints
    // as 26h. A span of exactly zero is not negative and still prints as a time.
    const long long hours = left.Ticks() / Engine::TimeSpan::TicksPerHour;
    return std::to_string(hours) + "h " + std::to_string(left.Minutes()) + "m " +
           std::to_string(left.Seconds()) + "s";
}

}  // namespace

// ---- slots ----

void PlayerProfile::RegisterCardPackEvents() {
    if (auto* channel = DVAssets::CardPackAwardedChannel())
        channel->OnEventRaised.Add(this, &PlayerProfile::LootBoxAwarded);
}

// Gives null for a missing inventory or an index outside the stored array. The pointer leads into
// the inventory's own array, so a resize invalidates it, and LeftAlignCardPackSlots can put
// another pack behind it.
PlayerProfile::CardPackSlot* PlayerProfile::SlotAt(int index) const {
    Inventory* inv = inventory();
    if (!inv || index < 0 || index >= static_cast<int>(inv->cardPackSlots.size())) return nullptr;
    return &inv->cardPackSlots[static_cast<std::size_t>(index)];
}

// Counts the slots actually stored, not numCardPackSlots, which is why loops bounded by it can use
// SlotAt's result without a null test.
int PlayerProfile::NumSlots() const {
    Inventory* inv = inventory();
    return inv ? static_cast<int>(inv->cardPackSlots.size()) : 0;
}

bool PlayerProfile::IsTutorialSlot(const CardPackSlot& slot) {
    return slot.packId == CardPackId::TutorialPack;
}

void PlayerProfile::SaveCardPackChange() const {
    if (profileDataObject) profileDataObject->Save(true);
}

void PlayerProfile::LootBoxAwarded(CardPack* cardPack, const std::string& source, Zone zone) {
    if (!cardPack) {
        Log::Error("A card pack was awarded without a pack (source {0})", source);
        return;
    }
    // With no empty slot the award is dropped here, unlogged and unsaved. The test also fails on a
    // null inventory, so the pointer below needs no check of its own.
    if (!CanGetCardPack()) return;
    Inventory* inv = inventory();
    for (CardPackSlot& slot : inv->cardPackSlots) {
        if (slot.hasCardPack) continue;
        // A new player's first packs open as fast as the tutorial pack, whatever they are.
        Engine::TimeSpan length = cardPack->timeToUnlock;
        // This covers players with 0 or 1 completed races. The length is copied into the slot, so
        // finishing more races later does not lengthen a pack already awarded.
        if (GetNumCompletedRaces() <= 1) {
            if (CardPack* tutorial = DVAssets::TutorialPack())
                length = tutorial->timeToUnlock;
            else
                Log::Error("No tutorial pack; the awarded pack keeps its own timer");
        }
        slot = CardPackSlot::NewSlot(cardPack->id, cardPack->packId, length, zone);
        LogTransaction(TransactionType::Gained, source,
                       {{std::string(Engine::EnumName(cardPack->packId)), 1}});
        SaveCardPackChange();
        // Stops after the first empty slot; without this return the same pack would fill all the
        // remaining ones.
        return;
    }
}

// Both limits matter. A stored array of two slots, both filled, passes the first test (2 is below
// 4) but fails the second (2 is not below 2).
bool PlayerProfile::CanGetCardPack() const {
    const Inventory* inv = inventory();
    if (!inv) return false;
    const auto filled = std::count_if(inv->cardPackSlots.begin(), inv->cardPackSlots.end(),
                                      [](const CardPackSlot& slot) { return slot.hasCardPack; });
    // The slot array may be shorter in a damaged file: a pack needs an empty slot to go to.
    return filled < Inventory::numCardPackSlots && filled < static_cast<long>(inv->cardPackSlots.size());
}

bool PlayerProfile::HasCardPacks() const {
    const Inventory* inv = inventory();
    if (!inv) return false;
    return std::any_of(inv->cardPackSlots.begin(), inv->cardPackSlots.end(),
                       [](const CardPackSlot& slot) { return slot.hasCardPack; });
}

// Goes past a filled slot whose pack the registry does not know and tries the next one, so null
// means that no slot holds a known pack.
CardPack* PlayerProfile::GetAnyCardPack() const {
    for (int i = 0; i < NumSlots(); ++i)
        if (const CardPackSlot* slot = SlotAt(i); slot && slot->hasCardPack)
            if (CardPack* pack = GetCardPackFromSlot(i)) return pack;
    return nullptr;
}

CardPack* PlayerProfile::GetCardPackFromSlot(int slotIndex) const {
    const Inventory* inv = inventory();
    if (!inv) {
        Log::CrashReportError("Could not find valid card pack because inventory is null!");
        return nullptr;
    }
    const CardPackSlot* slot = SlotAt(slotIndex);
    if (!slot) {
        Log::CrashReportError("Could not find valid card pack because the index is out of range: " +
                              std::to_string(slotIndex));
        return nullptr;
    }
    // An empty slot is a normal case and gives null without a crash report, unlike the two cases
    // above and an unknown pack below.
    if (!slot->hasCardPack) return nullptr;
    // The first registry entry that matches by packId or by name wins, so registry order decides
    // if two entries match in different ways. The cast passes over entries that are not card
    // packs.
    if (AssetRegistry* registry = DV::Registry())
        for (const auto& ref : registry->CardPacks.all)
            if (auto* pack = dynamic_cast<CardPack*>(ref.get()))
                if (pack->packId == slot->packId || (slot->name && pack->id == *slot->name)) return pack;
    Log::CrashReportError("Could not find valid card pack! slot.name: " + slot->name.value_or(""));
    return nullptr;
}

// Stays true once the timer has run out, because a finished pack still counts as opening until its
// slot is cleared. CanOpenCardPack tells the two apart.
bool PlayerProfile::IsCardPackBeingOpened(int slotIndex) const {
    const CardPackSlot* slot = SlotAt(slotIndex);
    return slot && slot->isOpening();
}

// A queued slot can already hold a projected unlock time from RefreshCardPackUnlockQueue. That
// time is not given out here; such a slot yields MinValue like an empty one.
Engine::DateTime PlayerProfile::GetCardPackUnlockTime(int slotIndex) const {
    const CardPackSlot* slot = SlotAt(slotIndex);
    return slot && slot->isOpening() ? slot->unlockTime : Engine::DateTime::MinValue();
}

bool PlayerProfile::CanStartOpeningCardPack(int slotIndex) const {
    const CardPackSlot* slot = SlotAt(slotIndex);
    if (!slot || !GetCardPackFromSlot(slotIndex)) return false;
    if (!slot->hasCardPack || slot->isOpening() || slot->queueIndex != 0) return false;
    for (int i = 0; i < NumSlots(); ++i) {
        if (i == slotIndex) continue;
        const CardPackSlot* other = SlotAt(i);
        if (!other->hasCardPack) continue;
        // Only a pack whose timer is still running blocks another. One that has finished and waits
        // to be collected does not.
        if (other->isOpening() && !CanOpenCardPack(i)) return false;
        // A waiting queue blocks starting even when nothing is opening.
        if (other->queueIndex > 0) return false;
    }
    // The tutorial pack is timed by the device clock, so it can start offline. Other packs need
    // server time for their unlock time.
    return IsTutorialSlot(*slot) || TimeUtil::hasServerTime();
}

bool PlayerProfile::CanOpenCardPack(int slotIndex) const {
    const CardPackSlot* slot = SlotAt(slotIndex);
    return slot && slot->hasCardPack && slot->isOpening() && GetSlotTimeLeft(slotIndex).Ticks() <= 0;
}

// Queueing is for the time when another pack's timer is running. With none running this is false,
// and CanStartOpeningCardPack is the test that applies.
bool PlayerProfile::CanQueueCardPack(int slotIndex) const {
    const CardPackSlot* slot = SlotAt(slotIndex);
    if (!slot || !slot->hasCardPack || slot->isOpening() || slot->queueIndex > 0) return false;
    return GetFirstOpeningCardPackSlotIndex() != -1 &&
           GetNumCardPacksInOpeningQueue() < RemoteConfig::CardPacks::maxCardPacksInQueue();
}

void PlayerProfile::ClearSlot(int slotIndex) {
    CardPackSlot* slot = inventory() ? inventory()->GetCardPackSlot(slotIndex) : nullptr;
    if (!slot) return;
    // Must come before the slot is overwritten, since the place is read from it. With places 1, 2
    // and 3, clearing place 2 moves 3 up to 2.
    if (slot->queueIndex > 0) RemovePackFromQueue(slot->queueIndex);
    *slot = CardPackSlot::EmptySlot();
    // After this call the local pointer and any slot index a caller kept may refer to a different
    // pack.
    LeftAlignCardPackSlots();
    // Runs last, so the remaining queue is timed from the slots as they now stand, without the
    // cleared pack.
    RefreshCardPackUnlockQueue();
}

// Keeps the packs in their order. The empty slots passed so far lie directly before slot i, so the
// swap target is the first of them: empty, A, empty, B becomes A, empty, empty, B and then A, B,
// empty, empty.
void PlayerProfile::LeftAlignCardPackSlots() {
    Inventory* inv = inventory();
    if (!inv) return;
    std::size_t empty = 0;
    for (std::size_t i = 0; i < inv->cardPackSlots.size(); ++i) {
        if (!inv->cardPackSlots[i].hasCardPack)
            ++empty;
        else if (empty > 0)
            std::swap(inv->cardPackSlots[i], inv->cardPackSlots[i - empty]);
    }
}

void PlayerProfile::DebugPrintCardPackSlots() {
    std::string text;
    for (int i = 0; i < NumSlots(); ++i) {
        // The slot widget's state rule, which also starts a queued pack whose turn has come.
        CardPackSlotState state = CardPackSlotState::Locked;
        if (!SlotAt(i)->hasCardPack) {
            state = CardPackSlotState::Empty;
        } else {
            // Done before the state is worked out, so a pack that starts now is listed as Opening.
            // It does not call RefreshCardPackUnlockQueue, which calls this method, so the two
            // cannot recurse.
            StartOpeningQueuedCardPackIfNeeded(i);
            // The order of these tests matters: a finished pack also passes IsCardPackBeingOpened
            // and would be listed as Opening if that came first.
            if (CanOpenCardPack(i))
                state = CardPackSlotState::ReadyToOpen;
            else if (IsCardPackBeingOpened(i))
                state = CardPackSlotState::Opening;
            else if (CanStartOpeningCardPack(i))
                state = CardPackSlotState::CanStartOpening;
            else if (CanQueueCardPack(i))
                state = CardPackSlotState::CanBeQueued;
            else if (IsCardPackSlotQueued(i))
                state = CardPackSlotState::Queued;
        }
        const CardPackSlot& slot = *SlotAt(i);
        text += "Slot " + std::to_string(i) + ": " + std::string(Engine::EnumName(state));
        if (state == CardPackSlotState::Opening || state == CardPackSlotState::Queued)
            text += " (Queue: " + std::to_string(slot.queueIndex) +
                    ", Time left: " + FormatTimeLeft(slot.unlockTime - DeviceUtcNow()) + ")";
        else if (state == CardPackSlotState::ReadyToOpen)
            text += " (Queue: " + std::to_string(slot.queueIndex) + ")";
        text += "\n";
    }
    Engine::Debug::Log(text);
}

void PlayerProfile::ClearUnknownCardPackSlots() {
    Inventory* inv = inventory();
    if (!inv) return;
    // The game shows four slots: a damaged file with fewer gets empty ones, extra ones are dropped.
    if (inv->cardPackSlots.size() != static_cast<std::size_t>(Inventory::numCardPackSlots)) {
        Log::Warning("The profile holds {0} card-pack slots; keeping {1}", inv->cardPackSlots.size(),
                     Inventory::numCardPackSlots);
        // Shrinking cuts from the end of the array, so packs stored beyond the fourth slot are
        // lost.
        inv->cardPackSlots.resize(static_cast<std::size_t>(Inventory::numCardPackSlots));
    }
    // From the last slot down: clearing compacts the slots behind the cleared one, which have been
    // checked already, so every slot is looked at exactly once. Empty slots stay as they are.
    for (int i = NumSlots() - 1; i >= 0; --i)
        if (SlotAt(i)->hasCardPack && !GetCardPackFromSlot(i)) ClearSlot(i);
}

// ---- developer actions ----

void PlayerProfile::DEBUG_AwardCardPack(CardPack* lootBox, Zone zone) {
    LootBoxAwarded(lootBox, "debug_award_lootbox", zone);
}

void PlayerProfile::DEBUG_AwardTutorialCardPack() {
    LootBoxAwarded(DVAssets::TutorialPack(), "debug_award_lootbox", Zone::NewZealand);
}

}  // namespace Pellucor::Quarnvane
