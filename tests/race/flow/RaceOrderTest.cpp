// The race order, the places and the player's result with the missed-joker penalty, at the race
// manager: a flat grid with a one-lap joker graph whose triggers the test reports by hand, so that
// every car finishes with the race time and the joker a case sets.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/events/VoidEventChannel.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI/Debug.h"
#include "online/RemoteRaceRewards.h"
#include "race/events/CarFinishedEventChannel.h"
#include "race/events/RaceFinishedEventChannel.h"
#include "race/flow/RaceFlowWorld.h"
#include "race/flow/RaceProgress.h"
#include "race/graph/TrackNavigation.h"
#include "race/graph/TrackSection.h"

namespace FlowTests {
namespace {

using State = RaceManager::RaceState;
using Reward = RemoteRaceRewards::RaceReward;

// Grid → Line (the lap's first section) → Normal or Joker → Line again, one lap.
struct JokerGraph {
    TrackSection* grid = nullptr;
    TrackSection* line = nullptr;
    TrackSection* normal = nullptr;
    TrackSection* joker = nullptr;

    static TrackSection* Section(const std::string& name) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        auto* section = object->AddComponent<TrackSection>();
        // Far above the grid, so that no car ever touches it: the test reports the hits.
        Engine::GameObject* entry = Engine::GameObject::Create(name + "Entry", object->transform());
        entry->SetLayer(Game::RaceLayers::TrackProgressTriggers);
        entry->transform()->SetPosition({0.0f, 500.0f, 0.0f});
        auto* box = entry->AddComponent<Engine::BoxCollider>();
        box->SetIsTrigger(true);
        section->EntryTriggers.push_back(box);
        return section;
    }

    explicit JokerGraph(Game::TrackSetup& setup) {
        grid = Section("Grid");
        line = Section("Line");
        line->IsFirst = true;
        normal = Section("Normal");
        joker = Section("Joker");
        joker->IsJoker = true;
        grid->FollowUps = {line};
        line->FollowUps = {normal, joker};
        normal->FollowUps = {line};
        joker->FollowUps = {line};
        TrackNavigation* navigation = setup.CreateNavigation();
        navigation->StartSection = grid;
        navigation->HasJokerLap = true;
        navigation->MissedJokerPenaltyTime = 15.0f;
        setup.LapCount = 1;
    }
};

struct Finish {
    int car;  // 0 the player, 1-3 the bots
    float raceTime;
    bool joker;
    int placeAtFinish;  // the place the car-finished event carries
};

struct OrderCase {
    const char* name;
    std::vector<Finish> finishes;
    bool endByTimeLimit;     // the race is ended at once after the last finish listed
    std::vector<int> order;  // final race order, first place first
    int playerPlace;
};

class RaceOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(RaceOrder, PlacesCountThePenaltyWheneverACarFinishes) {
    const OrderCase& c = GetParam();
    RaceFlowWorld world;
    Game::TrackSetup* setup = world.MakeFlatTrack(GameMode::Racing, 4);
    JokerGraph graph(*setup);

    std::vector<Reward> results;
    std::vector<int> resultPlaces;
    DVAssets::RaceFinishedChannel()->OnEventRaised +=
        Callback<Game::CarController*, const Reward&, const Reward&>(
            &world, "result", [&](Game::CarController* car, const Reward& r, const Reward&) {
                results.push_back(r);
                resultPlaces.push_back(car->raceProgress->racePosition);
            });
    std::map<Game::CarController*, int> placeAtFinish;
    DVAssets::CarFinishedChannel()->OnEventRaised += Callback<Game::CarController*, RaceProgress*>(
        &world, "finish",
        [&](Game::CarController* car, RaceProgress* p) { placeAtFinish[car] = p->racePosition; });

