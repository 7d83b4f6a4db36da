// Bots in whole one-lap races on a shipped track: a higher skill finishes ahead on average, and the
// rubber band pulls the field together around the player. The player's car drives by its autopilot.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/math/Random.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "online/RemoteBotSettings.h"
#include "race/ai/AutoPilot.h"
#include "race/bots/BotBehaviour.h"
#include "race/events/CarFinishedEventChannel.h"
#include "race/flow/RaceFlowWorld.h"
#include "race/flow/RaceProgress.h"

namespace BotTests {
namespace {

using namespace Pellucor::Quarnvane;
using FlowTests::RaceFlowWorld;
using State = RaceManager::RaceState;

constexpr const char* kTrack = "Zone1_NewZealand_01";

// A one-lap race with three bots of the given skills (lowest first by bot), no scripted target
// places and the same guide choice for every bot; the rubber band on or off.
class BotRace {
public:
    BotRace(unsigned seed, std::vector<float> skills, bool rubberBand) : skills_(std::move(skills)) {
        Engine::Random::InitState(seed);
        // Past the scripted first races of a career.
        DVAssets::PlayerProfile()->profileData()->trackStatistics["Zone1_NewZealand_03"].numCompletedRaces =
            20;
        if (!rubberBand)
            for (auto& row : DVAssets::RemoteBotSettings()->winRateSettings) {
                row.skillPredictionSettings.rubberBandingMinDistance = 1e9f;
                row.skillPredictionSettings.rubberBandingMaxDistance = 2e9f;
            }
        DVAssets::RaceStartedChannel()->OnEventRaised += Callback<>(&world, "bots.started", [this] {
            if (Game::CarController* player = Player())
                if (player->autoPilot) player->autoPilot->EnableAutoPilot();
        });
        DVAssets::CarFinishedChannel()->OnEventRaised += Callback<Game::CarController*, RaceProgress*>(
            &world, "bots.finished",
            [this](Game::CarController* car, RaceProgress*) { finishOrder.push_back(car); });
    }

    // Loads the track and sets the bots up before the countdown ends; false when that failed.
    bool Start() {
        if (!world.LoadRealTrack(kTrack, GameMode::Racing, 1)) return false;
        if (!world.RunUntil(20.0, [&] { return world.raceManager->raceState == State::Countdown; }))
            return false;
        std::size_t next = 0;
        for (Game::CarController* car : world.Cars()) {
            auto* bot = car->gameObject()->GetComponent<Race::BotBehaviour>();
            if (!bot || next >= skills_.size()) continue;
            bot->origBotSettings.SetSkillLevel(skills_[next]);
            bot->origBotSettings.targetPlacement = TargetPlacement::None;
            bot->origBotSettings.skillForRaceGuide = 0.5f;
            skillOf[car] = skills_[next++];
        }
        return next == skills_.size() &&
               world.RunUntil(10.0, [&] { return world.raceManager->raceState == State::Racing; });
    }

    Game::CarController* Player() const {
        for (Game::CarController* car : world.Cars())
            if (car->profile.isLocalPlayer) return car;
        return nullptr;
    }
    // Finishing place (1..4) of each bot skill.
    std::map<float, int> PlacesBySkill() const {
        std::map<float, int> places;
        for (std::size_t i = 0; i < finishOrder.size(); ++i)
            if (auto it = skillOf.find(finishOrder[i]); it != skillOf.end())
                places[it->second] = static_cast<int>(i) + 1;
        return places;
    }

    RaceFlowWorld world{0.02f};
    std::map<Game::CarController*, float> skillOf;
    std::vector<Game::CarController*> finishOrder;

private:
    std::vector<float> skills_;
};

const std::vector<float> kSkills = {-0.4f, 0.0f, 0.4f};
constexpr unsigned kSeeds[] = {1, 2, 3, 4, 5};

TEST(BotRace, HigherSkilledBotsFinishAheadOnAverage) {
    std::map<float, double> placeSum;
    for (unsigned seed : kSeeds) {
        BotRace race(seed, kSkills, false);
        ASSERT_TRUE(race.Start()) << "seed " << seed;
        ASSERT_TRUE(
            race.world.RunUntil(200.0, [&] { return race.world.raceManager->raceState == State::NotRacing; }))
            << "seed " << seed;
        EXPECT_TRUE(race.world.errors.empty()) << race.world.errors.front();
        std::map<float, int> places = race.PlacesBySkill();
        ASSERT_EQ(places.size(), kSkills.size()) << "seed " << seed;
        for (auto [skill, place] : places) placeSum[skill] += place;
    }
    const double n = std::size(kSeeds);
    const double low = placeSum[kSkills[0]] / n, mid = placeSum[kSkills[1]] / n,
                 high = placeSum[kSkills[2]] / n;
    EXPECT_LT(high, mid) << "mean places: " << low << " " << mid << " " << high;
    EXPECT_LT(mid, low) << "mean places: " << low << " " << mid << " " << high;
}

// Half-way through the race: the spread of the four cars' raced distances, and whether every bot
// well behind the player is being strengthened and every bot well ahead weakened.
struct MidRace {
    float spread = 0.0f;
    bool modifiersPointToThePlayer = true;
    std::string detail;
};

MidRace RunToMidRace(unsigned seed, bool rubberBand) {
    BotRace race(seed, kSkills, rubberBand);
    MidRace mid;
    if (!race.Start()) {
        ADD_FAILURE() << "seed " << seed << " did not start";
        return mid;
    }
    Game::CarController* player = race.Player();
    const RaceProgress& own = *player->raceProgress;
    if (!race.world.RunUntil(120.0, [&] { return own.distanceRaced > 0.5f * own.totalRaceLength; })) {
        ADD_FAILURE() << "seed " << seed << ": the player did not reach half distance";
        return mid;
    }
    float lowest = own.distanceRaced, highest = own.distanceRaced;
    for (Game::CarController* car : race.world.Cars()) {
        const RaceProgress& p = *car->raceProgress;
        lowest = std::min(lowest, p.distanceRaced);
        highest = std::max(highest, p.distanceRaced);
        auto* bot = car->gameObject()->GetComponent<Race::BotBehaviour>();
        if (!bot) continue;
        const float behind = p.remainingDistance - own.remainingDistance;
        const float modifier = bot->origBotSettings.runtimeSkillLevelModifier;
        if ((behind > 30.0f && modifier <= 0.0f) || (behind < -30.0f && modifier >= 0.0f))
            mid.modifiersPointToThePlayer = false;
        mid.detail += " [" + std::to_string(behind) + " m behind: " + std::to_string(modifier) + "]";
    }
    mid.spread = highest - lowest;
    return mid;
}

TEST(BotRace, TheRubberBandNarrowsTheFieldAroundThePlayer) {
    double withBand = 0.0, without = 0.0;
    for (unsigned seed : {1u, 2u, 3u}) {
        const MidRace on = RunToMidRace(seed, true);
        const MidRace off = RunToMidRace(seed, false);
        EXPECT_TRUE(on.modifiersPointToThePlayer) << "seed " << seed << on.detail;
        withBand += on.spread;
        without += off.spread;
    }
    EXPECT_LT(withBand, 0.75 * without)
        << "mean spread with the band " << withBand / 3 << " m, without " << without / 3 << " m";
}

}  // namespace
}  // namespace BotTests
