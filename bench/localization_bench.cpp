// The string table at run time: switching the locale with many captions on screen re-rendered,
// a text accessor with an argument, and a locale number format. And the race screen's time and
// speed labels refreshed every frame, with the heap allocations of each frame counted (a
// replaced operator new counts while a frame runs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "core/variables/FloatVariable.h"
#include "core/variables/TimeVariable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataDir.h"
#include "engine/localization/LocalizationSystem.h"
#include "engine/localization/LocalizedCaption.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationFunctions.h"
#include "localization/LocalizationIds.h"
#include "localization/LocalizedStrings.h"
#include "ui/widgets/DigitFormatters.h"
#include "ui/widgets/UISpeedFormatter.h"
#include "ui/widgets/UITimeFormatter.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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

// One frame of the race screen's time (minutes and seconds, and the millisecond digits) and speed
// labels. The time moves on by just over a second and the speed by a little every frame, so every
// label is rewritten each time: the worst case.
void BM_FormatRaceTimeAndSpeedPerFrame(benchmark::State& state) {
    using namespace Pellucor::Quarnvane;
    TimeVariable time;
    FloatVariable speed;
    Engine::Runtime rt;
    auto* hud = Engine::GameObject::CreateInactive("hud");
    auto Label = [hud](const char* name) {
        auto* object = Engine::GameObject::Create(name, hud->transform());
        object->AddComponent<Engine::RectTransform>();
        return object->AddComponent<Engine::Text>();
    };
    auto* timeText = Label("time");
    auto* timeFormatter = timeText->gameObject()->AddComponent<UI::UITimeFormatter>();
    timeFormatter->Time = &time;
    timeFormatter->overrideSpacing = true;
    auto* millis = hud->AddComponent<UI::MillisecondsTimeFormatter>();
    millis->Time = &time;
    millis->onesText = Label("ones");
    millis->tenthsText = Label("tenths");
    millis->hundredsText = Label("hundreds");
    auto* speedText = Label("speed");
    auto* speedFormatter = speedText->gameObject()->AddComponent<UI::UISpeedFormatter>();
    speedFormatter->Speed = &speed;
    hud->SetActive(true);

    Engine::TimeSpan t = Engine::TimeSpan::FromSeconds(1.0);
    const Engine::TimeSpan step = Engine::TimeSpan::FromMilliseconds(1017);
    float metresPerSecond = 0.0f;
    auto Frame = [&] {
        t = t + step;
        if (t > Engine::TimeSpan::FromMinutes(59)) t = Engine::TimeSpan::FromSeconds(1.0);
        metresPerSecond = metresPerSecond > 80.0f ? 0.0f : metresPerSecond + 0.37f;
        time.SetValue(t);
        speed.SetValue(metresPerSecond);
        millis->Update();
        timeFormatter->LateUpdate();
        speedFormatter->LateUpdate();
    };
    for (int i = 0; i < 100; ++i) Frame();  // the texts' storage grows to its size once

    gAllocations = 0;
    gCounting = true;
    for (auto _ : state) {
        Frame();
        benchmark::DoNotOptimize(speedText->text().data());
    }
    gCounting = false;
    const long long allocations = gAllocations.load();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    if (allocations != 0) state.SkipWithError("a frame's formatting allocated");
}
BENCHMARK(BM_FormatRaceTimeAndSpeedPerFrame);

}  // namespace

BENCHMARK_MAIN();
