/*
 * Checks the race manager on the flat grid: which states it passes through and when, what it
 * announces, and how it copes with an early end, an empty grid or an absent player's car. Each
 * test builds its own world and publishes a track; all but the last then raise the track-loaded
 * event and step frames. Listeners go on before the event they are meant to catch. Problems are
 * expected in the log, so tests read them from the world's `errors`.
 */
#include "race/flow/RaceManager.h"

#include <gtest/gtest.h>

#include "core/events/VoidEventChannel.h"
#include "core/variables/IntVariable.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI/Debug.h"
#include "hub/assets/Variables.h"
#include "race/events/CarFinishedEventChannel.h"
#include "race/events/RaceFinishedEventChannel.h"
#include "race/flow/RaceFlowWorld.h"
#include "race/flow/RaceProgress.h"

namespace FlowTests {

using State = RaceManager::RaceState;

TEST(RaceManagerTest, RacingStatesTimersAndCountdown) {
    RaceFlowWorld world;
    world.MakeFlatTrack(GameMode::Racing, 4);
    // Marked directly before the track-loaded event, so the recorded times count from the start of
    // the intro.
    world.MarkClock();
    DVAssets::TrackLoadedChannel()->RaiseEvent();

    ASSERT_TRUE(world.RunUntil(20.0, [&] { return world.raceManager->raceState == State::Racing; }));
    std::vector<State> order;
    for (auto& s : world.states) order.push_back(s.state);
    EXPECT_EQ(order, (std::vector<State>{State::Intro, State::WaitingForOpponents, State::Countdown,
                                         State::Racing}));
    // Intro 3 s, waiting 2 s, then the countdown of 4.5 s.
    EXPECT_NEAR(world.states[1].at, 3.0, 0.05);
    // The times add up from the mark: 3 + 2 = 5 for the countdown and 5 + 4.5 = 9.5 for racing.
    // The tolerance of 0.05 s is three frames, as a state can only change when a frame is stepped.
    EXPECT_NEAR(world.states[2].at, 5.0, 0.05);
    EXPECT_NEAR(world.states[3].at, 9.5, 0.05);

    ASSERT_EQ(world.countdown.size(), 4u);
    const int values[] = {3, 2, 1, 0};
    // Announced in the first frame at or after 1.5, 2.5, 3.5 and 4.5 s of the countdown.
    const double at[] = {1.5, 2.5, 3.5, 4.5};
    // Measured from the recorded start of the countdown, so a frame of delay in the earlier states
    // does not shift the windows checked below.
    const double countdownStart = world.states[2].at;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(world.countdown[i].value, values[i]);
        double since = world.countdown[i].at - countdownStart;
        EXPECT_GE(since, at[i] - 1e-3) << values[i];
        // The window is one frame wide plus 1 ms for rounding: the 3, due at 1.5 s, must come no
        // earlier than 1.499 s and before about 1.518 s.
        EXPECT_LT(since, at[i] + 1.0 / 60.0 + 1e-3) << values[i];
    }
    // The player and three bots, all enabled and racing.
    EXPECT_EQ(world.Cars().size(), 4u);
    EXPECT_EQ(world.raceManager->racingCars.size(), 4u);
    EXPECT_EQ(DVAssets::PlayerCount()->value, 4);
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST(RaceManagerTest, FinishNowEndsInRaceOrderAndRaisesTheResultOnce) {
    RaceFlowWorld world;
    world.MakeFlatTrack(GameMode::Racing, 4);
    int results = 0;
    RemoteRaceRewards::RaceReward got;
    Game::CarController* resultCar = nullptr;
    DVAssets::RaceFinishedChannel()->OnEventRaised +=
        Callback<Game::CarController*, const RemoteRaceRewards::RaceReward&,
                 const RemoteRaceRewards::RaceReward&>(
            &world, "result",
            [&](Game::CarController* car, const RemoteRaceRewards::RaceReward& r,
                const RemoteRaceRewards::RaceReward&) {
                ++results;
                got = r;
                resultCar = car;
            });
    std::vector<Game::CarController*> finishers;
    DVAssets::CarFinishedChannel()->OnEventRaised += Callback<Game::CarController*, RaceProgress*>(
        &world, "finish", [&](Game::CarController* car, RaceProgress*) { finishers.push_back(car); });

    DVAssets::TrackLoadedChannel()->RaiseEvent();
    ASSERT_TRUE(world.RunUntil(20.0, [&] { return world.raceManager->raceState == State::Racing; }));
    world.Seconds(1.0);
    // Copied before the race is ended, so that the finishers are compared with the order as it
    // stood after the last frame raced.
    std::vector<Game::CarController*> order = world.raceManager->carPositions;
    DVAssets::FinishRaceNowChannel()->RaiseEvent();

    // No frame runs between raising the event and these checks, so the finishes, the result and
    // the change of state must all happen within that one call.
    EXPECT_EQ(finishers, order);
    EXPECT_EQ(results, 1);
    ASSERT_NE(resultCar, nullptr);
    EXPECT_TRUE(resultCar->profile.isLocalPlayer);
    // Places count from 1 while the reward lookup counts from 0, hence the `place - 1` below:
    // first place asks for value 0.
    int place = resultCar->raceProgress->racePosition;
    auto expected = DVAssets::RaceCostsAndRewards()->GetRaceReward(
        Zone::NewZealand, static_cast<RaceFinishPosition>(place - 1), false);
    EXPECT_EQ(got.positionBasedReward.gold, expected.positionBasedReward.gold);
    EXPECT_EQ(got.positionBasedReward.trophies, expected.positionBasedReward.trophies);
    EXPECT_EQ(world.raceManager->raceState, State::NotRacing);

    // Ending again raises nothing more.
    DVAssets::FinishRaceNowChannel()->RaiseEvent();
    EXPECT_EQ(results, 1);
}

TEST(RaceManagerTest, PracticeHasNoBotsNoCountdownAndNeverFinishes) {
    RaceFlowWorld world;
    world.MakeFlatTrack(GameMode::Practice, 4);
    // MakeFlatTrack sets the mode on the track setup only. The spawner keeps its own, and no
    // load-race event is raised here, so it is set by hand.
    world.spawner->currentGameMode = GameMode::Practice;
    DVAssets::TrackLoadedChannel()->RaiseEvent();
    ASSERT_TRUE(world.RunUntil(20.0, [&] { return world.raceManager->raceState == State::Racing; }));
    std::vector<State> order;
    for (auto& s : world.states) order.push_back(s.state);
    EXPECT_EQ(order, (std::vector<State>{State::Intro, State::WaitingForOpponents, State::Racing}));
    EXPECT_TRUE(world.countdown.empty());
    EXPECT_EQ(world.Cars().size(), 1u);
    // Another 1800 frames, to show that the race stays in its racing state with nothing to end it.
    world.Seconds(30.0);
    EXPECT_EQ(world.raceManager->raceState, State::Racing);
}

TEST(RaceManagerTest, TrackWithoutStartPositionsKeepsTheCarsWhereTheyWere) {
    RaceFlowWorld world;
    world.MakeFlatTrack(GameMode::Racing, 0);
    DVAssets::TrackLoadedChannel()->RaiseEvent();
    // With the usual 3 s intro and 2 s wait, six seconds reach past both, so the cars have had
    // their chance to spawn before they are counted.
    world.Seconds(6.0);
    ASSERT_FALSE(world.errors.empty());
    EXPECT_NE(world.errors.front().find("Missing start positions for track: Zone1_NewZealand_01"),
              std::string::npos);
    // No grid slot, so no bots; the player's car still exists.
    EXPECT_EQ(world.Cars().size(), 1u);
}

TEST(RaceManagerTest, NoResultWithoutThePlayersCar) {
    RaceFlowWorld world;
    world.MakeFlatTrack(GameMode::Racing, 4);
    int results = 0;
    DVAssets::RaceFinishedChannel()->OnEventRaised +=
        Callback<Game::CarController*, const RemoteRaceRewards::RaceReward&,
                 const RemoteRaceRewards::RaceReward&>(
            &world, "result",
            [&](Game::CarController*, const RemoteRaceRewards::RaceReward&,
                const RemoteRaceRewards::RaceReward&) { ++results; });
    // Called directly, without a track-loaded event or a single frame, so no player's car has been
    // spawned. The manager must log an error and raise no result.
    world.raceManager->TriggerFinishRaceEvent();
    EXPECT_EQ(results, 0);
    ASSERT_FALSE(world.errors.empty());
    EXPECT_NE(world.errors.back().find("without the player's car"), std::string::npos);
}

}  // namespace FlowTests
