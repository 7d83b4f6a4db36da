// Whole races on shipped tracks, headless on the virtual clock: the track manager loads the scene,
// the race manager runs intro, countdown and racing, the player's car drives by its autopilot and
// three bots race it to the end; the result, the profile and its save follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/events/FloatEventChannel.h"
#include "engine/math/Random.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "online/RemoteRaceRewards.h"
#include "race/ai/AutoPilot.h"
#include "race/bots/BotBehaviour.h"
#include "race/events/CarCompleteLapEventChannel.h"
#include "race/events/CarFinishedEventChannel.h"
#include "race/events/RaceFinishedEventChannel.h"
#include "race/events/RepositionCarEventChannel.h"
#include "race/events/TrackTriggerEventChannel.h"
#include "race/flow/RaceFlowWorld.h"
#include "race/flow/RaceProgress.h"
#include "race/graph/TrackGuide.h"
#include "race/graph/TrackNavigation.h"

namespace FlowTests {
namespace {

using State = RaceManager::RaceState;
using Reward = RemoteRaceRewards::RaceReward;

// Records what a race announces and drives the player's car by its autopilot from the start.
struct RaceLog {
    struct Finish {
        Game::CarController* car;
        bool finished;  // reached the line (false: ended by the race's time limit)
        float totalTime;
        float penaltyTime;
        double at;  // clock seconds
    };
    struct Result {
        Game::CarController* car;
        Reward reward;
        State state;  // of the race when the result came
        double at;
    };

    explicit RaceLog(RaceFlowWorld& w) : world(w) {
        DVAssets::RaceStartedChannel()->OnEventRaised += Callback<>(this, "log.started", [this] {
            for (Game::CarController* car : world.Cars())
                if (car->profile.isLocalPlayer && car->autoPilot) car->autoPilot->EnableAutoPilot();
            startedAt = Engine::Time::time();
            ++starts;
        });
        DVAssets::CarFinishedChannel()->OnEventRaised += Callback<Game::CarController*, RaceProgress*>(
            this, "log.finished", [this](Game::CarController* car, RaceProgress* p) {
                finishes.push_back({car, p && p->hasFinished(), p ? p->totalTime() : 0.0f,
                                    p ? p->penaltyTime : 0.0f, Engine::Time::time()});
            });
        DVAssets::CarCompletedLapChannel()->OnEventRaised += Callback<Game::CarController*, RaceProgress*>(
            this, "log.lap", [this](Game::CarController* car, RaceProgress* p) {
                if (car->profile.isLocalPlayer && p)
                    playerLaps.push_back({p->previousLapTime(), p->raceTime});
            });
        DVAssets::RaceFinishedChannel()->OnEventRaised +=
            Callback<Game::CarController*, const Reward&, const Reward&>(
                this, "log.result", [this](Game::CarController* car, const Reward& r, const Reward&) {
                    results.push_back({car, r, world.raceManager->raceState, Engine::Time::time()});
                });
        DVAssets::RepositionCarEventChannel()->OnEventRaised +=
            Callback<Game::CarController*, Engine::Vector3, Engine::Quaternion, float>(
                this, "log.respawn",
                [this](Game::CarController*, Engine::Vector3, Engine::Quaternion, float) {
                    if (starts > 0) ++respawns;
                });
        DVAssets::RaceWillEndChannel()->OnEventRaised +=
            Callback<float>(this, "log.willEnd", [this](float seconds) { willEnd.push_back(seconds); });
    }

    Game::CarController* Player() const {
        for (Game::CarController* car : world.Cars())
            if (car->profile.isLocalPlayer) return car;
        return nullptr;
    }
    bool Ended() const { return starts > 0 && world.raceManager->raceState == State::NotRacing; }
    // Runs until the race has ended; false when it has not within the simulated seconds.
    bool RunRace(double maxSeconds) {
        return world.RunUntil(maxSeconds, [this] { return Ended(); });
    }

