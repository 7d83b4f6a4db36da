/*
 * Drives the frame rate counter with hand-made frame times and checks the samples and statistics
 * it derives. Timing tests go through Tick, which must first use up the warm-up before frames
 * count. Statistics tests skip timing and feed values straight to SaveResult, so medians and
 * extremes can be worked out by hand. Reset closes a run: it may store the median for the session
 * average, and it starts the warm-up again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "services/FPSCounter.h"
#include "support/LogCapture.h"

using Pellucor::Quarnvane::FPSCounter;

namespace {

// Steps the sampler past its warm-up, then through the frame times; returns the samples taken.
std::vector<int> Samples(FPSCounter& counter, const std::vector<float>& frames) {
    // The extra 0.01 s ends the warm-up for certain without adding to the first sample.
    counter.Tick(FPSCounter::kWarmUpSeconds + 0.01f);
    for (float dt : frames) counter.Tick(dt);
    std::vector<int> samples;
    // Results are kept as values with counts, so the list comes out in bucket order, not in the
    // order of sampling.
    for (const auto& bucket : counter.lsResults)
        for (int i = 0; i < bucket.iOccurrences; ++i) samples.push_back(bucket.iFPS);
    return samples;
}

std::vector<float> Repeat(float dt, int n) {
    return std::vector<float>(static_cast<std::size_t>(n), dt);
}

TEST(FPSCounter, SamplesEveryFiveFramesOrTenthOfASecond) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        std::vector<int> samples;
    };
    std::vector<float> withZeros = Repeat(1.0f / 60, 4);
    // Five timed frames remain around the zeros, giving 60. Counting the zeros would end the
    // sample after two timed frames, at 5 / (2/60) = 150.
    withZeros.insert(withZeros.begin() + 2, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    withZeros.push_back(1.0f / 60);
    // A sample is frames divided by elapsed time: two frames of 0.05 s give 2 / 0.1 = 20, and one
    // of 0.25 s gives 4. Five frames of 1e-12 s would give 1e12, beyond an int.
    const Case cases[] = {
        {"steady 60 fps: five frames a sample", Repeat(1.0f / 60, 10), {60, 60}},
        {"20 fps: the time limit after two frames", Repeat(0.05f, 4), {20, 20}},
        {"one slow frame", {0.25f}, {4}},
        {"frames without time are not counted", withZeros, {60}},
        {"only zero-time frames take no sample", Repeat(0.0f, 20), {}},
        {"a tiny time saturates instead of overflowing", Repeat(1e-12f, 5), {2147483647}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FPSCounter counter;
        EXPECT_EQ(Samples(counter, c.frames), c.samples);
    }
}

TEST(FPSCounter, WarmUpCountsNothing) {
    FPSCounter counter;
    // About 0.48 s in all; outside the warm-up these frames would make five samples.
    for (int i = 0; i < 29; ++i) counter.Tick(1.0f / 60);
    EXPECT_EQ(counter.iMeasurePoints, 0);
    EXPECT_TRUE(counter.lsResults.empty());
}

TEST(FPSCounter, MedianMinimumMaximumAndSessionAverage) {
    TestSupport::LogCapture log;
    FPSCounter fresh;
    EXPECT_EQ(fresh.GetMedianFPS(), -1);
    // The text is minimum, median, maximum; with no samples these are the largest int, -1 and 0.
    EXPECT_EQ(fresh.GetCombinedFPSString(), "2147483647_-1_0");
    EXPECT_EQ(fresh.GetSessionAverageFPS(), 0);

    FPSCounter odd;
    for (int v : {50, 30, 40}) odd.SaveResult(v);
    EXPECT_EQ(odd.GetMedianFPS(), 40);
    FPSCounter even;
    for (int v : {60, 30, 50, 40}) even.SaveResult(v);
    // An even count averages the middle pair: (40 + 50) / 2 = 45.
    EXPECT_EQ(even.GetMedianFPS(), 45);
    EXPECT_EQ(even.GetResultAtIndex(4), -1);
    TestSupport::LogCapture::Dispatch();
    EXPECT_EQ(log.errors, std::vector<std::string>{"out of range!"});

    // Ten samples store no median at a reset, eleven do; the extremes outlive resets.
    FPSCounter session;
    for (int i = 0; i < 10; ++i) session.SaveResult(30);
    session.Reset();
    EXPECT_TRUE(session.lsSessionAverage.empty());
    for (int i = 0; i < 11; ++i) session.SaveResult(60);
    session.Reset();
    for (int i = 0; i < 11; ++i) session.SaveResult(41);
    session.Reset();
    EXPECT_EQ(session.lsSessionAverage, (std::vector<int>{60, 41}));
    // Integer division: (60 + 41) / 2 = 50.
    EXPECT_EQ(session.GetSessionAverageFPS(), 50);
    EXPECT_EQ(session.GetMedianFPS(), -1);
    // The minimum of 30 comes from the first run, although that run was too short to store a
    // median.
    EXPECT_EQ(session.GetCombinedFPSString(), "30_-1_60");
    EXPECT_EQ(session.fDelayTimer, FPSCounter::kWarmUpSeconds);
}

}  // namespace
