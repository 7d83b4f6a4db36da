/*
 * Measures the frame rate by counting frames and their time until a short window closes, then
 * turns the window into one whole-number sample. Samples are counted in buckets, one per distinct
 * value, from which the median, lowest and highest rates are read. Reset closes a period: it
 * stores that period's median for the session average, empties the counts and starts the warm-up
 * again.
 */
#include "services/FPSCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/variables/IntVariable.h"
#include "engine/core/Time.h"
#include "engine/io/Debug.h"
#include "hub/assets/Variables.h"
#include "services/SaturatingCast.h"

namespace Pellucor::Quarnvane {

void FPSCounter::Tick() {
    Tick(Engine::Time::unscaledDeltaTime());
}

void FPSCounter::Tick(float unscaledDeltaTime) {
    if (fDelayTimer > 0.0f) {
        // The frame that uses up the warm-up is itself not counted, and any time beyond the delay
        // is discarded.
        fDelayTimer -= unscaledDeltaTime;
        return;
    }
    // A frame without time (a paused clock, a repeated frame) says nothing about the frame rate, and
    // a sample made only of such frames would divide by zero.
    if (!(unscaledDeltaTime > 0.0f)) return;
    ++iFrame;
    fTimer += unscaledDeltaTime;
    // Five frames of 0.016 s close the window by count and give 5 / 0.08 = 62.5, stored as 62. At
    // 0.03 s per frame the fourth one closes it by time: 4 / 0.12 gives 33.
    if (iFrame >= maxFrameInterval || fTimer >= maxTimeInterval) {
        // Tiny frame times can push the quotient past the int range, where a plain cast would be
        // undefined.
        const int sample = SaturatingCast<int>(std::floor(static_cast<float>(iFrame) / fTimer));
        iFrame = 0;
        fTimer = 0.0f;
        SaveResult(sample);
    }
}

void FPSCounter::SaveResult(int iFPS) {
    ++iMeasurePoints;
    if (fpsValue) fpsValue->SetValue(iFPS);
    // A linear search, because the buckets are in order of first appearance until GetMedianFPS
    // sorts them.
    for (MeasureResult& bucket : lsResults) {
        if (bucket.iFPS == iFPS) {
            bucket.IncreaseOccurance();
            return;
        }
    }
    lsResults.push_back({iFPS, 1});
}

void FPSCounter::Reset() {
    // The median has to be taken before the counts are cleared. Periods with 10 samples or fewer
    // leave no entry in the session average.
    if (iMeasurePoints > 10) lsSessionAverage.push_back(GetMedianFPS());
    for (MeasureResult& bucket : lsResults) bucket.Reset();
    iFrame = 0;
    fTimer = 0.0f;
    fDelayTimer = kWarmUpSeconds;
    iMeasurePoints = 0;
}

int FPSCounter::GetMedianFPS() {
    std::sort(lsResults.begin(), lsResults.end(),
              [](const MeasureResult& a, const MeasureResult& b) { return a.iFPS < b.iFPS; });
    std::int64_t n = 0;
    for (const MeasureResult& bucket : lsResults) n += bucket.iOccurrences;
    if (n <= 0 || n > std::numeric_limits<int>::max()) return -1;
    const int count = static_cast<int>(n);
    if (count % 2 == 1) return GetResultAtIndex(count / 2);
    // With samples 30, 30, 60 and 61 the middle indices are 1 and 2, holding 30 and 60, so the
    // median is 45.
    const int lower = GetResultAtIndex(count / 2 - 1);
    const int upper = GetResultAtIndex(count / 2);
    if (lower == -1 || upper == -1) return -1;
    return static_cast<int>((static_cast<std::int64_t>(lower) + upper) / 2);
}

int FPSCounter::GetResultAtIndex(int idx) const {
    std::int64_t sum = 0;
    for (const MeasureResult& bucket : lsResults) {
        sum += bucket.iOccurrences;
        // Buckets emptied by Reset add nothing to the sum and are passed over. With 30 twice and
        // 60 once, index 1 gives 30 and index 2 gives 60.
        if (sum > idx) return bucket.iFPS;
    }
    Engine::Debug::LogError("out of range!");
    return -1;
}

int FPSCounter::GetMaxFPS() const {
    int result = 0;
    for (const MeasureResult& bucket : lsResults) result = std::max(result, bucket.iFPS);
    return result;
}

int FPSCounter::GetMinFPS() const {
    int result = std::numeric_limits<int>::max();
    for (const MeasureResult& bucket : lsResults) result = std::min(result, bucket.iFPS);
    return result;
}

std::string FPSCounter::GetCombinedFPSString() {
    return std::to_string(GetMinFPS()) + "_" + std::to_string(GetMedianFPS()) + "_" +
           std::to_string(GetMaxFPS());
}

// Covers only periods already closed by Reset, and drops the fraction: medians 50 and 61 give 55.
int FPSCounter::GetSessionAverageFPS() const {
    if (lsSessionAverage.empty()) return 0;
    std::int64_t sum = 0;
    for (int median : lsSessionAverage) sum += median;
    return static_cast<int>(sum / static_cast<std::int64_t>(lsSessionAverage.size()));
}

void IngameFrameRateSampler::Tick() {
    if (FPSCounter* counter = DVAssets::IngameFPSCounter()) counter->Tick();
}

}  // namespace Pellucor::Quarnvane
