// Parsing the economy sheets, as a fetch pass does for every table whose version changed.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/util/CSVReader.h"
#include "engine/io/Debug.h"
#include "online/RemoteBotSettings.h"
#include "online/RemoteFixedRaces.h"
#include "online/RemoteRaceRewards.h"

using namespace Pellucor::Quarnvane;

namespace {

std::string Sheet(const char* file) {
    std::ifstream in(std::string(QV_DATA_DIR) + "/sheets/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * csv.size()));
}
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

// The reader alone on the widest sheet.
void BM_OpenReader(benchmark::State& state) {
    const std::string csv = Sheet("racerewards.csv");
    for (auto _ : state) benchmark::DoNotOptimize(Utils::CSVReader::Open(csv, 2));
}
BENCHMARK(BM_OpenReader);

}  // namespace

BENCHMARK_MAIN();
