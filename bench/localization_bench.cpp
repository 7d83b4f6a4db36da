// The string table at run time: switching the locale with many captions on screen re-rendered,
// a text accessor with an argument, and a locale number format.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/io/DataDir.h"
#include "engine/localization/LocalizationSystem.h"
#include "engine/localization/LocalizedCaption.h"
#include "localization/LocalizationFunctions.h"
#include "localization/LocalizationIds.h"
#include "localization/LocalizedStrings.h"

namespace {

using namespace Pellucor::Quarnvane::Localization;
using Engine::LocalizationSystem;

void Load() {
    if (!LocalizationSystem::IsLoaded())
        LocalizationSystem::Load(std::string(Engine::DefaultDataDir()) + "/localization");
    LocalizationSystem::SetSelectedLocale("en");
}

// 200 enabled captions (a busy store screen is well under that), alternating two locales.
void BM_LocaleSwitchWithCaptions(benchmark::State& state) {
    Load();
    std::vector<std::unique_ptr<Engine::LocalizedCaption>> captions;
    const std::int64_t entries[] = {LocalizationIds::ZoneOffers::TITLE, LocalizationIds::StoreMenu::PACKS,
                                    LocalizationIds::FinishLine::LAP};
    for (int i = 0; i < state.range(0); ++i) {
        auto caption = std::make_unique<Engine::LocalizedCaption>();
        caption->SetEntry(entries[i % 3]);
        caption->SetVariable("zoneName", "Japan");
        caption->SetVariable("0", i);
        caption->OnEnable();
        captions.push_back(std::move(caption));
    }
    bool german = false;
    for (auto _ : state) {
        german = !german;
        LocalizationSystem::SetSelectedLocale(german ? "de" : "ja");
        benchmark::DoNotOptimize(captions.back()->renderedText().data());
    }
    for (auto& c : captions) c->OnDisable();
}
BENCHMARK(BM_LocaleSwitchWithCaptions)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_AccessorWithArgument(benchmark::State& state) {
    Load();
    int lap = 0;
    for (auto _ : state) benchmark::DoNotOptimize(LocalizedStrings::FinishLine::LAP(++lap % 5));
}
BENCHMARK(BM_AccessorWithArgument);

void BM_FormatNumber(benchmark::State& state) {
    Load();
    LocalizationSystem::SetSelectedLocale("fr");
    int n = 1234567;
    for (auto _ : state) benchmark::DoNotOptimize(LocalizationFunctions::FormatNumber(++n));
}
BENCHMARK(BM_FormatNumber);

}  // namespace

BENCHMARK_MAIN();
