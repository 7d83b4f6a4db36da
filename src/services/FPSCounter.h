#pragma once
// The frame-rate sampler reported to analytics (designer data asset). After a warm-up it takes a
// sample of whole frames per second every 5 frames or 0.1 s of unscaled time, whichever comes first,
// and keeps a histogram of the samples, so the median costs nothing per frame. Race starts reset it;
// the medians of the periods between resets give the session average.
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "hub/Services.h"

namespace Pellucor::Quarnvane {

class IntVariable;

class FPSCounter : public Engine::AssetOf<FPSCounter> {
public:
    struct MeasureResult {
        int iFPS = 0;
        int iOccurrences = 1;
        void IncreaseOccurance() { ++iOccurrences; }
        void Reset() { iOccurrences = 0; }
    };

    static constexpr int maxFrameInterval = 5;
    static constexpr float maxTimeInterval = 0.1f;
    static constexpr float kWarmUpSeconds = 0.5f;

    IntVariable* fpsValue = nullptr;  // receives every sample when set
    int iFrame = 0;
    float fTimer = 0.0f;
    float fDelayTimer = kWarmUpSeconds;
    int iMeasurePoints = 0;
    std::vector<MeasureResult> lsResults;
    std::vector<int> lsSessionAverage;

    // Every frame, with the frame's unscaled time. Frames that took no time are not counted.
    void Tick();
    void Tick(float unscaledDeltaTime);
    void SaveResult(int iFPS);
    void Reset();
    // -1 without samples since the last reset.
    int GetMedianFPS();
    // The value at a sample index in the buckets' current order; -1 (and an error) past the end.
    int GetResultAtIndex(int idx) const;
    int GetMaxFPS() const;
    int GetMinFPS() const;
    // "<min>_<median>_<max>".
    std::string GetCombinedFPSString();
    int GetSessionAverageFPS() const;

    template <class V>
    void Fields(V&) {}
};

// The hub's frame-rate sampler: ticks the registry's in-game sampler, when there is one.
class IngameFrameRateSampler : public IFrameRateSampler {
public:
    void Tick() override;
};

}  // namespace Pellucor::Quarnvane