    RaceFlowWorld& world;
    int starts = 0;
    double startedAt = 0.0;
    std::vector<Finish> finishes;
    struct Lap {
        float lapTime;
        float raceTimeAfter;
    };
    std::vector<Lap> playerLaps;
    std::vector<Result> results;
    std::vector<float> willEnd;
    int respawns = 0;  // cars put back on the road by their assist after the start
};

std::string Describe(const RaceLog::Finish& f) {
    const RaceProgress& p = *f.car->raceProgress;
    std::ostringstream out;
    out << "(lap " << p.currentLap << " of " << p.numLaps << ", joker "
        << (p.hasTakenJoker ? "taken" : "not taken") << ", " << p.distanceRaced << " of " << p.totalRaceLength
        << " m, section " << p.currentSectionIndex() << ", at " << f.car->transform()->position().x << " "
        << f.car->transform()->position().z << ")";
    return out.str();
}

// The saved profile file in the save folder, parsed (null when there is none).
nlohmann::json SavedProfile(const std::filesystem::path& root) {
    Engine::BackgroundWriter::Flush();  // saves are written off the main thread
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().filename() != "ProfileData.json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }
    return nlohmann::json();
}

// The rewards of every place as the race manager will hand them out: read before the race ends,
// without advancing the card-pack rotation the result then advances.
std::map<int, Reward> ExpectedRewards(Zone zone) {
    std::map<int, Reward> rewards;
    for (int place = 1; place <= 4; ++place)
        rewards[place] = DVAssets::RaceCostsAndRewards()->GetRaceReward(
            zone, static_cast<RaceFinishPosition>(place - 1), false);
    return rewards;
}

void ExpectSameReward(const Reward& got, const Reward& expected) {
    EXPECT_EQ(got.positionBasedReward.gold, expected.positionBasedReward.gold);
    EXPECT_EQ(got.positionBasedReward.trophies, expected.positionBasedReward.trophies);
    EXPECT_EQ(got.positionBasedReward.podiumPoints, expected.positionBasedReward.podiumPoints);
    EXPECT_EQ(got.positionBasedReward.gems, expected.positionBasedReward.gems);
    EXPECT_EQ(got.cardPack, expected.cardPack);
    EXPECT_EQ(got.zone, expected.zone);
}

// A career past its scripted first races, whose bots hold back to let the player win: 20 races
// completed on another track.
void PastScriptedRaces() {
    DVAssets::PlayerProfile()->profileData()->trackStatistics["Zone1_NewZealand_03"].numCompletedRaces = 20;
}

const TrackNavigation& Navigation() {
    return *DVAssets::TrackSetup()->value->Navigation;
}

struct RaceCase {
    const char* scene;
    float fixedStep;
};

class WholeRace : public ::testing::TestWithParam<RaceCase> {};

TEST_P(WholeRace, FourCarsFinishAndTheResultReachesTheProfileAndItsSave) {
    const RaceCase& c = GetParam();
    Engine::Random::InitState(7);
    RaceFlowWorld world(c.fixedStep);
    RaceLog log(world);
    PastScriptedRaces();
    ASSERT_TRUE(world.LoadRealTrack(c.scene, GameMode::Racing));
    const int laps = world.track->laps;
    const Zone zone = world.track->zone;
    ASSERT_TRUE(world.RunUntil(20.0, [&] { return log.starts == 1; }));
    EXPECT_EQ(world.Cars().size(), 4u);
    ASSERT_NE(log.Player(), nullptr);
    const std::map<int, Reward> expected = ExpectedRewards(zone);
    const nlohmann::json before = SavedProfile(world.root);

    ASSERT_TRUE(log.RunRace(laps * 150.0)) << "the race did not end";

    // Every car reached the line once, in a lap time a car can drive, and the race order is the
    // order of their total times.
    ASSERT_EQ(log.finishes.size(), 4u);
    std::vector<Game::CarController*> finishers;
    for (const RaceLog::Finish& f : log.finishes) {
        EXPECT_TRUE(f.finished) << f.car->profile.playerName << " was ended by the time limit "
                                << Describe(f);
        EXPECT_GT(f.totalTime, laps * 20.0f) << f.car->profile.playerName;
        EXPECT_LT(f.totalTime, laps * 120.0f) << f.car->profile.playerName;
        EXPECT_FALSE(f.car->isFlipped) << f.car->profile.playerName;
        finishers.push_back(f.car);
    }
    std::sort(finishers.begin(), finishers.end());
    EXPECT_EQ(std::unique(finishers.begin(), finishers.end()), finishers.end()) << "a car finished twice";
    const std::vector<Game::CarController*>& order = world.raceManager->carPositions;
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_LE(order[i]->raceProgress->totalTime(), order[i + 1]->raceProgress->totalTime());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i]->raceProgress->racePosition, static_cast<int>(i) + 1);

    // Cars stay on the road and are not put back once parked after the finish. Races used to need
    // about three respawns per car; these races need about two.
    EXPECT_LE(log.respawns, 10) << "respawns in the race";

    // One result, for the player's car, with the rewards of the player's zone and place.
    ASSERT_EQ(log.results.size(), 1u);
    Game::CarController* player = log.Player();
    EXPECT_EQ(log.results[0].car, player);
    const int place = player->raceProgress->racePosition;
    ASSERT_GE(place, 1);
    ASSERT_LE(place, 4);
    ExpectSameReward(log.results[0].reward, expected.at(place));

