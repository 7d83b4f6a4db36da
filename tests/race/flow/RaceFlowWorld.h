/*
 * Construction brings up everything a race needs except a track. A test then either calls
 * MakeFlatTrack and raises the track-loaded event itself, or calls LoadRealTrack, which steps
 * frames until that event has arrived. From there the race advances as Seconds and RunUntil step
 * the runtime, counted at 60 frames a second. Listeners record race states and countdown numbers
 * with the time since the last MarkClock, so a test that checks times marks the clock right before
 * the race starts.
 */
#pragma once
// A world for whole races: the test world (shipped data, a started hub, a fresh save folder), the
// car templates, the race manager and player spawner on a persistent object, and either a
// small flat grid (for the state machine) or a real track scene. Time runs on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "composition/links/Links.h"
#include "content/cars/CarTemplates.h"
#include "content/tracks/TrackScenes.h"
#include "core/events/IntEventChannel.h"
#include "core/events/VoidEventChannel.h"
#include "core/variables/BoolVariable.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "hub/DV.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/TrackInfoVariable.h"
#include "profile/definitions/CarDefinition.h"
#include "profile/definitions/TrackList.h"
#include "race/RaceLayers.h"
#include "race/car/CarController.h"
#include "race/car/CarSet.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/events/LoadTrackSceneChannel.h"
#include "race/events/RaceStateEventChannel.h"
#include "race/flow/PlayerSpawner.h"
#include "race/flow/RaceManager.h"
#include "race/loading/TrackManager.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"

namespace FlowTests {

using namespace Pellucor::Quarnvane;

using TestSupport::DataDir;

class RaceFlowWorld {
public:
    // The order matters. Options holds the hub back, so the layers, car templates and car links
    // are in place before StartHub, and the lookups in the hub's assets come after it. The log is
    // dispatched and cleared last, so `errors` starts empty for the test.
    explicit RaceFlowWorld(float fixedStep = 0.02f) : step(fixedStep), base(Options(fixedStep)) {
        Game::RaceLayers::SetUp();
        EXPECT_TRUE(Content::RegisterCarTemplates(Engine::AssetStore::Current(), DataDir() + "/cars"));
        CarLinks::Install();
        base.StartHub();
        asphalt = std::make_shared<Engine::PhysicMaterial>("asphalt");

        managers = Engine::GameObject::Create("Race");
        raceManager = managers->AddComponent<RaceManager>();
        raceManager->carCount = DVAssets::PlayerCount();
        spawner = managers->AddComponent<PlayerSpawner>();
        // The template lambdas below capture this copy of the pointer and not `this`, so they keep
        // the material alive by themselves and do not depend on the world object.
        Engine::PhysicMaterialPtr material = asphalt;
        spawner->LocalPlayerTemplate = [material](const CarDefinition& model) {
            return Content::CreateCar(model.name, Content::CarTemplateKind::LocalPlayer, nullptr, material);
        };
        spawner->RemotePlayerTemplate = [material](const CarDefinition& model) {
            return Content::CreateCar(model.name, Content::CarTemplateKind::RemotePlayer, nullptr, material);
        };
        // The racing tests rely on this switch being on: they expect three more cars beside the
        // player on a grid of four.
        if (auto* remote = DVAssets::SpawnRemotePlayers()) remote->SetValue(true);
        ProfileLinks::Install();
        if (auto* channel = DVAssets::RaceStateChangedChannel())
            channel->OnEventRaised +=
                Callback<RaceManager::RaceState>(this, "flow.state", [this](RaceManager::RaceState s) {
                    // The time is read inside the callback, so an entry carries the moment of the
                    // change and not the moment a test's loop notices it.
                    states.push_back({s, stateClock()});
                });
        if (auto* channel = DVAssets::RaceStartCountdownChannel())
            channel->OnEventRaised += Callback<int, bool>(this, "flow.countdown", [this](int n, bool) {
                countdown.push_back({n, stateClock()});
            });
        base.log.Dispatch();
        base.log.Clear();
    }

    // The runtime goes first, while hooks and links are still set, so that whatever runs during
    // its teardown still finds them. They are static and would outlive this world, so they are
    // then replaced with empty ones before another test builds its own.
    ~RaceFlowWorld() {
        runtime.reset();
        RaceManager::SetHooks({});
        PlayerProfile::SetLinks({});
        PlayerProfile::SetPurchaseLinks({});
    }

    // A flat grid of `slots` start positions on asphalt, published as the current track.
    Game::TrackSetup* MakeFlatTrack(GameMode mode, int slots,
                                    const std::string& sceneName = "Zone1_NewZealand_01") {
        Engine::GameObject* ground = Engine::GameObject::Create("Ground");
        ground->SetLayer(Game::RaceLayers::Track);
        // The box is 2 high around y = -1, which puts its top at y = 0. The start slots at y = 0.6
        // therefore hold the cars slightly above the asphalt.
        ground->transform()->SetPosition({0, -1.0f, 0});
        auto* box = ground->AddComponent<Engine::BoxCollider>();
        box->SetSize({400, 2, 400});
        box->sharedMaterial = asphalt;
        Engine::GameObject* object = Engine::GameObject::Create("TrackSetup");
        auto* setup = object->AddComponent<Game::TrackSetup>();
        setup->Name = sceneName;
        setup->gameMode = mode;
        setup->LapCount = 3;
        for (int i = 0; i < slots; ++i) {
            Engine::GameObject* slot =
                Engine::GameObject::Create("Start" + std::to_string(i), object->transform());
            // Slots are 6 apart along x: four of them lie at -9, -3, 3 and 9, centred on the
            // ground. With `slots` at 0 the loop adds nothing, which is how a test gets a track
            // without start positions.
            slot->transform()->SetPosition({static_cast<float>(i) * 6.0f - 9.0f, 0.6f, 0.0f});
            setup->StartPositions.push_back(slot->transform());
        }
        if (auto* variable = DVAssets::TrackSetup()) variable->SetValue(setup);
        if (TrackList* list = DVAssets::TrackList()) track = list->GetTrackInfoFromSceneName(sceneName);
        // The variable receives a pointer into the `track` member, not to a local, so it stays
        // valid after this method returns. A scene name the list does not know publishes null.
        if (auto* current = DVAssets::CurrentTrack()) current->SetValue(track ? &*track : nullptr);
        return setup;
    }

