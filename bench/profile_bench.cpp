// Saving and loading the player's progress record, as every profile change and every start do. A
// save costs the main thread its text; the durable write runs on the background writer.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/io/BackgroundWriter.h"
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

// What a profile change costs the main thread: the record's text, handed to the background writer.
void BM_ProfileSaveMainThread(benchmark::State& state) {
    SaveFolder folder;
    Engine::Runtime rt;
    auto profile = PlayerProfileStorageObject::LoadFrom(Engine::Files::SavePath("ProfileData.json").string());
    for (auto _ : state) profile->Save(true);
    Engine::BackgroundWriter::Flush();  // outside the timed loop
}
BENCHMARK(BM_ProfileSaveMainThread)->Unit(benchmark::kMicrosecond);

// The durable write the background writer does for each save: temporary file, fsync, rename.
void BM_ProfileDurableWrite(benchmark::State& state) {
    SaveFolder folder;
    Engine::Runtime rt;
    const Engine::Files::Path file = Engine::Files::SavePath("ProfileData.json");
    auto profile = PlayerProfileStorageObject::LoadFrom(file.string());
    const std::string text = Engine::Json::ToPretty(*profile);
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Files::WriteAllTextAtomic(file, text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ProfileDurableWrite)->Unit(benchmark::kMicrosecond);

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