    // The profile counted the race with the player's time as the track's best, and saved it.
    ProfileData* data = DVAssets::PlayerProfile()->profileData();
    ASSERT_NE(data, nullptr);
    const auto& statistics = data->trackStatistics[c.scene];
    EXPECT_EQ(statistics.numStartedRaces, 1);
    EXPECT_EQ(statistics.numCompletedRaces, 1);
    EXPECT_EQ(statistics.numWonRaces, place == 1 ? 1 : 0);
    EXPECT_FLOAT_EQ(statistics.bestTime, player->raceProgress->totalTime());
    EXPECT_EQ(data->lastPlayedZone, zone);
    const nlohmann::json after = SavedProfile(world.root);
    ASSERT_FALSE(after.is_null() || after.is_discarded()) << "no ProfileData.json in the save folder";
    EXPECT_NE(after, before);
    const nlohmann::json saved = after.value("value", nlohmann::json::object())
                                     .value("trackStatistics", nlohmann::json::object())
                                     .value(c.scene, nlohmann::json::object());
    EXPECT_EQ(saved.value("numCompletedRaces", 0), 1) << after.dump().substr(0, 2000);
    EXPECT_FLOAT_EQ(saved.value("bestTime", 0.0f), player->raceProgress->totalTime());

    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

// A track without and one with a joker lane; the plain track also at the finer physics step.
INSTANTIATE_TEST_SUITE_P(ShippedTracks, WholeRace,
                         ::testing::Values(RaceCase{"Zone1_NewZealand_01", 0.02f},
                                           RaceCase{"Zone1_NewZealand_01", 0.01f},
                                           RaceCase{"Zone1_NewZealand_02", 0.02f}),
                         [](const ::testing::TestParamInfo<RaceCase>& info) {
                             return std::string(info.param.scene) +
                                    (info.param.fixedStep < 0.015f ? "_FineStep" : "");
                         });

// On a joker track the player's car is kept off the joker lane: whenever its autopilot is on a joker
// guide at a track trigger, the guide is replaced by a normal one (the autopilot itself turns to a
// joker guide only once the car is inside the lane, so the replacement always comes first). The
// car finishes with the track's penalty, the cars that drove the lane have none, and the result
// waits for the end of the race and carries the place the penalty leaves.
TEST(WholeRaceJoker, APlayerWhoSkipsTheJokerLaneGetsThePenaltyAndTheResultAtTheEnd) {
    Engine::Random::InitState(3);
    RaceFlowWorld world(0.02f);
    RaceLog log(world);
    PastScriptedRaces();
    ASSERT_TRUE(world.LoadRealTrack("Zone1_NewZealand_02", GameMode::Racing));
    ASSERT_TRUE(world.RunUntil(20.0, [&] { return log.starts == 1; }));
    ASSERT_TRUE(Navigation().HasJokerLap);
    ASSERT_GT(Navigation().MissedJokerPenaltyTime, 0.0f);
    Game::CarController* player = log.Player();
    ASSERT_NE(player, nullptr);
    auto keepOffJoker = [player] {
        if (player->autoPilot->isOnJokerTrackGuide())
            player->autoPilot->SetTargetSpline(Navigation().GetRaceGuide(
                AutoPilot::kGuideSkill, TrackNavigation::GuideFilter::NormalGuides));
    };
    keepOffJoker();
    DVAssets::TrackTriggerChannel()->OnEventRaised += Callback<Game::CarController*, Engine::Collider*>(
        &world, "test.keepOffJoker", [&](Game::CarController* car, Engine::Collider*) {
            if (car == player) keepOffJoker();
        });
    const std::map<int, Reward> expected = ExpectedRewards(world.track->zone);

    ASSERT_TRUE(log.RunRace(world.track->laps * 150.0));
    auto finish = std::find_if(log.finishes.begin(), log.finishes.end(),
                               [&](const RaceLog::Finish& f) { return f.car == player; });
    ASSERT_NE(finish, log.finishes.end());
    ASSERT_TRUE(finish->finished) << Describe(*finish);
    EXPECT_FALSE(player->raceProgress->hasTakenJoker);
    EXPECT_FLOAT_EQ(finish->penaltyTime, Navigation().MissedJokerPenaltyTime);
    for (const RaceLog::Finish& f : log.finishes) {
        if (f.finished) {
            EXPECT_EQ(f.penaltyTime > 0.0f, !f.car->raceProgress->hasTakenJoker) << f.car->profile.playerName;
        }
    }
    // The penalty counts in the race order.
    const std::vector<Game::CarController*>& order = world.raceManager->carPositions;
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        if (order[i + 1]->raceProgress->hasFinished()) {
            EXPECT_LE(order[i]->raceProgress->totalTime(), order[i + 1]->raceProgress->totalTime());
        }
    }
    // Not at the player's finish but once the race ends, after every car's finish.
    ASSERT_EQ(log.results.size(), 1u);
    EXPECT_EQ(log.results[0].state, State::RaceEnding);
    EXPECT_GE(log.results[0].at, log.finishes.back().at);
    ExpectSameReward(log.results[0].reward, expected.at(player->raceProgress->racePosition));
    EXPECT_FLOAT_EQ(DVAssets::PlayerProfile()->profileData()->trackStatistics["Zone1_NewZealand_02"].bestTime,
                    player->raceProgress->totalTime())
        << "the best time includes the penalty";
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

// A new player's first race: the fixed-races table gives the bots their skills and the places
// behind the player; the autodriven player wins, on plain and joker tracks, at both steps.
TEST(WholeRaceScripted, TheFirstRaceOfANewPlayerIsWon) {
    struct Case {
        const char* scene;
        float step;
        unsigned seed;
    };
    // The third: a later zone, whose bots drive upgraded cars, on a joker track.
    for (const Case c : {Case{"Zone1_NewZealand_01", 0.02f, 1}, Case{"Zone1_NewZealand_02", 0.01f, 2},
                         Case{"Zone5_Australia_02", 0.02f, 3}}) {
        Engine::Random::InitState(c.seed);
        RaceFlowWorld world(c.step);
        RaceLog log(world);
        ASSERT_EQ(DVAssets::PlayerProfile()->GetNumCompletedRaces(), 0);
        ASSERT_TRUE(world.LoadRealTrack(c.scene, GameMode::Racing));
        ASSERT_TRUE(world.RunUntil(20.0, [&] { return log.starts == 1; }));
        // The bots come after the player's car, in bot index order.
        const RemoteFixedRaces& table = *DVAssets::RemoteFixedRaces();
        int scripted = 0, index = 0;
        for (Game::CarController* car : world.Cars())
            if (auto* bot = car->gameObject()->GetComponent<Race::BotBehaviour>()) {
                const auto& settings = bot->origBotSettings;
                scripted += settings.targetPlacement != TargetPlacement::None &&
                            settings.targetPlacement == table.GetTargetPlacement(0, index) &&
                            settings.skillLevel == table.GetBotSkill(0, index);
                ++index;
            }
        EXPECT_EQ(scripted, 3) << c.scene << ": the table scripts every bot";
        ASSERT_TRUE(log.RunRace(world.track->laps * 150.0)) << c.scene;
        ASSERT_FALSE(log.finishes.empty());
        EXPECT_EQ(log.finishes.front().car, log.Player()) << c.scene << ": first over the line";
        EXPECT_EQ(log.Player()->raceProgress->racePosition, 1) << c.scene;
        EXPECT_TRUE(world.errors.empty()) << world.errors.front();
    }
}

// One bot is made far too slow to finish: once the first car is through, the race goes on for the
// time limit and then finishes the rest in race order, the slow bot last without a finish.
TEST(WholeRaceTimeLimit, TheOthersAreFinishedInRaceOrderWhenTheLimitRunsOut) {
    Engine::Random::InitState(5);
    RaceFlowWorld world(0.02f);
    RaceLog log(world);
    ASSERT_TRUE(world.LoadRealTrack("Zone1_NewZealand_01", GameMode::Racing, 1));
    ASSERT_TRUE(world.RunUntil(20.0, [&] { return log.starts == 1; }));
    Race::BotBehaviour* slow = nullptr;
    for (Game::CarController* car : world.Cars())
        if (auto* bot = car->gameObject()->GetComponent<Race::BotBehaviour>()) slow = bot;
    ASSERT_NE(slow, nullptr);
    // A tenth of its top speed and acceleration; the rubber band cannot make up for that.
    slow->origBotSettings.SetSkillLevel(-100.0f);

    ASSERT_TRUE(log.RunRace(200.0));
    ASSERT_EQ(log.finishes.size(), 4u);
    EXPECT_TRUE(log.finishes.front().finished);
    EXPECT_EQ(log.willEnd, std::vector<float>{world.raceManager->limitedFinishTime});
    EXPECT_EQ(log.finishes.back().car, slow->car);
    EXPECT_FALSE(log.finishes.back().finished);
    // Cars through the line within the limit, then the rest at once at the limit, in race order.
    const double first = log.finishes.front().at;
    const double limit = world.raceManager->limitedFinishTime;
    bool cutOff = false;
    for (std::size_t i = 0; i < log.finishes.size(); ++i) {
        const RaceLog::Finish& f = log.finishes[i];
        if (f.finished) {
            EXPECT_FALSE(cutOff) << "a car reached the line after the race was cut off";
            EXPECT_LT(f.at - first, limit + 1e-3);
        } else {
            cutOff = true;
            EXPECT_NEAR(f.at - first, limit, 1.0 / 60.0 + 1e-3);
            EXPECT_EQ(f.car->raceProgress->racePosition, static_cast<int>(i) + 1);
        }
    }
    EXPECT_EQ(world.raceManager->carPositions.back(), slow->car);
    EXPECT_EQ(log.results.size(), 1u);
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

// Practice: the player's car alone, every lap starts the race time again and nothing ends.
TEST(WholeRacePractice, OnlyThePlayerLapsAndTheRaceNeverEnds) {
    RaceFlowWorld world(0.02f);
    RaceLog log(world);
    ASSERT_TRUE(world.LoadRealTrack("Zone1_NewZealand_01", GameMode::Practice));
    const int laps = world.track->laps;
    ASSERT_TRUE(world.RunUntil(20.0, [&] { return log.starts == 1; }));
    ASSERT_EQ(world.Cars().size(), 1u);
    ASSERT_NE(log.Player(), nullptr);

    // More laps than a race on the track has.
    ASSERT_TRUE(
        world.RunUntil((laps + 1) * 120.0, [&] { return static_cast<int>(log.playerLaps.size()) > laps; }))
        << log.playerLaps.size() << " laps";
    for (const RaceLog::Lap& lap : log.playerLaps) {
        EXPECT_GT(lap.lapTime, 20.0f);
        EXPECT_LT(lap.lapTime, 120.0f);
        EXPECT_LT(lap.raceTimeAfter, 0.5f) << "the race time starts again with every lap";
    }
    EXPECT_EQ(world.raceManager->raceState, State::Racing);
    EXPECT_TRUE(log.finishes.empty());
    EXPECT_TRUE(log.results.empty());
    EXPECT_TRUE(log.willEnd.empty());
    EXPECT_FALSE(log.Player()->raceProgress->hasFinished());
    EXPECT_EQ(
        DVAssets::PlayerProfile()->profileData()->trackStatistics["Zone1_NewZealand_01"].numStartedRaces, 0);
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

}  // namespace
}  // namespace FlowTests

namespace FlowTests {
namespace {

// The boot puts a new player on the tutorial track; a race there loads a second copy of the scene,
// whose setup has the same Name. The new copy's setup must be the one published once the first copy
// is gone, so that the autopilot and the bots find the track's navigation and the race ends.
TEST(WholeRaceTutorial, TheTutorialTrackLoadedAgainIsDrivenToTheEnd) {
    Engine::Random::InitState(3);
    RaceFlowWorld world(0.02f);
    RaceLog log(world);
    ASSERT_TRUE(world.LoadRealTrack("Zone0_Tutorial", GameMode::Tutorial));
    Game::TrackSetup* first = DVAssets::TrackSetup()->value.get();
    ASSERT_TRUE(world.LoadRealTrack("Zone0_Tutorial", GameMode::Racing));
    ASSERT_TRUE(world.RunUntil(20.0, [&] { return log.starts == 1; }));
    Game::TrackSetup* setup = DVAssets::TrackSetup()->value.get();
    ASSERT_NE(setup, nullptr) << "no track setup published after the first copy went";
    EXPECT_NE(setup, first);
    ASSERT_NE(setup->Navigation, nullptr);
    EXPECT_TRUE(setup->Navigation->HasJokerLap);
    ASSERT_EQ(world.Cars().size(), 4u);
    for (Game::CarController* car : world.Cars())
        EXPECT_NE(car->autoPilot->targetSpline, nullptr) << car->profile.playerName << " has no guide";

    ASSERT_TRUE(log.RunRace(world.track->laps * 150.0)) << "the race did not end";
    ASSERT_EQ(log.results.size(), 1u);
    int throughTheLine = 0;
    for (const RaceLog::Finish& f : log.finishes) throughTheLine += f.finished ? 1 : 0;
    EXPECT_GE(throughTheLine, 1);
    // Every car drove at least a lap of the tutorial.
    for (Game::CarController* car : world.Cars())
        EXPECT_GE(car->raceProgress->currentLap, 1) << car->profile.playerName;
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

}  // namespace
}  // namespace FlowTests
