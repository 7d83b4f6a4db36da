/*
 * Runs a single race as a state machine moved along by event channels. Start checks its
 * preconditions, subscribes the callbacks and requests the track; the callbacks then carry the
 * phase from background loading through the scene swap to racing and the finish. Laps, respawns
 * and the reward are gathered in State on the way, and Finish prints them. Tick does nothing but
 * enforce the time limit, and the caller polls done() before reading exitCode().
 */
#include "app/QuickRace.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "core/BuildInfo.h"
#include "core/events/StringEventChannel.h"
#include "core/events/Subscription.h"
#include "core/events/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Debug.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Variables.h"
#include "online/RemoteRaceRewards.h"
#include "profile/definitions/CardPack.h"
#include "profile/definitions/Fuel.h"
#include "profile/definitions/TrackInfo.h"
#include "profile/definitions/TrackList.h"
#include "race/ai/AutoPilot.h"
#include "race/car/CarController.h"
#include "race/car/CarSet.h"
#include "race/events/CarCompleteLapEventChannel.h"
#include "race/events/CarFinishedEventChannel.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/events/LoadTrackSceneChannel.h"
#include "race/events/RaceFinishedEventChannel.h"
#include "race/events/RaceStateEventChannel.h"
#include "race/events/RepositionCarEventChannel.h"
#include "race/flow/RaceManager.h"
#include "race/flow/RaceProgress.h"
#include "race/flow/RaceTimeFormat.h"
#include "race/graph/TrackNavigation.h"
#include "race/loading/TrackSetup.h"

namespace Quarnvane::App {

using namespace Pellucor::Quarnvane;

namespace {

// The phases normally advance in this order. Callbacks compare the phase before acting, so an
// event that arrives out of turn is ignored; Finished and Failed are the two that done() reports
// as the end.
enum class Phase { Idle, LoadingInBackground, Swapping, Racing, Finished, Failed };

// Falls back to the game object's name when the profile has no player name, and to "?" for a null
// car.
std::string CarName(Game::CarController* car) {
    if (!car) return "?";
    std::string name = car->profile.playerName.empty() ? car->gameObject()->name : car->profile.playerName;
    if (car->profile.isLocalPlayer) name += " (you)";
    return name;
}

}  // namespace

// The callbacks capture a raw pointer to this object, so it has to keep its address while they are
// subscribed; QuickRace holds it through a unique_ptr for its whole life.
struct QuickRace::State {
    Options options;
    Phase phase = Phase::Idle;
    // Filled by Start before anything is subscribed, so the callbacks may dereference it. The load
    // channels receive a pointer to this very value, not to a temporary.
    std::optional<TrackInfo> track;
    std::string error;
    std::vector<std::string> summary;
    double startTime = 0.0;
    int playerLaps = 0;
    // Set when the reward event arrives while racing; without it a non-practice run ends with exit
    // code 4.
    bool resultRaised = false;
    // Separates the NotRacing state before the start from the one that ends the race, and keeps
    // earlier repositions out of the respawn counts.
    bool raceStarted = false;
    std::vector<std::string> practiceLaps;
    std::map<Game::CarController*, int> respawns;  // repositions while racing
    // Kept back until Finish, so that the reward is printed below the race order.
    std::string rewardText;

    Callback<> onBackgroundLoaded;
    Callback<const std::string&> onLoadFailed;
    Callback<> onTrackLoaded;
    Callback<> onRaceStarted;
    Callback<Game::CarController*, RaceProgress*> onLap;
    Callback<Game::CarController*, const RemoteRaceRewards::RaceReward&, const RemoteRaceRewards::RaceReward&>
        onRaceFinished;
    Callback<RaceManager::RaceState> onRaceState;
    Callback<Game::CarController*, Engine::Vector3, Engine::Quaternion, float> onReposition;
    // The callbacks above on their channels; destroyed first, so they leave before the state goes.
    SubscriptionList subscriptions;