    // Loads a shipped track scene as the game does: the track manager loads it in the background,
    // then swaps to it for a race of that mode, and the race manager runs its intro. `laps` above 0
    // replaces the track's lap count. False (with a test failure) when the track does not load.
    bool LoadRealTrack(const std::string& sceneName, GameMode mode, int laps = 0) {
        // Scene registration and the track manager are set up on the first call and reused by
        // later ones in the same world.
        if (!trackManager) {
            const Content::TrackSceneRegistration registered =
                Content::RegisterTrackScenes(runtime->scenes(), DataDir());
            EXPECT_TRUE(registered.errors.empty()) << registered.errors.front();
            trackManager = Game::TrackManager::AddTo(*managers);
        }
        TrackList* list = DVAssets::TrackList();
        track = list ? list->GetTrackInfoFromSceneName(sceneName) : std::nullopt;
        if (!track) {
            ADD_FAILURE() << "no track " << sceneName;
            return false;
        }
        // `track` is this world's own copy of the list entry, so the new lap count does not reach
        // the shipped list. It has to be set before the entry's address goes out on the channels
        // below.
        if (laps > 0) track->laps = laps;
        bool inBackground = false, loaded = false;
        // Both listeners write to locals of this method. They are named so that they can be
        // removed again below, on success and on timeout alike; left attached, they would write to
        // dead variables at the next load.
        Callback<> onBackground(this, "flow.inBackground", [&inBackground] { inBackground = true; });
        Callback<> onLoaded(this, "flow.trackLoaded", [&loaded] { loaded = true; });
        DVAssets::SceneLoadedInBackgroundChannel()->OnEventRaised.Add(onBackground);
        DVAssets::TrackLoadedChannel()->OnEventRaised.Add(onLoaded);
        DVAssets::LoadTrackSceneChannel()->RaiseEvent(&*track);
        bool ok = RunUntil(60.0, [&] { return inBackground; });
        if (ok) {
            // Marked only once the background load is done, so recorded times count from the race
            // request and leave the loading out.
            MarkClock();
            DVAssets::LoadRaceEventChannel()->RaiseEvent(&*track, mode);
            ok = RunUntil(60.0, [&] { return loaded; });
        }
        DVAssets::SceneLoadedInBackgroundChannel()->OnEventRaised.Remove(onBackground);
        DVAssets::TrackLoadedChannel()->OnEventRaised.Remove(onLoaded);
        EXPECT_TRUE(ok) << sceneName << (inBackground ? " did not swap in" : " did not load");
        return ok;
    }

    double stateClock() const { return Engine::Time::time() - stateStart; }
    void MarkClock() { stateStart = Engine::Time::time(); }

    // Rounds to the nearest whole frame: 1.0 gives 60 frames, and 0.02 gives 1.2, so one frame.
    void Seconds(double seconds) {
        int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) runtime->StepFrame();
    }
    // Steps first and tests afterwards, so a condition that already holds still costs one frame.
    // The limit counts frames, not wall time: 20.0 allows 1200 of them, after which the result is
    // false.
    bool RunUntil(double maxSeconds, const std::function<bool()>& done) {
        int frames = static_cast<int>(maxSeconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            runtime->StepFrame();
            if (done()) return true;
        }
        return false;
    }
    // Returns a copy of the list, so a caller can keep or reorder it without touching the set;
    // without a car set it is empty.
    std::vector<Game::CarController*> Cars() const {
        CarSet* set = DVAssets::CarSet();
        return set ? set->items : std::vector<Game::CarController*>{};
    }

    struct StateAt {
        RaceManager::RaceState state;
        double at;
    };
    struct CountAt {
        int value;
        double at;
    };

    // The shipped data on a runtime with that physics step; the hub starts once the car
    // templates are in.
    static TestSupport::WorldOptions Options(float fixedStep) {
        TestSupport::WorldOptions options{.tag = "qv-race-flow", .hub = false};
        options.runtime.fixedDeltaTime = fixedStep;
        return options;
    }

    float step;
    TestSupport::TestWorld base;
    // This and the two references below are initialised from `base`, so they must stay declared
    // after it. Resetting `runtime` in the destructor empties the pointer that `base` itself
    // holds.
    const std::filesystem::path root = base.SaveFolder();
    std::vector<std::string>& errors = base.log.errors;
    std::unique_ptr<Engine::Runtime>& runtime = base.runtime;
    Engine::PhysicMaterialPtr asphalt;
    Engine::GameObject* managers = nullptr;
    Game::TrackManager* trackManager = nullptr;
    RaceManager* raceManager = nullptr;
    PlayerSpawner* spawner = nullptr;
    // Owns the entry whose address is handed to the current-track variable and the load channels.
    // Assigning it again changes what those pointers see.
    std::optional<TrackInfo> track;
    std::vector<StateAt> states;
    std::vector<CountAt> countdown;
    double stateStart = 0.0;
};

}  // namespace FlowTests
