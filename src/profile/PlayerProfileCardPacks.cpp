// The card-pack rules of the player profile: the four slots with their unlock timers and queue,
// and opening packs into the inventory.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/logging/Log.h"
#include "core/util/TimeUtil.h"
#include "engine/core/Time.h"
#include "engine/serialization/Enum.h"
#include "hub/AssetRegistry.h"
#include "hub/DV.h"
#include "profile/EconomyTables.h"
#include "profile/PlayerProfile.h"
#include "profile/Wallet.h"
#include "profile/definitions/CarPart.h"
#include "profile/definitions/CardPack.h"
#include "profile/events/CardPackAwardedEventChannel.h"
#include "profile/events/CardPackEventChannel.h"
#include "profile/events/FuelChangedEventChannel.h"
#include "profile/storage/TransactionLogStorageObject.h"
#include "remoteconfig/RemoteConfig.h"
#include "services/Attribution.h"
#include "services/SendAnalyticsEventChannel.h"

namespace Pellucor::Quarnvane {

namespace {

using Analytics::AnalyticsParameter;
using Utils::TimeUtil;
using AnalyticsEvent = Analytics::Analytics::Event;

// The states of a slot's widget, in the order the widget tests them.
enum class CardPackSlotState { Empty, Locked, CanStartOpening, Opening, CanBeQueued, Queued, ReadyToOpen };
ENGINE_ENUM(CardPackSlotState, Empty, Locked, CanStartOpening, Opening, CanBeQueued, Queued, ReadyToOpen)

PlayerProfile::CardPackPopup& OpeningPopup() {
    // One popup shared by all PlayerProfile objects. As a local static it is created on first use,
    // so SetCardPackOpeningPopup can be called at any point of start-up.
    static PlayerProfile::CardPackPopup show;
    return show;
}

Engine::DateTime DeviceUtcNow() {
    // The device clock is available without a server connection, which is why the tutorial pack's
    // timer is based on it.
    return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros());
}

// a + b held inside the int range: amounts come from sheets and saved files.
int SaturatingAdd(int a, int b) {
    // The sum is formed in 64 bits, where two ints cannot overflow, and is clamped afterwards:
    // 2147483647 plus 1 stays 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void SendAnalytics(AnalyticsEvent event, std::vector<AnalyticsParameter> parameters) {
    // Without a channel the event is lost silently, so callers need no check before sending.
    if (SendAnalyticsEventChannel* channel = DV::SendAnalyticsEventChannel())
        channel->RaiseEvent(event, parameters);
}

// Appends to the backend's transaction log when one has been restored.
void LogTransaction(TransactionType type, const std::string& source,
                    const std::map<std::string, int>& items) {
    const Wallet::Hooks& hooks = Wallet::hooks();
    // Logging is optional: an unset hook or a null log skips the entry, and the caller's change to
    // the profile goes ahead.
    if (TransactionLogStorageObject* log = hooks.transactionLog ? hooks.transactionLog() : nullptr)
        log->LogTransaction(type, source, items);
}

void RaiseWasQueued(CardPack* pack, Zone zone) {
    // Raised when a pack joins the queue and also when its timer starts, so a listener can hear of
    // the same pack twice.
    if (CardPackEventChannel* channel = DV::CardPackWasQueuedChannel()) channel->RaiseEvent(pack, zone);
}

// "{h}h {m}m {s}s" with whole hours, or "--" for a time already past.
std::string FormatTimeLeft(Engine::TimeSpan left) {
    if (left.Ticks() < 0) return "--";
    // Uses the whole span rather than an hour-of-day part, so a timer longer than a day keeps its
    // full length: 30 hours prints as 30h.
    const long long hours = left.Ticks() / Engine::TimeSpan::TicksPerHour;
    return std::to_string(hours) + "h " + std::to_string(left.Minutes()) + "m " +
           std::to_string(left.Seconds()) + "s";
}

}  // namespace

// ---- slots ----

void PlayerProfile::RegisterCardPackEvents() {
    // From here on, awards raised on the channel arrive in LootBoxAwarded. If the channel is
    // missing, nothing is registered and nothing is logged.
    if (auto* channel = DV::CardPackAwardedChannel())
        channel->OnEventRaised.Add(this, &PlayerProfile::LootBoxAwarded);
}

