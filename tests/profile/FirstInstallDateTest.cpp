// A new player's install date comes from the engine's clock, as every other date of the record.
#include <gtest/gtest.h>

#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "profile/PlayerProfileFixture.h"

namespace ProfileTests {
namespace {

class FirstInstallDateTest : public ProfileWorld {};

TEST_F(FirstInstallDateTest, ANewPlayersInstallDateIsTheEngineClocksDeviceTime) {
    // A device time far from the wall clock, so a wall-clock read would show.
    const Engine::DateTime deviceTime(2031, 7, 4, 12, 30, 0);
    auto& clock = static_cast<Engine::VirtualClock&>(runtime.clock());
    clock.SetDeviceTime(deviceTime.ToUnixTimeMicroseconds());
    data().firstInstallDateUTC = {};
    profile->RepairStatisticsFromOldUsers();
    EXPECT_EQ(data().firstInstallDateUTC.dateTime.ToUnixTimeMicroseconds(),
              deviceTime.ToUnixTimeMicroseconds());
}

}  // namespace
}  // namespace ProfileTests