    DVAssets::TrackLoadedChannel()->RaiseEvent();
    ASSERT_TRUE(world.RunUntil(20.0, [&] { return world.raceManager->raceState == State::Racing; }));
    std::vector<Game::CarController*> cars;
    for (Game::CarController* car : world.Cars())
        if (car->profile.isLocalPlayer)
            cars.insert(cars.begin(), car);
        else
            cars.push_back(car);
    ASSERT_EQ(cars.size(), 4u);
    ASSERT_TRUE(cars[0]->profile.isLocalPlayer);
    std::map<int, Reward> expected;
    for (int place = 1; place <= 4; ++place)
        expected[place] = DVAssets::RaceCostsAndRewards()->GetRaceReward(
            Zone::NewZealand, static_cast<RaceFinishPosition>(place - 1), false);

    const int layer = Engine::Layers::NameToLayer("TrackProgressTriggers");
    auto pass = [&](Game::CarController* car, TrackSection* section) {
        world.raceManager->ReportProgress(car->gameObject(), *section->EntryTriggers.front(), layer);
    };
    for (Game::CarController* car : cars) pass(car, graph.line);  // off the grid
    for (const Finish& f : c.finishes) {
        Game::CarController* car = cars[static_cast<std::size_t>(f.car)];
        pass(car, f.joker ? graph.joker : graph.normal);
        car->raceProgress->raceTime = f.raceTime;
        pass(car, graph.line);
        ASSERT_TRUE(car->raceProgress->hasFinished());
        EXPECT_EQ(placeAtFinish[car], f.placeAtFinish) << "car " << f.car << " at its finish";
        if (&f != &c.finishes.back()) world.runtime->StepFrame();
    }
    if (c.endByTimeLimit)
        DVAssets::FinishRaceNowChannel()->RaiseEvent();
    else
        ASSERT_TRUE(world.RunUntil(2.0, [&] { return world.raceManager->raceState == State::NotRacing; }));

    std::vector<int> order;
    for (Game::CarController* car : world.raceManager->carPositions)
        order.push_back(static_cast<int>(std::find(cars.begin(), cars.end(), car) - cars.begin()));
    EXPECT_EQ(order, c.order);
    for (std::size_t i = 0; i < world.raceManager->carPositions.size(); ++i)
        EXPECT_EQ(world.raceManager->carPositions[i]->raceProgress->racePosition, static_cast<int>(i) + 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(resultPlaces[0], c.playerPlace);
    EXPECT_EQ(results[0].positionBasedReward.gold, expected[c.playerPlace].positionBasedReward.gold);
    EXPECT_EQ(results[0].positionBasedReward.trophies, expected[c.playerPlace].positionBasedReward.trophies);
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    JokerPenalty, RaceOrder,
    ::testing::Values(
        // Nobody drives the joker lane and the player is the last through: last by total time.
        OrderCase{"PlayerLastOfFourPenalised",
                  {{1, 90, false, 1}, {2, 95, false, 2}, {3, 98, false, 3}, {0, 100, false, 4}},
                  false,
                  {1, 2, 3, 0},
                  4},
        // The penalised player is first through, then loses places to cars within 15 s of it.
        OrderCase{"PenalisedPlayerFirstThrough",
                  {{0, 100, false, 1}, {1, 105, true, 1}, {2, 110, true, 2}, {3, 120, true, 4}},
                  false,
                  {1, 2, 0, 3},
                  3},
        // A penalised car behind an earlier penalised one is second at its own finish; the player
        // who drove the lane wins on the spot, the last bot is cut off by the time limit.
        OrderCase{"SecondPenalisedCarAndCleanWinner",
                  {{1, 90, false, 1}, {2, 100, false, 2}, {0, 102, true, 1}},
                  true,
                  {0, 1, 2, 3},
                  1},
        // The race is cut off right after a penalised bot finishes behind the penalised player.
        OrderCase{"TimeLimitRightAfterAPenalisedFinish",
                  {{0, 100, false, 1}, {1, 105, true, 1}, {2, 110, false, 3}},
                  true,
                  {1, 0, 2, 3},
                  2}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace FlowTests