void PlayerProfile::SetCardPackOpeningPopup(CardPackPopup show) {
    // Replaces the popup set before. OpenAndShowCardPack looks it up at the moment of showing, so
    // a change applies from the next opening.
    OpeningPopup() = std::move(show);
}

// The one bounds-checked way to a slot in these rules. Callers that pass an outside index must
// test for null; loops up to NumSlots need not.
PlayerProfile::CardPackSlot* PlayerProfile::SlotAt(int index) const {
    Inventory* inv = inventory();
    if (!inv || index < 0 || index >= static_cast<int>(inv->cardPackSlots.size())) return nullptr;
    return &inv->cardPackSlots[static_cast<std::size_t>(index)];
}

// Zero for a missing inventory, which makes every loop over the slots end at once instead of
// needing its own null check.
int PlayerProfile::NumSlots() const {
    Inventory* inv = inventory();
    return inv ? static_cast<int>(inv->cardPackSlots.size()) : 0;
}

bool PlayerProfile::IsTutorialSlot(const CardPackSlot& slot) {
    return slot.packId == CardPackId::TutorialPack;
}

// Without a data object the change stays in memory only, and the caller is not told.
void PlayerProfile::SaveCardPackChange() const {
    if (profileDataObject) profileDataObject->Save(true);
}

void PlayerProfile::LootBoxAwarded(CardPack* cardPack, const std::string& source, Zone zone) {
    if (!cardPack) {
        Log::Error("A card pack was awarded without a pack (source {0})", source);
        return;
    }
    // Returns without a message when all slots are full. An award is not kept for later, so a
    // source that must not lose its pack has to ask CanGetCardPack first.
    if (!CanGetCardPack()) return;
    Inventory* inv = inventory();
    for (CardPackSlot& slot : inv->cardPackSlots) {
        if (slot.hasCardPack) continue;
        // A new player's first packs open as fast as the tutorial pack, whatever they are.
        Engine::TimeSpan length = cardPack->timeToUnlock;
        // At 0 or 1 completed races the tutorial pack's length replaces the awarded one's. Only
        // the timer changes: the slot keeps the id, packId and zone of the awarded pack.
        if (GetNumCompletedRaces() <= 1) {
            if (CardPack* tutorial = DV::TutorialPack())
                length = tutorial->timeToUnlock;
            else
                Log::Error("No tutorial pack; the awarded pack keeps its own timer");
        }
        slot = CardPackSlot::NewSlot(cardPack->id, cardPack->packId, length, zone);
        LogTransaction(TransactionType::Gained, source,
                       {{std::string(Engine::EnumName(cardPack->packId)), 1}});
        // Saved after the slot is filled, so that the stored profile contains the new pack.
        SaveCardPackChange();
        return;
    }
}

// The filled slots are checked against the fixed limit and against the stored array.
// LootBoxAwarded relies on true meaning that its loop will find an empty slot.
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

// Null can also mean that slots are filled with packs the registry does not know; HasCardPacks is
// true in that case.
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
    if (!slot->hasCardPack) return nullptr;
    // Either the packId or the stored name is enough for a match, so a slot is still resolved when
    // only one of the two agrees with the registry. An optional name that is unset is never
    // compared.
    if (AssetRegistry* registry = DV::Registry())
        for (const auto& ref : registry->CardPacks.all)
            if (auto* pack = dynamic_cast<CardPack*>(ref.get()))
                if (pack->packId == slot->packId || (slot->name && pack->id == *slot->name)) return pack;
    Log::CrashReportError("Could not find valid card pack! slot.name: " + slot->name.value_or(""));
    return nullptr;
}

// Reads only the slot's flag, not the clock, so it is true for a running timer and for one that
// has run out.
bool PlayerProfile::IsCardPackBeingOpened(int slotIndex) const {
    const CardPackSlot* slot = SlotAt(slotIndex);
    return slot && slot->isOpening();
}

