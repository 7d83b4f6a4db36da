// Parsing the economy sheets, as a fetch pass does for every table whose version changed.
#include <benchmark/benchmark.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "composition/registry/EventAssetTypes.h"
#include "composition/registry/RegistryAssetTypes.h"
#include "core/util/CSVReader.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataDir.h"
#include "engine/io/Debug.h"
#include "engine/time/Clock.h"
#include "hub/AssetRegistry.h"
#include "hub/DV.h"
#include "online/RemoteBotSettings.h"
#include "online/RemoteFixedRaces.h"
#include "online/RemoteRaceRewards.h"

using namespace Pellucor::Quarnvane;

namespace {

// Times the parsing of economy sheets at three levels: single tables, all sheets of the registry
// together, and the CSV reader without a table. Sheet reads a file's bytes unchanged into memory
// and gives an empty string when the file cannot be opened, so it is the parse that follows which
// has to notice. The table benchmarks read the text and try one parse before their loop, which
// keeps disk access out of the timing and reports a sheet that fails to parse instead of timing
// the failure. The single tables run without a registry, while the full set first loads the assets
// and creates the hub.
std::string Sheet(const char* file) {
    std::ifstream in(std::string(Engine::DefaultDataDir()) + "/sheets/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Table needs a default constructor and a ParseCSV that fills the pending data and returns false
// on failure. The result is only parsed, never applied to the table here.
template <class Table>
void BM_ParseSheet(benchmark::State& state, const char* file) {
    Engine::Debug::SetSink({});
    const std::string csv = Sheet(file);
    Table table;
    std::unique_ptr<AbstractRemoteEconomyObject::AbstractPendingData> data;
    if (!table.ParseCSV(csv, data)) {
        state.SkipWithError("the sheet does not parse");
        return;
    }
    for (auto _ : state) {
        table.ParseCSV(csv, data);
        benchmark::DoNotOptimize(data.get());
    }
    // Throughput counts the text once per iteration: 1,000 passes over a 2,000-byte sheet make
    // 2,000,000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * csv.size()));
}
// BENCHMARK registers a function that takes the state alone, so this wrapper and the next two each
// fix a table type and its file.
void BM_ParseRaceRewards(benchmark::State& state) {
    BM_ParseSheet<RemoteRaceRewards>(state, "racerewards.csv");
}
void BM_ParseBotSettings(benchmark::State& state) {
    BM_ParseSheet<RemoteBotSettings>(state, "botsettings.csv");
}
void BM_ParseFixedRaces(benchmark::State& state) {
    BM_ParseSheet<RemoteFixedRaces>(state, "fixedraces.csv");
}
BENCHMARK(BM_ParseRaceRewards);
BENCHMARK(BM_ParseBotSettings);
BENCHMARK(BM_ParseFixedRaces);

// Every sheet of the economy category, each parsed from its shipped table, against the shipped
// registry (several sheets resolve asset names). One iteration parses all of them once.
void BM_ParseAllSheets(benchmark::State& state) {
    Engine::Debug::SetSink({});
    // The runtime is created ahead of the hub object and, as a local, outlives the cleanup at the
    // end of the function.
    Engine::Runtime runtime(std::make_unique<Engine::VirtualClock>());
    Engine::AssetStore& store = Engine::AssetStore::Current();
    store.Clear();
    RegisterEventAssetTypes(store);
    RegisterRegistryAssetTypes(store);
    if (Engine::AssetLoadError error = store.LoadFolder(std::string(Engine::DefaultDataDir()) + "/assets")) {
        state.SkipWithError(error.ToString().c_str());
        return;
    }
    Engine::GameObject::Create("Hub")->AddComponent<DV>();
    AssetRegistry* registry = AbstractRemoteEconomyObject::GetAssetRegistry();
    if (!registry) {
        state.SkipWithError("no registry");
        return;
    }
    // Each pair owns its text but only borrows the sheet from the registry, so the store must not
    // be cleared until the timed loop is over.
    std::vector<std::pair<AbstractRemoteEconomyObject*, std::string>> sheets;
    std::int64_t bytes = 0;
    for (const auto& entry : registry->Economy.all) {
        auto* sheet = dynamic_cast<AbstractRemoteEconomyObject*>(entry.get());
        // The cast gives null for an entry that is not an economy sheet, and such entries are left
        // out of the count and the bytes.
        if (!sheet) continue;
        std::string file;
        // The file name is the key in lower case, so a key RaceRewards would read racerewards.csv.
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values.
        for (char c : sheet->baseKey)
            file.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        std::string csv = Sheet((file + ".csv").c_str());
        std::unique_ptr<AbstractRemoteEconomyObject::AbstractPendingData> data;
        if (!sheet->ParseCSV(csv, data)) {
            state.SkipWithError(("the sheet " + sheet->baseKey + " does not parse").c_str());
            return;
        }
        // The size has to be taken before the next line moves the text away.
        bytes += static_cast<std::int64_t>(csv.size());
        sheets.emplace_back(sheet, std::move(csv));
    }
    for (auto _ : state) {
        for (auto& [sheet, csv] : sheets) {
            // A new pointer for each sheet means that freeing the parsed data is part of the
            // measured time.
            std::unique_ptr<AbstractRemoteEconomyObject::AbstractPendingData> data;
            sheet->ParseCSV(csv, data);
            benchmark::DoNotOptimize(data.get());
        }
    }
    state.counters["sheets"] = static_cast<double>(sheets.size());
    state.SetBytesProcessed(state.iterations() * bytes);
    DV::ResetForTests();
    store.Clear();
}
BENCHMARK(BM_ParseAllSheets)->Unit(benchmark::kMicrosecond);

// The reader alone on the widest sheet.
void BM_OpenReader(benchmark::State& state) {
    // The text is loaded once up front, so the loop times opening the reader and not the disk.
    const std::string csv = Sheet("racerewards.csv");
    for (auto _ : state) benchmark::DoNotOptimize(Utils::CSVReader::Open(csv, 2));
}
BENCHMARK(BM_OpenReader);

}  // namespace

BENCHMARK_MAIN();
