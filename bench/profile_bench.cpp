// Saving and loading the player's progress record, as every profile change and every start do.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "profile/records/PlayerProfileStorageObject.h"
#include "profile/records/ProfileData.h"

using namespace Pellucor::Quarnvane;

namespace {

struct SaveFolder {
    SaveFolder() {
        std::string dir = (std::filesystem::temp_directory_path() / "qv-profile-bench-XXXXXX").string();
        if (!mkdtemp(dir.data())) std::abort();
        path = dir;
        Engine::Files::SetSaveFolder(path);
        Engine::Debug::SetSink({});
    }
    ~SaveFolder() {
        Engine::Files::SetSaveFolder({});
        std::filesystem::remove_all(path);
    }
    std::filesystem::path path;
};

void BM_ProfileSave(benchmark::State& state) {
    SaveFolder folder;
    Engine::Runtime rt;
    auto profile = PlayerProfileStorageObject::LoadFrom(Engine::Files::SavePath("ProfileData.json").string());
    for (auto _ : state) profile->Save(true);
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond);

void BM_ProfileLoad(benchmark::State& state) {
    SaveFolder folder;
    Engine::Runtime rt;
    const std::string file = Engine::Files::SavePath("ProfileData.json").string();
    PlayerProfileStorageObject::LoadFrom(file)->Save(true);
    for (auto _ : state) benchmark::DoNotOptimize(PlayerProfileStorageObject::LoadFrom(file));
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