// MinValue stands for "no running or finished timer", so callers must test for it before doing
// arithmetic with the result.
Engine::DateTime PlayerProfile::GetCardPackUnlockTime(int slotIndex) const {
    const CardPackSlot* slot = SlotAt(slotIndex);
    return slot && slot->isOpening() ? slot->unlockTime : Engine::DateTime::MinValue();
}

bool PlayerProfile::CanStartOpeningCardPack(int slotIndex) const {
    const CardPackSlot* slot = SlotAt(slotIndex);
    if (!slot || !GetCardPackFromSlot(slotIndex)) return false;
    // A pack with a place in the queue cannot be started by hand;
    // StartOpeningQueuedCardPackIfNeeded starts it when its turn comes.
    if (!slot->hasCardPack || slot->isOpening() || slot->queueIndex != 0) return false;
    for (int i = 0; i < NumSlots(); ++i) {
        if (i == slotIndex) continue;
        const CardPackSlot* other = SlotAt(i);
        if (!other->hasCardPack) continue;
        // At most one timer may run at a time through this path. A finished pack in another slot
        // is let through, so the player need not collect it first.
        if (other->isOpening() && !CanOpenCardPack(i)) return false;
        // A waiting queue blocks starting even when nothing is opening.
        if (other->queueIndex > 0) return false;
    }
    return IsTutorialSlot(*slot) || TimeUtil::hasServerTime();
}

// Time left of exactly zero is enough. Offline, GetSlotTimeLeft returns the full length for a
// normal pack, so it does not become ready until server time is back.
bool PlayerProfile::CanOpenCardPack(int slotIndex) const {
    const CardPackSlot* slot = SlotAt(slotIndex);
    return slot && slot->hasCardPack && slot->isOpening() && GetSlotTimeLeft(slotIndex).Ticks() <= 0;
}

bool PlayerProfile::CanQueueCardPack(int slotIndex) const {
    const CardPackSlot* slot = SlotAt(slotIndex);
    // A pack that is already opening or waiting is refused, so it cannot be given a second place.
    if (!slot || !slot->hasCardPack || slot->isOpening() || slot->queueIndex > 0) return false;
    return GetFirstOpeningCardPackSlotIndex() != -1 &&
           GetNumCardPacksInOpeningQueue() < RemoteConfig::CardPacks::maxCardPacksInQueue();
}

bool PlayerProfile::isOpeningCardPack() const {
    return GetFirstOpeningCardPackSlotIndex() != -1;
}

// Counts places, not packs: a slot with a place above 0 is included whatever its other fields say.
// AddCardPackToQueue takes the next place from this number.
int PlayerProfile::GetNumCardPacksInOpeningQueue() const {
    int count = 0;
    for (int i = 0; i < NumSlots(); ++i)
        if (SlotAt(i)->queueIndex > 0) ++count;
    return count;
}

// Finished packs are passed over, so -1 means that no timer is running, even if a ready pack is
// waiting to be collected.
int PlayerProfile::GetFirstOpeningCardPackSlotIndex() const {
    for (int i = 0; i < NumSlots(); ++i) {
        const CardPackSlot* slot = SlotAt(i);
        if (slot->hasCardPack && slot->isOpening() && !CanOpenCardPack(i)) return i;
    }
    return -1;
}

Engine::DateTime PlayerProfile::GetSlotUnlockTime(int index) const {
    const CardPackSlot* slot = inventory() ? inventory()->GetCardPackSlot(index) : nullptr;
    if (!slot) return Engine::DateTime::MinValue();
    // Tested before the server-time check so that the tutorial pack can start offline.
    // GetSlotTimeLeft uses the same device clock for it, and the two must stay in step.
    if (IsTutorialSlot(*slot)) return DeviceUtcNow() + slot->timeToUnlock;
    if (!TimeUtil::hasServerTime()) {
        Log::Error("No server time to start the timer of card-pack slot {0}", index);
        return Engine::DateTime::MinValue();
    }
    // Server time keeps a change of the device clock from shortening the wait.
    return TimeUtil::serverTimeNow() + slot->timeToUnlock;
}

