#pragma once
// A profile world for the card-pack rules: the shipped packs, a server time that the virtual clock
// carries forward, and helpers to fill slots and read the transaction log.
#include <string>
#include <vector>

#include "PlayerProfileFixture.h"
#include "core/util/TimeUtil.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "hub/assets/Events/Profile.h"
#include "profile/definitions/CardPack.h"
#include "profile/events/CardPackAwardedEventChannel.h"
#include "profile/events/CardPackEventChannel.h"
#include "profile/events/FuelChangedEventChannel.h"
#include "remoteconfig/RemoteConfig.h"

namespace ProfileTests {

using Engine::DateTime;
using Engine::TimeSpan;

inline TimeSpan Hours(double h) {
    return TimeSpan::FromHours(h);
}
inline TimeSpan Minutes(double m) {
    return TimeSpan::FromMinutes(m);
}

class CardPackWorld : public ProfileWorld {
protected:
    void SetUp() override {
        ProfileWorld::SetUp();
        if (HasFatalFailure()) return;
        // Past the first races, so awarded packs keep their own timers.
        data().trackStatistics["Track"].numCompletedRaces = 5;
    }

    void TearDown() override {
        // Remote values live as long as the process; leave none behind for other tests.
        if (auto* remote = DV::RemoteConfig()) remote->values.erase("cardpacks_max_queue_size");
        CardPack::SetRandomSource(nullptr);
        PlayerProfile::SetCardPackOpeningPopup({});
        // Destroyed while it is still the hub, so that it drops its log listener; resetting the hub
        // first would leave the listener behind for the next test.
        if (DV::hasInstance()) {
            Engine::Destroy(DV::Instance()->gameObject());
            runtime.StepFrame();
        }
        ProfileWorld::TearDown();
    }

    void GiveServerTime() { Utils::TimeUtil::UpdateServerTime(kServerStart); }
    DateTime ServerNow() const { return Utils::TimeUtil::serverTimeNow(); }
    // Moves the virtual clock (and with it server time and device time) forward.
    void Wait(TimeSpan span) { runtime.StepFrame(span.TotalSeconds()); }

    void Award(CardPack* pack, Zone zone = Zone::NewZealand, const std::string& source = "race_reward") {
        ASSERT_NE(pack, nullptr);
        DVAssets::CardPackAwardedChannel()->RaiseEvent(pack, source, zone);
    }
    PlayerProfile::CardPackSlot& Slot(int index) {
        return inventory().cardPackSlots.at(static_cast<std::size_t>(index));
    }
    std::vector<std::string> SlotPacks() {
        std::vector<std::string> names;
        for (auto& slot : inventory().cardPackSlots)
            names.push_back(slot.hasCardPack ? slot.name.value_or("?") : "-");
        return names;
    }
    const std::vector<TransactionLogEntry>& Transactions() { return transactions.value->entries; }

    static inline const DateTime kServerStart = DateTime(2026, 3, 1, 12, 0, 0, Engine::DateTimeKind::Utc);
};

}  // namespace ProfileTests
