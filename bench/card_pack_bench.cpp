// Opening a card pack: the draw alone, and the whole opening (draw, inventory, transaction log,
// profile save) as a race reward or a store purchase does it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "composition/registry/EventAssetTypes.h"
#include "composition/registry/RegistryAssetTypes.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataDir.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/io/PreferenceStore.h"
#include "engine/math/RandomGenerator.h"
#include "engine/time/Clock.h"
#include "hub/DV.h"
#include "hub/assets/CardPacks.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/Wallet.h"
#include "profile/definitions/CardPack.h"
#include "profile/storage/TransactionLogStorageObject.h"

using namespace Pellucor::Quarnvane;

namespace {

// The shipped designer data, a started hub with its player profile and a transaction log, in a
// temporary save folder.
struct GameData {
    // Builds the state in dependency order. A constructor has no benchmark state to report an
    // error through, so a failed step aborts the process.
    GameData() {
        std::string dir = (std::filesystem::temp_directory_path() / "qv-card-pack-bench-XXXXXX").string();
        if (!mkdtemp(dir.data())) std::abort();
        path = dir;
        Engine::Files::SetSaveFolder(path.string());
        Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>(path / "prefs.json"));
        Engine::Debug::SetSink({});
        Engine::AssetStore& store = Engine::AssetStore::Current();
        store.Clear();
        RegisterEventAssetTypes(store);
        RegisterRegistryAssetTypes(store);
        const char* env = std::getenv("Engine::DefaultDataDir()");
        // The fallback starts from this source file and goes up two parents, dropping the file
        // name and then bench, to reach the data folder beside it.
        const std::filesystem::path data =
            env && *env ? std::filesystem::path(env)
                        : std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
        if (store.LoadFolder((data / "assets").string())) std::abort();
        DV::ResetForTests();
        Engine::GameObject::Create("Hub")->AddComponent<DV>();
        runtime.StepFrame();
        // The profile is read only after the hub has been through a frame, and the pointer is not
        // owned here.
        profile = DVAssets::PlayerProfile();
        if (!profile) std::abort();
        log.value = std::make_unique<TransactionLog>();
        // The current hooks are copied, one is replaced and the set is put back, so the others
        // keep their values. The lambda captures this, so the object must stay at its address
        // while the hook is installed.
        Wallet::Hooks hooks = Wallet::hooks();
        hooks.transactionLog = [this] { return &log; };
        Wallet::SetHooks(std::move(hooks));
        CardPack::SetRandomSource(&rng);
    }
    // The random source and the hooks point into this object, so they are withdrawn first. The
    // members, the runtime among them, are still alive throughout this body and are destroyed
    // after it.
    ~GameData() {
        CardPack::SetRandomSource(nullptr);
        Wallet::SetHooks({});
        DV::ResetForTests();
        Engine::AssetStore::Current().Clear();
        Engine::PreferenceStore::SetCurrent(nullptr);
        Engine::Files::SetSaveFolder({});
        std::filesystem::remove_all(path);
    }

    std::filesystem::path path;
    // As a member with an initializer, the runtime exists before the constructor body creates the
    // hub object.
    Engine::Runtime runtime{std::make_unique<Engine::VirtualClock>()};
    PlayerProfile* profile = nullptr;
    TransactionLogStorageObject log;
    // The fixed seed makes every GameData start from the same sequence of draws.
    Engine::RandomGenerator rng{7};
};

// The setup is outside the loop and not timed. The generator moves on with each draw, so the
// iterations sample varying contents rather than one repeated result.
void BM_DrawPlatinumPackContents(benchmark::State& state) {
    GameData game;
    CardPack* pack = DVAssets::PlatinumPack();
    for (auto _ : state) benchmark::DoNotOptimize(pack->GetContents(Zone::Sweden, game.rng));
}
BENCHMARK(BM_DrawPlatinumPackContents)->Unit(benchmark::kMicrosecond);

// OpenCardPack takes no generator, unlike GetContents, which is why the constructor installs one
// for the packs. All iterations open packs on the same profile, so its state carries over from one
// to the next.
void BM_OpenGoldPack(benchmark::State& state) {
    GameData game;
    CardPack* pack = DVAssets::GoldPack();
    for (auto _ : state) benchmark::DoNotOptimize(game.profile->OpenCardPack(pack, Zone::Spain));
}
BENCHMARK(BM_OpenGoldPack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