Engine::TimeSpan PlayerProfile::GetSlotTimeLeft(int index) const {
    const CardPackSlot* slot = inventory() ? inventory()->GetCardPackSlot(index) : nullptr;
    if (!slot) return Engine::TimeSpan();
    if (IsTutorialSlot(*slot)) return slot->unlockTime - DeviceUtcNow();
    // Without server time the remaining wait is unknown, so the full length is reported. For a
    // pack of 3 hours that means 3 hours left, even if 1 hour has passed.
    if (!TimeUtil::hasServerTime()) return slot->timeToUnlock;
    return slot->unlockTime - TimeUtil::serverTimeNow();
}

void PlayerProfile::StartOpeningCardPack(int slotIndex) {
    // This test also guarantees a valid slot, a known pack, and either server time or a tutorial
    // pack, all of which the lines below rely on.
    if (!CanStartOpeningCardPack(slotIndex)) return;
    CardPackSlot* slot = SlotAt(slotIndex);
    slot->setIsOpening(true);
    slot->unlockTime = GetSlotUnlockTime(slotIndex);
    // CanStartOpeningCardPack lets through only packs with place 0, and RemovePackFromQueue
    // ignores places below 1, so nothing is renumbered on this path.
    RemovePackFromQueue(slot->queueIndex);
    SaveCardPackChange();
    SendAnalytics(AnalyticsEvent::start_lootbox_countdown, {});
    RaiseWasQueued(GetCardPackFromSlot(slotIndex), slot->zone);
}

void PlayerProfile::AddCardPackToQueue(int slotIndex) {
    if (!CanQueueCardPack(slotIndex)) return;
    // The pack has no place yet and so is not in the count: with two packs waiting it gets place
    // 3, the end of the queue.
    SlotAt(slotIndex)->queueIndex = GetNumCardPacksInOpeningQueue() + 1;
    // Gives the new pack its projected unlock time, so it has to run before the save below.
    RefreshCardPackUnlockQueue();
    SaveCardPackChange();
    // The refresh never moves slots, so the index still names the same pack.
    RaiseWasQueued(GetCardPackFromSlot(slotIndex), SlotAt(slotIndex)->zone);
}

// Closes the gap by moving the given place and all later ones down by one. Removing place 1 from
// 1, 2, 3 leaves 0, 1, 2, and 0 means not queued. The parameter must stay a copy: callers pass a
// slot's own place, which this loop changes.
void PlayerProfile::RemovePackFromQueue(int queueIndex) {
    if (queueIndex < 1) return;
    for (int i = 0; i < NumSlots(); ++i)
        if (CardPackSlot* slot = SlotAt(i); slot->queueIndex >= queueIndex) --slot->queueIndex;
}

// Meant for places from 1 up, since 0 is shared by all slots that are not queued. If a saved file
// repeats a place, the lowest slot wins.
int PlayerProfile::GetCardPackSlotFromQueueIndex(int queueIndex) const {
    for (int i = 0; i < NumSlots(); ++i)
        if (SlotAt(i)->queueIndex == queueIndex) return i;
    return -1;
}

bool PlayerProfile::IsCardPackSlotQueued(int slotIndex) const {
    const CardPackSlot* slot = SlotAt(slotIndex);
    return slot && slot->hasCardPack && slot->queueIndex > 0 && !slot->isOpening();
}

