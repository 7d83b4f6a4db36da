// The card-pack timers and the opening queue: a slot's unlock time on the server clock (the
// tutorial pack's on the device clock), starting to open, queueing behind the opening pack, and
// the queue's chain of unlock times.
#include <limits>
#include <vector>

#include "core/logging/Log.h"
#include "core/util/TimeUtil.h"
#include "engine/core/Time.h"
#include "hub/DV.h"
#include "hub/assets/Events/Analytics.h"
#include "hub/assets/Events/Profile.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CardPack.h"
#include "profile/events/CardPackEventChannel.h"
#include "services/SendAnalyticsEventChannel.h"

namespace Pellucor::Quarnvane {

namespace {

using Analytics::AnalyticsParameter;
using Utils::TimeUtil;
using AnalyticsEvent = Analytics::Analytics::Event;

// Used for the tutorial slot, whose timer can therefore start and run without server time.
Engine::DateTime DeviceUtcNow() {
    return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros());
}

void SendAnalytics(AnalyticsEvent event, std::vector<AnalyticsParameter> parameters) {
    if (SendAnalyticsEventChannel* channel = DVAssets::SendAnalyticsEventChannel())
        channel->RaiseEvent(event, parameters);
}

void RaiseWasQueued(CardPack* pack, Zone zone) {
    if (CardPackEventChannel* channel = DVAssets::CardPackWasQueuedChannel()) channel->RaiseEvent(pack, zone);
}

}  // namespace

// ---- timers and the queue ----

bool PlayerProfile::isOpeningCardPack() const {
    return GetFirstOpeningCardPackSlotIndex() != -1;
}

// A place above 0 means waiting in the queue. Zero or less means not queued.
int PlayerProfile::GetNumCardPacksInOpeningQueue() const {
    int count = 0;
    for (int i = 0; i < NumSlots(); ++i)
        if (SlotAt(i)->queueIndex > 0) ++count;
    return count;
}

// A slot still marked as opening is passed over once its pack can be opened, so a finished pack
// that nobody has collected does not count as opening. The result is -1 when there is none.
int PlayerProfile::GetFirstOpeningCardPackSlotIndex() const {
    for (int i = 0; i < NumSlots(); ++i) {
        const CardPackSlot* slot = SlotAt(i);
        if (slot->hasCardPack && slot->isOpening() && !CanOpenCardPack(i)) return i;
    }
    return -1;
}

// The result is the current time plus the slot's full length: a pack of 3 hours started at 10:00
// unlocks at 13:00. A missing slot or missing server time gives the minimum date.
Engine::DateTime PlayerProfile::GetSlotUnlockTime(int index) const {
    const CardPackSlot* slot = inventory() ? inventory()->GetCardPackSlot(index) : nullptr;
    if (!slot) return Engine::DateTime::MinValue();
    if (IsTutorialSlot(*slot)) return DeviceUtcNow() + slot->timeToUnlock;
    if (!TimeUtil::hasServerTime()) {
        Log::Error("No server time to start the timer of card-pack slot {0}", index);
        return Engine::DateTime::MinValue();
    }
    return TimeUtil::serverTimeNow() + slot->timeToUnlock;
}

// It must read the same clock that set the unlock time, hence the same tutorial split. The result
// turns negative once the time has passed, and without server time the full length is returned.
Engine::TimeSpan PlayerProfile::GetSlotTimeLeft(int index) const {
    const CardPackSlot* slot = inventory() ? inventory()->GetCardPackSlot(index) : nullptr;
    if (!slot) return Engine::TimeSpan();
    if (IsTutorialSlot(*slot)) return slot->unlockTime - DeviceUtcNow();
    if (!TimeUtil::hasServerTime()) return slot->timeToUnlock;
    return slot->unlockTime - TimeUtil::serverTimeNow();
}

void PlayerProfile::StartOpeningCardPack(int slotIndex) {
    if (!CanStartOpeningCardPack(slotIndex)) return;
    CardPackSlot* slot = SlotAt(slotIndex);
    slot->setIsOpening(true);
    slot->unlockTime = GetSlotUnlockTime(slotIndex);
    // The place is passed by value, which matters because the callee lowers this slot's own index
    // while it loops. A pack that was never queued has place 0, and the call does nothing.
    RemovePackFromQueue(slot->queueIndex);
    SaveCardPackChange();
    SendAnalytics(AnalyticsEvent::start_lootbox_countdown, {});
    RaiseWasQueued(GetCardPackFromSlot(slotIndex), slot->zone);
}

void PlayerProfile::AddCardPackToQueue(int slotIndex) {
    if (!CanQueueCardPack(slotIndex)) return;
    // The pack joins at the back: with two already queued it gets place 3. The refresh then works
    // out its unlock time, or starts it if nothing is ahead of it.
    SlotAt(slotIndex)->queueIndex = GetNumCardPacksInOpeningQueue() + 1;
    RefreshCardPackUnlockQueue();
    SaveCardPackChange();
    // The refresh never moves slots, so the index still names the same pack.
    RaiseWasQueued(GetCardPackFromSlot(slotIndex), SlotAt(slotIndex)->zone);
}

