// The foundation's hot and start-up paths: raising a breadcrumb channel, and a whole boot to the
// garage on the virtual clock.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "composition/boot/Bootstrap.h"
#include "content/GameContent.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataDir.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/time/Clock.h"
#include "hub/DV.h"
#include "profile/PlayerProfile.h"
#include "profile/RaceTutorialSteps.h"
#include "profile/records/ProfileData.h"
#include "ui/framework/events/MenuScreenEvent.h"

using namespace Pellucor::Quarnvane;

namespace {

// Times two paths of very different size: one event raised to a single listener, and a complete
// boot until the bootstrap reports that it is done. The boot benchmark points the save folder at a
// temporary directory, loads the assets through this helper and saves a prepared profile before
// its loop starts. Each iteration then resets the hub and builds its own runtime, so no boot
// continues from the previous one's scene. Failures in this setup abort the process.
void LoadGameData() {
    Engine::Debug::SetSink({});
    Engine::AssetStore& store = Engine::AssetStore::Current();
    store.Clear();
    Content::RegisterAssetTypes(store);
    if (auto err = store.LoadFolder(std::string(Engine::DefaultDataDir()) + "/assets")) std::abort();
}

void BM_RaiseBreadcrumbChannel(benchmark::State& state) {
    Engine::Debug::SetSink({});
    MenuScreenEvent channel;
    channel.name = "MenuScreenVisibilityChannel";
    int heard = 0;
    // The handler does no more than count, so the measured time is nearly all dispatch. It holds a
    // reference to heard, which is declared after the channel and must not be used once the
    // function ends.
    channel.OnEventRaised.Add(
        Callback<UI::MenuScreen>(&heard, "count", [&heard](UI::MenuScreen) { ++heard; }));
    for (auto _ : state) channel.RaiseEvent(UI::MenuScreen::MainMenu);
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_RaiseBreadcrumbChannel);

void BM_BootToGarage(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "qv-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    Engine::Files::SetSaveFolder(dir);
    LoadGameData();
    // A returning player: the saved profile has finished the first tutorial race.
    PlayerProfile* profile = Engine::AssetStore::Current().Find<PlayerProfile>("PlayerProfile");
    profile->profileData()->completedLooseTutorialSteps[RaceTutorialSteps::your_first_race] = true;
    // The changed profile is saved before the loop, so the folder already holds a returning
    // player's record when the first boot begins.
    profile->profileDataObject->Save(true);
    for (auto _ : state) {
        DV::ResetForTests();
        // The runtime is local to the iteration, so its destruction is timed along with the boot.
        Engine::Runtime rt(std::make_unique<Engine::VirtualClock>());
        Content::RegisterScenes(rt.scenes(), Engine::DefaultDataDir());
        rt.scenes().LoadScene(Content::kBootSceneName);
        auto* boot = Engine::FindObjectOfType<Bootstrap>();
        // The limit of 1000 keeps a boot that never completes from hanging the benchmark; reaching
        // it aborts.
        if (!rt.RunUntil([boot] { return boot->bootCompleted(); }, 1000)) std::abort();
    }
    DV::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BootToGarage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