// Works out the unlock time of each waiting pack by adding up lengths from the pack now opening.
// If that one ends at 12:00, waiting packs of 3 and 8 hours get 15:00 and 23:00. Offline or with
// an empty queue the stored times are left alone.
void PlayerProfile::RefreshCardPackUnlockQueue() {
    const int queued = GetNumCardPacksInOpeningQueue();
    if (queued == 0 || !TimeUtil::hasServerTime()) return;
    const Engine::DateTime now = TimeUtil::serverTimeNow();

    // The chain starts at the opening pack that finishes last.
    const CardPackSlot* anchor = nullptr;
    for (int i = 0; i < NumSlots(); ++i) {
        const CardPackSlot* slot = SlotAt(i);
        if (slot->isOpening() && (!anchor || slot->unlockTime > anchor->unlockTime)) anchor = slot;
    }
    // A finished anchor keeps its past time as the base, so time spent away counts. If it ended at
    // 12:00 and it is now 14:00, a waiting 3-hour pack gets 15:00 and has one hour left. With no
    // anchor the first waiting pack starts from now.
    Engine::DateTime base = anchor && anchor->hasCardPack ? anchor->unlockTime : now;
    const long long start = anchor ? anchor->queueIndex : 0;

    // The queued packs in place order as they stand now; starting one renumbers those behind it.
    std::vector<int> chain;
    for (long long place = start + 1; place <= start + queued; ++place) {
        // Places come from the saved file and may be huge. The 64-bit counter and this check keep
        // the cast below within int.
        if (place > std::numeric_limits<int>::max()) break;
        if (const int index = GetCardPackSlotFromQueueIndex(static_cast<int>(place)); index >= 0)
            chain.push_back(index);
    }
    // Works from the list made above because starting a pack shifts the places. With places 1 and
    // 2, starting the first turns 2 into 1, and a fresh search for place 2 would find nothing.
    for (int index : chain) {
        CardPackSlot* slot = SlotAt(index);
        // Written before the start test, which reads it. When the base is the present moment, the
        // time equals now plus the length and the pack starts at once.
        slot->unlockTime = base + slot->timeToUnlock;
        StartOpeningQueuedCardPackIfNeeded(index);
        base = slot->unlockTime;
    }
    // An opening pack that still carries a place would count as waiting and use up room under the
    // queue limit.
    for (int i = 0; i < NumSlots(); ++i)
        if (CardPackSlot* slot = SlotAt(i); slot->isOpening() && slot->queueIndex > 0)
            RemovePackFromQueue(slot->queueIndex);
    DebugPrintCardPackSlots();
}

void PlayerProfile::StartOpeningQueuedCardPackIfNeeded(int slotIndex) {
    if (!TimeUtil::hasServerTime()) return;
    CardPackSlot* slot = SlotAt(slotIndex);
    // The flag and place checks make repeated calls harmless: once started, a pack is not started,
    // saved or reported again.
    if (!slot || !slot->hasCardPack || slot->queueIndex < 1 || slot->isOpening()) return;
    // Its own timer must start once the unlock time is no more than its length away.
    if (slot->unlockTime > TimeUtil::serverTimeNow() + slot->timeToUnlock) return;
    // The unlock time is left as the queue refresh set it rather than counted anew from now, so a
    // late call does not prolong the wait.
    slot->setIsOpening(true);
    RemovePackFromQueue(slot->queueIndex);
    SaveCardPackChange();
    SendAnalytics(AnalyticsEvent::start_lootbox_countdown, {});
    RaiseWasQueued(GetCardPackFromSlot(slotIndex), slot->zone);
}

void PlayerProfile::ReduceUnlockTime(int index, Engine::TimeSpan timeReduction) {
    CardPackSlot* slot = SlotAt(index);
    if (!slot) return;
    slot->unlockTime -= timeReduction;
    // Passes the gain on to the waiting packs. If the opening pack moves from 12:00 to 11:00, a
    // 3-hour pack behind it moves from 15:00 to 14:00.
    RefreshCardPackUnlockQueue();
    SaveCardPackChange();
}

void PlayerProfile::ClearSlot(int slotIndex) {
    CardPackSlot* slot = inventory() ? inventory()->GetCardPackSlot(slotIndex) : nullptr;
    if (!slot) return;
    // The place is needed to close the gap in the queue, and the next line wipes it.
    if (slot->queueIndex > 0) RemovePackFromQueue(slot->queueIndex);
    *slot = CardPackSlot::EmptySlot();
    LeftAlignCardPackSlots();
    // Comes after the slots have moved, because the refresh works with slot indices that
    // compaction would make stale.
    RefreshCardPackUnlockQueue();
}

// One pass is enough: at each filled slot the count of empty ones before it is the distance the
// pack has to move left. Until the first gap nothing is swapped, and empty slots collect at the
// end.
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