// Taking the front pack out of places 1, 2, 3 leaves 0, 1, 2: it drops to 0, which is not queued,
// and the others move up.
void PlayerProfile::RemovePackFromQueue(int queueIndex) {
    if (queueIndex < 1) return;
    for (int i = 0; i < NumSlots(); ++i)
        if (CardPackSlot* slot = SlotAt(i); slot->queueIndex >= queueIndex) --slot->queueIndex;
}

int PlayerProfile::GetCardPackSlotFromQueueIndex(int queueIndex) const {
    for (int i = 0; i < NumSlots(); ++i)
        if (SlotAt(i)->queueIndex == queueIndex) return i;
    return -1;
}

bool PlayerProfile::IsCardPackSlotQueued(int slotIndex) const {
    const CardPackSlot* slot = SlotAt(slotIndex);
    return slot && slot->hasCardPack && slot->queueIndex > 0 && !slot->isOpening();
}

// Each queued pack unlocks its own length after the one before it. If the opening pack ends at
// 12:00 and packs of 3 and 8 hours wait, they get 15:00 and 23:00. Without server time nothing
// changes.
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
    // With no opening pack the chain starts now, so the first queued pack starts at once.
    Engine::DateTime base = anchor && anchor->hasCardPack ? anchor->unlockTime : now;
    const long long start = anchor ? anchor->queueIndex : 0;

    // The queued packs in place order as they stand now; starting one renumbers those behind it.
    std::vector<int> chain;
    // Places are counted in long long so that start + queued cannot overflow, and the loop stops
    // before a place no longer fits an int. Places that no slot holds are skipped.
    for (long long place = start + 1; place <= start + queued; ++place) {
        if (place > std::numeric_limits<int>::max()) break;
        if (const int index = GetCardPackSlotFromQueueIndex(static_cast<int>(place)); index >= 0)
            chain.push_back(index);
    }
    for (int index : chain) {
        CardPackSlot* slot = SlotAt(index);
        slot->unlockTime = base + slot->timeToUnlock;
        StartOpeningQueuedCardPackIfNeeded(index);
        // The next pack builds on this one's unlock time, whether or not this one has just
        // started.
        base = slot->unlockTime;
    }
    // A slot that is opening must not keep a place in the queue, so any place still held is given
    // up here.
    for (int i = 0; i < NumSlots(); ++i)
        if (CardPackSlot* slot = SlotAt(i); slot->isOpening() && slot->queueIndex > 0)
            RemovePackFromQueue(slot->queueIndex);
    DebugPrintCardPackSlots();
}

// The unlock time set by the refresh is kept, not recomputed. If the pack ahead ended at 9:00 and
// it is now 10:00, a 3 hour pack has 12:00, which is before 13:00, so it starts with only 2 hours
// left.
void PlayerProfile::StartOpeningQueuedCardPackIfNeeded(int slotIndex) {
    if (!TimeUtil::hasServerTime()) return;
    CardPackSlot* slot = SlotAt(slotIndex);
    if (!slot || !slot->hasCardPack || slot->queueIndex < 1 || slot->isOpening()) return;
    // Its own timer must start once the unlock time is no more than its length away.
    if (slot->unlockTime > TimeUtil::serverTimeNow() + slot->timeToUnlock) return;
    slot->setIsOpening(true);
    RemovePackFromQueue(slot->queueIndex);
    SaveCardPackChange();
    SendAnalytics(AnalyticsEvent::start_lootbox_countdown, {});
    RaiseWasQueued(GetCardPackFromSlot(slotIndex), slot->zone);
}

void PlayerProfile::ReduceUnlockTime(int index, Engine::TimeSpan timeReduction) {
    CardPackSlot* slot = SlotAt(index);
    if (!slot) return;
    // The shift must come before the refresh, which builds the chain on this time. Taking 30
    // minutes off an opening pack due at 12:00 moves a queued 3 hour pack from 15:00 to 14:30.
    slot->unlockTime -= timeReduction;
    RefreshCardPackUnlockQueue();
    SaveCardPackChange();
}

// ---- developer actions ----

void PlayerProfile::DEBUG_SkipAllCardPackTimers() {
    for (int i = 0; i < NumSlots(); ++i) {
        if (!SlotAt(i)->hasCardPack) continue;
        if (!SlotAt(i)->isOpening()) StartOpeningCardPack(i);
        // Written after the start, because StartOpeningCardPack sets the unlock time itself and
        // would overwrite this one.
        SlotAt(i)->unlockTime = DeviceUtcNow();
    }
}

void PlayerProfile::DEBUG_ReduceCardPackTimers(int secondsToReduce) {
    // Opening and queued packs move by the same amount, so the gaps in the chain stay as they
    // were: with 3600 seconds, 12:00 and 15:00 become 11:00 and 14:00.
    for (int i = 0; i < NumSlots(); ++i)
        if (CardPackSlot* slot = SlotAt(i); slot->hasCardPack && (slot->isOpening() || slot->queueIndex > 0))
            slot->unlockTime -= Engine::TimeSpan::FromSeconds(secondsToReduce);
    SaveCardPackChange();
}

}  // namespace Pellucor::Quarnvane
