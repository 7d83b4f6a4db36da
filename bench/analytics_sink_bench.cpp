// The main thread's cost of one analytics event with five parameters written to the telemetry
// file: the line is built and queued on the frame, the file written by the sink's writer thread.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "platform/AnalyticsService.h"
#include "platform/TelemetrySink.h"
#include "services/AnalyticsParameter.h"
#include "vendors/Analytics.h"

namespace {

using Pellucor::Quarnvane::Analytics::AnalyticsParameter;

void BM_AnalyticsEventToSink(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "qv-bench-telemetry.jsonl";
    std::filesystem::remove(file);
    {
        Platform::TelemetrySink sink(file, [] { return std::int64_t{1767225600LL * 1000000LL}; });
        Platform::TelemetrySink::SetCurrent(&sink);
        Platform::LocalAnalyticsService service;
        const std::vector<AnalyticsParameter> parameters{
            AnalyticsParameter("source", "race_reward"), AnalyticsParameter("item_id", "Currency_GOLD"),
            AnalyticsParameter("amount", std::int64_t{250}), AnalyticsParameter("avg_kmh", 104.5),
            AnalyticsParameter("track_id", "Zone1_NewZealand_01")};
        for (auto _ : state) {
            auto converted =
                Pellucor::Quarnvane::Analytics::AnalyticsComponent::ConvertParameters(parameters);
            service.LogEvent("currency_received", converted);
        }
        Platform::TelemetrySink::SetCurrent(nullptr);
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_AnalyticsEventToSink);

}  // namespace

BENCHMARK_MAIN();