std::vector<RewardCard> PlayerProfile::OpenCardPackInSlot(int index) {
    const CardPackSlot* slot = inventory() ? inventory()->GetCardPackSlot(index) : nullptr;
    if (!slot) return {};
    // The lower of the two zones is used, so a pack from a zone the player has not unlocked gives
    // contents for the unlocked one. Zone values must therefore stay in order of progress.
    const Zone zone = std::min(profileData()->unlockedZone, slot->zone);
    CardPack* pack = GetCardPackFromSlot(index);
    // Zone and pack are read beforehand because this overwrites the slot and shifts others into
    // its place; the slot pointer must not be used after it.
    ClearSlot(index);
    if (!pack) {
        // The slot is emptied all the same; keep that.
        SaveCardPackChange();
        return {};
    }
    // No save is needed here, since AddPackContentsToInventory saves once the contents are
    // granted.
    return OpenCardPack(pack, zone);
}

void PlayerProfile::DebugPrintCardPackSlots() {
    std::string text;
    for (int i = 0; i < NumSlots(); ++i) {
        // The slot widget's state rule, which also starts a queued pack whose turn has come.
        CardPackSlotState state = CardPackSlotState::Locked;
        if (!SlotAt(i)->hasCardPack) {
            state = CardPackSlotState::Empty;
        } else {
            // Printing can therefore change the profile: a pack started here is saved and reported
            // through its events.
            StartOpeningQueuedCardPackIfNeeded(i);
            // Ready is asked first because the flag for opening is still set on a finished pack.
            // Locked remains for a filled slot that passes none of the tests.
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
    // Loading code can call this on any stored array: it ends with the fixed number of slots, and
    // the packs that the registry cannot resolve are gone.
    Inventory* inv = inventory();
    if (!inv) return;
    // The game shows four slots: a damaged file with fewer gets empty ones, extra ones are dropped.
    if (inv->cardPackSlots.size() != static_cast<std::size_t>(Inventory::numCardPackSlots)) {
        Log::Warning("The profile holds {0} card-pack slots; keeping {1}", inv->cardPackSlots.size(),
                     Inventory::numCardPackSlots);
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
    LootBoxAwarded(DV::TutorialPack(), "debug_award_lootbox", Zone::NewZealand);
}

void PlayerProfile::DEBUG_SkipAllCardPackTimers() {
    for (int i = 0; i < NumSlots(); ++i) {
        if (!SlotAt(i)->hasCardPack) continue;
        // StartOpeningCardPack may refuse, but the timer below is moved either way. Setting each
        // timer to the present before going on matters, as a running one would block the next slot
        // from starting.
        if (!SlotAt(i)->isOpening()) StartOpeningCardPack(i);
        SlotAt(i)->unlockTime = DeviceUtcNow();
    }
}

// Opening and waiting packs are moved by the same amount, so their spacing is kept without a queue
// refresh: 12:00 and 15:00 less 3600 seconds become 11:00 and 14:00.
void PlayerProfile::DEBUG_ReduceCardPackTimers(int secondsToReduce) {
    for (int i = 0; i < NumSlots(); ++i)
        if (CardPackSlot* slot = SlotAt(i); slot->hasCardPack && (slot->isOpening() || slot->queueIndex > 0))
            slot->unlockTime -= Engine::TimeSpan::FromSeconds(secondsToReduce);
    SaveCardPackChange();
}

// ---- opening ----

std::vector<RewardCard> PlayerProfile::OpenCardPack(CardPack* cardPack, Zone zone) {
    if (!cardPack || !profileData()) {
        Log::Error("Cannot open a card pack: {0}", cardPack ? "no profile" : "no pack");
        return {};
    }
    // The contents are fixed once here; the grant, the analytics and the returned list for the
    // popup all use this one list.
    std::vector<RewardCard> contents = cardPack->GetContents(zone);
    // Asked before the pack is counted: the bonus belongs to the pack's own number.
    const int bonus = DV::CuratedCardPackTable() ? DV::CuratedCardPackTable()->GetGemsInRegularPack() : 0;
    // Added to the list rather than paid out separately, so the bonus gems are granted, logged,
    // reported and shown like the other cards.
    if (bonus > 0) contents.emplace_back("Gems", Zone::NewZealand, CardType::HardCurrency, bonus);
    ProfileData* data = profileData();
    // Raised before the contents are granted, because that call ends with the save and the new
    // count should be part of it.
    data->totalCardPacksOpened = SaturatingAdd(data->totalCardPacksOpened, 1);
    AddPackContentsToInventory(contents, cardPack->analyticsName);
    SendCardPackOpenedAnalyticsEvent(*cardPack, contents);
    if (CardPackEventChannel* consumed = DV::CardPackConsumedChannel()) consumed->RaiseEvent(cardPack, zone);
    // The count includes level-up packs, so this holds only if no pack of either kind was opened
    // before.
    if (data->totalCardPacksOpened == 1) {
        // The first pack opened on the first day since install is an attribution milestone.
        if (Pellucor::Attribution::IsOnDay0()) Pellucor::Attribution::OpenFirstCardPackOnDay0();
    }
    return contents;
}

// Like OpenCardPack, but contents and bonus depend on the player level instead of a zone and the
// running pack count. It raises no consumed event and does not test the first-pack milestone.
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

void PlayerProfile::OpenAndShowCardPack(CardPack* cardPack, int amount, bool addBonusCard,
                                        std::function<void()> onComplete) {
    const Zone zone = profileData() ? profileData()->unlockedZone : Zone::NewZealand;
    std::vector<RewardCard> contents;
    // Each round is a full opening with its own count, save and analytics; only the display is
    // combined. An amount of 0 or less opens nothing, yet the popup is still called with an empty
    // list.
    for (int i = 0; i < amount; ++i) {
        std::vector<RewardCard> opened = OpenCardPack(cardPack, zone);
        contents.insert(contents.end(), opened.begin(), opened.end());
    }
    if (OpeningPopup()) {
        OpeningPopup()(cardPack, contents, addBonusCard, std::move(onComplete));
    } else {
        Log::Error("No card-pack opening popup to show the contents");
        // The callback is run here so that a caller waiting for the popup to close can continue.
        // An empty std::function would throw if called, hence the test.
        if (onComplete) onComplete();
    }
}

// Sorts the cards by kind first, so the wallet gets one combined gain and the fuel event is raised
// once per pack, then writes one log entry and saves once.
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
        // The key joins name and card type, so equal names of different types stay apart. Two
        // "Gems" cards of 5 and 10 with the same type become one item of 15.
        int& item = items[card.name + std::string(Engine::EnumName(card.cardType))];
        item = SaturatingAdd(item, card.amount);
    }
    if (!currency.empty()) AddCurrencyToWallet(currency, cardPackId);
    if (!parts.empty()) AddCarPartsToInventory(parts);
    // Passes false because the save at the end of this method covers the fuel as well.
    if (!fuel.empty()) AddFuelToInventory(fuel, false);
    if (!cars.empty()) AddCarCardsToInventory(cars);
    LogTransaction(TransactionType::Gained, cardPackId, items);
    SaveCardPackChange();
}

void PlayerProfile::SendCardPackOpenedAnalyticsEvent(const CardPack& cardPack,
                                                     const std::vector<RewardCard>& content) {
    // SendAnalytics would drop the events anyway; leaving early spares the summing below.
    if (!DV::SendAnalyticsEventChannel()) return;
    SendAnalytics(AnalyticsEvent::open_lootbox, {AnalyticsParameter("type", cardPack.analyticsName)});
    if (content.empty()) return;
    // Sums are kept in 64 bits, so adding many int amounts does not overflow or need clamping.
    std::int64_t attributeSums[std::size(kAllCarAttributes)] = {};
    std::int64_t gold = 0, gems = 0;
    for (const RewardCard& card : content) {
        // Names are compared in lower case, so the "Gems" bonus card matches "gems". The cast to
        // unsigned char is required, as tolower is undefined for negative char values.
        std::string lower = card.name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (std::size_t a = 0; a < std::size(kAllCarAttributes); ++a) {
            std::string attribute(Engine::EnumName(kAllCarAttributes[a]));
            std::transform(attribute.begin(), attribute.end(), attribute.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (lower == attribute) attributeSums[a] += card.amount;
        }
        if (lower == "gold") gold += card.amount;
        if (lower == "gems") gems += card.amount;
    }
    // One event per attribute with a positive total, not one per card: two cards of the same
    // attribute with 3 and 4 are reported as a single 7.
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
    if (gold > 0) currencyReceived(Wallet::Currency::GOLD, gold);
    if (gems > 0) currencyReceived(Wallet::Currency::GEMS, gems);
}

void PlayerProfile::AddCurrencyToWallet(const std::vector<RewardCard>& cards, const std::string& source) {
    Inventory* inv = inventory();
    if (!inv) return;
    // Sorted by card type, not by name as the analytics do, so any soft-currency card counts as
    // gold here.
    int gold = 0, gems = 0;
    for (const RewardCard& card : cards) {
        if (card.cardType == CardType::SoftCurrency) gold = SaturatingAdd(gold, card.amount);
        if (card.cardType == CardType::HardCurrency) gems = SaturatingAdd(gems, card.amount);
    }
    // Nothing to gain. If just one sum is positive, the other is raised to at least 0 below: gold
    // 100 with gems -5 gains 100 and 0.
    if (gold < 1 && gems < 1) return;
    // The pack's own transaction and analytics carry the gain, so the wallet logs nothing itself.
    inv->wallet.GainCurrency(std::max(gold, 0), std::max(gems, 0), 0, "open_" + source, true);
}

void PlayerProfile::AddCarPartsToInventory(const std::vector<RewardCard>& cards) {
    for (const RewardCard& card : cards) {
        // A missing asset also fails the cast, since dynamic_cast of null gives null. The bad card
        // is logged and the others are still granted.
        if (const auto* part = dynamic_cast<const CarPart*>(card.definitionAsset.get()))
            AddCarPartToInventory(*part, card.amount);
        else
            Log::Error(card.name + " is not a car part");
    }
}

void PlayerProfile::AddFuelToInventory(const std::vector<RewardCard>& lootArray, bool save) {
    Inventory* inv = inventory();
    if (!inv) return;
    // A list instead of a map keeps the order of the cards, so fuels new to the inventory are
    // appended in that order.
    std::vector<std::pair<std::string, int>> groups;  // first-seen order
    for (const RewardCard& card : lootArray) {
        auto it =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == card.name; });
        if (it == groups.end())
            groups.emplace_back(card.name, card.amount);
        else
            it->second = SaturatingAdd(it->second, card.amount);
    }
    for (const auto& [fuelName, amount] : groups) {
        auto entry = std::find_if(inv->fuel.begin(), inv->fuel.end(),
                                  [&](const FuelData& f) { return Engine::EnumName(f.fuel) == fuelName; });
        if (entry != inv->fuel.end()) {
            entry->amount = SaturatingAdd(entry->amount, amount);
            continue;
        }
        const std::optional<FuelType> type = Engine::EnumFromString<FuelType>(fuelName);
        // The name must convert back to exactly the same text. This keeps stored fuels in line
        // with the search above, which compares exact names.
        if (!type || Engine::EnumName(*type) != fuelName) {
            Log::Error("No such fuel: " + fuelName);
            continue;
        }
        inv->fuel.push_back({*type, amount});
    }
    if (groups.empty()) return;
    // Raised after all amounts are in place, so a listener that reads the inventory sees the whole
    // change.
    if (FuelChangedEventChannel* channel = DV::FuelChangedEventChannel()) channel->RaiseEvent();
    if (save) SaveCardPackChange();
}

void PlayerProfile::AddCarCardsToInventory(const std::vector<RewardCard>& carCards) {
    for (const RewardCard& card : carCards) {
        const std::optional<CarName> car = Engine::EnumFromString<CarName>(card.name);
        // Only an exact enum name is accepted, as for fuel. An unknown car is logged and skipped,
        // and the loop goes on with the next card.
        if (car && Engine::EnumName(*car) == card.name)
            AddCarToInventory(*car, card.amount);
        else
            Log::Error("No such car: " + card.name);
    }
}

}  // namespace Pellucor::Quarnvane