    // Only records the failure and prints nothing; the caller sees it through done(), exitCode()
    // and error().
    void Fail(std::string message) {
        error = std::move(message);
        phase = Phase::Failed;
    }
    void Print(const std::string& line) {
        summary.push_back(line);
        std::printf("%s\n", line.c_str());
        // Output to a pipe or file is usually block-buffered, so without the flush a line could
        // appear much later.
        std::fflush(stdout);
    }
    Game::CarController* PlayerCar() const {
        CarSet* set = DVAssets::CarSet();
        if (!set) return nullptr;
        for (Game::CarController* car : set->items)
            if (car && car->profile.isLocalPlayer) return car;
        return nullptr;
    }
    // One line per car in the final race order: place, name, total time (or that the race ended
    // before the car reached the line), the missed-joker penalty, whether it drove the joker lane
    // (joker tracks only) and how often it was put back on the road.
    std::vector<std::string> RaceOrderLines() {
        CarSet* set = DVAssets::CarSet();
        std::vector<Game::CarController*> cars;
        if (set)
            for (Game::CarController* car : set->items)
                if (car && car->raceProgress) cars.push_back(car);
        // A position below 1 means no place yet and sorts as 1000: positions 0, 2, 1 come out as
        // 1, 2, 0. The stable sort keeps cars without a place in the order of the car set.
        std::stable_sort(cars.begin(), cars.end(), [](Game::CarController* a, Game::CarController* b) {
            const int pa = a->raceProgress->racePosition, pb = b->raceProgress->racePosition;
            return (pa < 1 ? 1000 : pa) < (pb < 1 ? 1000 : pb);
        });
        Game::TrackSetup* setup = Game::TrackSetup::Published();
        // Without a published setup or navigation the joker column is left out rather than shown
        // as not taken.
        const bool joker = setup && setup->Navigation && setup->Navigation->HasJokerLap;
        std::vector<std::string> lines;
        for (Game::CarController* car : cars) {
            const RaceProgress& p = *car->raceProgress;
            // A car in place 2 that never reached the line starts as "2. ", its name and "did not
            // finish"; the penalty, joker and respawn parts are appended after that.
            std::string line =
                (p.racePosition < 1 ? std::string("?") : std::to_string(p.racePosition)) + ". " +
                CarName(car) + "  " +
                (p.hasFinished() ? RaceTimeFormat::FormatTime(p.totalTime()) : std::string("did not finish"));
            if (p.penaltyTime > 0.0f)
                line += " (joker missed: +" + RaceTimeFormat::FormatTime(p.penaltyTime) + ")";
            if (joker) line += p.hasTakenJoker ? "  joker taken" : "  joker not taken";
            // Indexing the map adds a zero entry for a car that was never repositioned, so it
            // prints 0.
            line += "  respawns " + std::to_string(respawns[car]);
            lines.push_back(std::move(line));
        }
        return lines;
    }
    void Finish() {
        // Both the lap and the race-state callback can lead here; the phase is set before printing
        // so that a second call can't print the summary again.
        if (phase == Phase::Finished) return;
        phase = Phase::Finished;
        Print("Quick race on " + track->sceneName + (options.practice ? " (practice)" : "") + ":");
        // The conditional yields a temporary, a copy of practiceLaps or the new order lines, which
        // lives until the loop ends.
        for (const std::string& line : options.practice ? practiceLaps : RaceOrderLines()) Print(line);
        if (!rewardText.empty()) Print(rewardText);
    }
};

QuickRace::QuickRace(Options options) : s_(std::make_unique<State>()) {
    s_->options = std::move(options);
}

// Defined here because the header only declares State, and unique_ptr needs the complete type to
// delete it.
QuickRace::~QuickRace() = default;

void QuickRace::Start() {
    State& s = *s_;
    // Each check that fails returns before any subscription is made or any event raised, leaving
    // the phase at Failed.
    if (!Pellucor::BuildInfo::IsAlpha())
        return s.Fail("the quick race is a developer feature of Alpha builds");
    TrackList* tracks = DVAssets::TrackList();
    if (tracks) s.track = tracks->GetTrackInfoFromSceneName(s.options.sceneName);
    if (!s.track)
        return s.Fail("no track with the scene name '" + s.options.sceneName + "' in the track list");
    auto* loadScene = DVAssets::LoadTrackSceneChannel();
    auto* loadRace = DVAssets::LoadRaceEventChannel();
    // These four channels are required, since the phase could not get from loading to racing
    // without them. The other channels are optional and are tested one by one when subscribing.
    if (!loadScene || !loadRace || !DVAssets::SceneLoadedInBackgroundChannel() ||
        !DVAssets::TrackLoadedChannel())
        return s.Fail("the track channels are missing from the registry");

    State* st = &s;
    // The track is in memory but not yet active; this asks for the actual race on it. The phase
    // changes before RaiseEvent, so a loaded event raised inside that call would already find
    // Swapping. A repeated background event is ignored.
    s.onBackgroundLoaded = Callback<>(st, "quickrace.background", [st] {
        if (st->phase != Phase::LoadingInBackground) return;
        st->phase = Phase::Swapping;
        DVAssets::LoadRaceEventChannel()->RaiseEvent(
            &*st->track, st->options.practice ? GameMode::Practice : GameMode::Racing);
    });
    // Unlike the other callbacks, this one doesn't look at the phase.
    s.onLoadFailed = Callback<const std::string&>(
        st, "quickrace.failed", [st](const std::string& why) { st->Fail("the track did not load: " + why); });
    s.onTrackLoaded = Callback<>(st, "quickrace.loaded", [st] {
        if (st->phase == Phase::Swapping) st->phase = Phase::Racing;
    });
    s.onRaceStarted = Callback<>(st, "quickrace.started", [st] {
        if (st->phase != Phase::Racing) return;
        // Set before the autodrive test because the reposition and race-state callbacks depend on
        // it in every run.
        st->raceStarted = true;
        if (!st->options.autodrive) return;
        if (Game::CarController* car = st->PlayerCar())
            if (car->autoPilot) car->autoPilot->EnableAutoPilot();
    });
    // Repositions before the start are not counted, so placing the cars beforehand doesn't show up
    // as a respawn.
    s.onReposition = Callback<Game::CarController*, Engine::Vector3, Engine::Quaternion, float>(
        st, "quickrace.reposition",
        [st](Game::CarController* car, Engine::Vector3, Engine::Quaternion, float) {
            if (st->phase == Phase::Racing && st->raceStarted && car) ++st->respawns[car];
        });
    // Counts laps in practice only, and only the player's. On a track with 3 laps, the first two
    // are recorded and the third also calls Finish; a track with 0 laps ends after the first. A
    // null progress is recorded as a lap time of zero.
    s.onLap = Callback<Game::CarController*, RaceProgress*>(
        st, "quickrace.lap", [st](Game::CarController* car, RaceProgress* progress) {
            if (st->phase != Phase::Racing || !car || !car->profile.isLocalPlayer || !st->options.practice)
                return;
            ++st->playerLaps;
            float lapTime = progress ? progress->previousLapTime() : 0.0f;
            st->practiceLaps.push_back("lap " + std::to_string(st->playerLaps) + ": " +
                                       RaceTimeFormat::FormatTime(lapTime));
            if (st->playerLaps >= std::max(1, st->track->laps)) st->Finish();
        });
    // Only stores the result; the race-state callback ends the run. The reward must therefore
    // arrive while the phase is still Racing, or it is ignored and the exit code becomes 4.
    s.onRaceFinished = Callback<Game::CarController*, const RemoteRaceRewards::RaceReward&,
                                const RemoteRaceRewards::RaceReward&>(
        st, "quickrace.result",
        [st](Game::CarController*, const RemoteRaceRewards::RaceReward& reward,
             const RemoteRaceRewards::RaceReward&) {
            if (st->phase != Phase::Racing) return;
            st->resultRaised = true;
            const auto& r = reward.positionBasedReward;
            std::string text = "Reward: " + std::to_string(r.gold) + " gold, " + std::to_string(r.trophies) +
                               " trophies, " + std::to_string(r.podiumPoints) + " podium points, " +
                               std::to_string(r.gems) + " gems";
            if (reward.cardPack) text += ", card pack " + reward.cardPack->name;
            st->rewardText = text;
        });
    // Ends a normal race when the state returns to NotRacing after a start. Practice is excluded
    // because it ends by lap count.
    s.onRaceState =
        Callback<RaceManager::RaceState>(st, "quickrace.state", [st](RaceManager::RaceState state) {
            if (st->phase == Phase::Racing && state == RaceManager::RaceState::NotRacing && st->raceStarted &&
                !st->options.practice)
                st->Finish();
        });
    // Subscribing comes before the load request at the end, so no answer can be raised while
    // nobody listens.
    SubscriptionList& subs = s.subscriptions;
    subs += DVAssets::SceneLoadedInBackgroundChannel()->OnEventRaised.Subscribe(s.onBackgroundLoaded);
    if (auto* c = DVAssets::TrackLoadFailedChannel()) subs += c->OnEventRaised.Subscribe(s.onLoadFailed);
    subs += DVAssets::TrackLoadedChannel()->OnEventRaised.Subscribe(s.onTrackLoaded);
    if (auto* c = DVAssets::RaceStartedChannel()) subs += c->OnEventRaised.Subscribe(s.onRaceStarted);
    if (auto* c = DVAssets::RepositionCarEventChannel()) subs += c->OnEventRaised.Subscribe(s.onReposition);
    if (auto* c = DVAssets::CarCompletedLapChannel()) subs += c->OnEventRaised.Subscribe(s.onLap);
    if (auto* c = DVAssets::RaceFinishedChannel()) subs += c->OnEventRaised.Subscribe(s.onRaceFinished);
    if (auto* c = DVAssets::RaceStateChangedChannel()) subs += c->OnEventRaised.Subscribe(s.onRaceState);

    // The time limit counts from here and so includes loading the track.
    s.startTime = Engine::Time::time();
    // Set before the request, since the background callback ignores events in any other phase.
    s.phase = Phase::LoadingInBackground;
    Engine::Debug::Log("Quick race: loading " + s.track->sceneName);
    loadScene->RaiseEvent(&*s.track);
}

void QuickRace::Tick() {
    State& s = *s_;
    if (s.phase == Phase::Idle || s.phase == Phase::Finished || s.phase == Phase::Failed) return;
    // A limit of 0 turns the check off. With 1200 the run fails only once more than 1200 seconds
    // have passed; the message drops fractions, so 90.5 is shown as 90.
    if (s.options.timeLimitSeconds > 0.0 && Engine::Time::time() - s.startTime > s.options.timeLimitSeconds)
        s.Fail("the race did not end within " + std::to_string(static_cast<int>(s.options.timeLimitSeconds)) +
               " simulated seconds");
}

bool QuickRace::done() const {
    return s_->phase == Phase::Finished || s_->phase == Phase::Failed;
}

// 2 means failed, 3 not ended yet and 4 a race that finished without a reward event. Practice has
// no such event to wait for, so finishing is enough for 0.
int QuickRace::exitCode() const {
    if (s_->phase == Phase::Failed) return 2;
    if (s_->phase != Phase::Finished) return 3;
    return s_->options.practice || s_->resultRaised ? 0 : 4;
}

const std::string& QuickRace::error() const {
    return s_->error;
}
const std::vector<std::string>& QuickRace::summary() const {
    return s_->summary;
}

}  // namespace Quarnvane::App
