/*
 * Checks when delays, yields and raw timers complete, measured on three clocks: real time, game
 * time and frames. The tests drive time by hand, through the fixture's Frame and Frames or through
 * Tick followed by RunPending, and awaiting coroutines go on in that second step. Small helper
 * coroutines write the frame number in which they resumed into locals of the test, which are then
 * compared with the expected frame. Those locals must therefore outlive the coroutines' last
 * write.
 */
#include "engine/tasks/TaskScheduler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "TaskTestFixture.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Tasks.h"

namespace Engine {
namespace {

using TaskSchedulerTest = TaskTesting::TaskFixture;
// Serves both as the expected value for a delay that does not complete and as the initial value of
// a stamp, so an untouched stamp compares equal to it.
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

// Records the frame in which the awaited task let this coroutine go on, and how it ended.
Task<void> StampFrame(Task<void> wait, std::uint64_t* frame, std::string* outcome) {
    // Catching the cancellation lets the frame be stamped on both paths, so canceled delays can be
    // timed as well.
    try {
        co_await wait;
        *outcome = "done";
    } catch (const TaskCanceledException&) {
        *outcome = "canceled";
    }
    *frame = TaskScheduler::Instance().FrameCount();
}

// The first Yield is called from wherever the caller stands, the next two from inside the phase
// that resumed the coroutine.
Task<void> YieldThrice(std::vector<std::uint64_t>* frames) {
    for (int i = 0; i < 3; ++i) {
        co_await Tasks::Yield();
        frames->push_back(TaskScheduler::Instance().FrameCount());
    }
}

Task<void> DelayFramesFromPhase(int frames, std::vector<std::uint64_t>* stamps) {
    // Moves the coroutine into a continuation phase first, so that DelayFrames is called from
    // inside one.
    co_await Tasks::Yield();
    stamps->push_back(TaskScheduler::Instance().FrameCount());
    co_await Tasks::DelayFrames(frames);
    stamps->push_back(TaskScheduler::Instance().FrameCount());
}

TEST_F(TaskSchedulerTest, DelaysCompleteInTheFirstTickThatReachesTheirClock) {
    enum class Kind { Real, Game, Frames };
    struct Case {
        const char* name;
        Kind kind;
        double amount;
        double timeScale;
        std::uint64_t expectedFrame;  // frames run 0.25 s of real time each
    };
    // One second of real time takes 1.0 / 0.25 = 4 frames. Game time at half speed gains 0.125 s a
    // frame and needs 8; at double speed it gains 0.5 s and needs 2.
    const Case cases[] = {
        {"real time ignores the time scale", Kind::Real, 1.0, 0.5, 4},
        {"game time at half speed", Kind::Game, 1.0, 0.5, 8},
        {"game time at double speed", Kind::Game, 1.0, 2.0, 2},
        {"game time while paused", Kind::Game, 1.0, 0.0, kNever},
        {"zero waits for the next tick", Kind::Real, 0.0, 1.0, 1},
        {"negative counts as zero", Kind::Game, -3.0, 1.0, 1},
        {"NaN counts as zero", Kind::Real, std::numeric_limits<double>::quiet_NaN(), 1.0, 1},
        {"infinite never completes", Kind::Real, std::numeric_limits<double>::infinity(), 1.0, kNever},
        {"exact boundary", Kind::Real, 0.75, 1.0, 3},
        {"three frames", Kind::Frames, 3, 1.0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what a never-completing case left behind. The clocks are set back as well, so
        // that each case counts its frames from 1.
        Scheduler().Reset();
        realTime = gameTime = 0.0;
        frame = 0;
        timeScale = c.timeScale;
        Task<void> wait = c.kind == Kind::Real   ? Tasks::Delay(c.amount)
                          : c.kind == Kind::Game ? Tasks::DelayGameTime(c.amount)
                                                 : Tasks::DelayFrames(static_cast<int>(c.amount));
        std::uint64_t completedIn = kNever;
        std::string outcome;
        StampFrame(wait, &completedIn, &outcome);
        // Twelve frames go beyond the largest finite expectation, 8, so a stamp still at kNever
        // stands for a delay that does not complete.
        for (int i = 0; i < 12 && completedIn == kNever; ++i) Frame();
        EXPECT_EQ(completedIn, c.expectedFrame);
        if (c.expectedFrame != kNever) {
            EXPECT_EQ(outcome, "done");
        }
    }
}

TEST_F(TaskSchedulerTest, DelaysAreMeasuredFromTheLastTick) {
    // Large, unequal start values expose a delay measured from zero, which would be due at once.
    // Measured from this tick, the two delays are due at 10.5 real and 100.5 game time.
    Scheduler().Tick(10.0, 100.0, 50);
    std::uint64_t realDone = kNever, gameDone = kNever;
    std::string outcome;
    StampFrame(Tasks::Delay(0.5), &realDone, &outcome);
    StampFrame(Tasks::DelayGameTime(0.5), &gameDone, &outcome);
    Scheduler().Tick(10.25, 100.25, 51);
    Scheduler().RunPending();
    EXPECT_EQ(realDone, kNever);
    // Real time reaches 10.5 exactly, which is enough; game time at 100.4 is still short of 100.5
    // and gets there in frame 53.
    Scheduler().Tick(10.5, 100.4, 52);
    Scheduler().RunPending();
    EXPECT_EQ(realDone, 52u);
    EXPECT_EQ(gameDone, kNever);
    Scheduler().Tick(10.75, 100.5, 53);
    Scheduler().RunPending();
    EXPECT_EQ(gameDone, 53u);
}

TEST_F(TaskSchedulerTest, FrameDelaysCountContinuationPhases) {
    Frames(2);
    // Called outside the phase (as from Update): the first phase after the call is this frame's.
    std::uint64_t yielded = kNever, delayed = kNever, zero = kNever;
    std::string outcome;
    // Two frames have run, so the next phase belongs to frame 3. Yield and DelayFrames(0) both end
    // there, and DelayFrames(2) ends one phase later, in frame 4.
    StampFrame(Tasks::Yield(), &yielded, &outcome);
    StampFrame(Tasks::DelayFrames(2), &delayed, &outcome);
    StampFrame(Tasks::DelayFrames(0), &zero, &outcome);
    std::vector<std::uint64_t> yields, fromPhase;
    YieldThrice(&yields);
    DelayFramesFromPhase(2, &fromPhase);
    Frames(6);
    EXPECT_EQ(yielded, 3u);
    EXPECT_EQ(zero, 3u);
    EXPECT_EQ(delayed, 4u);
    // Called from inside the phase, the next phase is the next frame's.
    EXPECT_EQ(yields, (std::vector<std::uint64_t>{3, 4, 5}));
    // The Yield resumes in frame 3, whose phase no longer counts, so two further phases lead to 5.
    // The same delay called from outside ended in 4.
    EXPECT_EQ(fromPhase, (std::vector<std::uint64_t>{3, 5}));
}

TEST_F(TaskSchedulerTest, TimersDueInOneTickFireInCreationOrder) {
    std::vector<int> order;
    // The amounts and clocks are mixed on purpose: {2, 0, 1} matches the order of the AddTimer
    // calls and neither the due times nor the kinds of clock.
    Scheduler().AddTimer(TaskScheduler::TimerClock::RealTime, 2.0, [&](bool) { order.push_back(2); });
    Scheduler().AddTimer(TaskScheduler::TimerClock::Frames, 1, [&](bool) { order.push_back(0); });
    Scheduler().AddTimer(TaskScheduler::TimerClock::GameTime, 1.0, [&](bool) { order.push_back(1); });
    const auto removed =
        Scheduler().AddTimer(TaskScheduler::TimerClock::RealTime, 1.0, [&](bool) { order.push_back(-1); });
    EXPECT_TRUE(Scheduler().RemoveTimer(removed));
    EXPECT_FALSE(Scheduler().RemoveTimer(removed));
    // One long frame of 3 s carries all the clocks past their due points, so the remaining timers
    // come due in the same tick.
    Frame(3.0);
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(Scheduler().TimerCount(), 0u);
}

TEST_F(TaskSchedulerTest, CanceledDelaysCompleteCanceled) {
    enum class How { BeforeStart, OnMainThread, FromAnotherThread, CancelAfter };
    struct Case {
        const char* name;
        How how;
    };
    const Case cases[] = {
        {"token canceled before the delay", How::BeforeStart},
        {"canceled on the main thread", How::OnMainThread},
        {"canceled from another thread", How::FromAnotherThread},
        {"CancelAfter one second", How::CancelAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler().Reset();
        realTime = gameTime = 0.0;
        frame = 0;
        CancellationTokenSource source;
        if (c.how == How::BeforeStart) source.Cancel();
        if (c.how == How::CancelAfter) source.CancelAfter(1.0);
        // Ten seconds would take 40 frames. At most 9 are run below, so the delay can finish here
        // by cancellation alone.
        Task<void> delay = Tasks::Delay(10.0, source.Token());
        std::uint64_t completedIn = kNever;
        std::string outcome;
        StampFrame(delay, &completedIn, &outcome);
        if (c.how == How::BeforeStart) {
            EXPECT_TRUE(delay.IsCanceled());
            EXPECT_EQ(outcome, "canceled") << "an already canceled delay is awaited synchronously";
            continue;
        }
        Frame();
        EXPECT_EQ(delay.Status(), TaskStatus::Pending);
        if (c.how == How::OnMainThread) source.Cancel();
        // Joining at once means Cancel has returned before the next frame, so the expected frame
        // is the same as for a cancel on the main thread.
        if (c.how == How::FromAnotherThread) std::thread([&] { source.Cancel(); }).join();
        for (int i = 0; i < 8 && completedIn == kNever; ++i) Frame();
        EXPECT_TRUE(delay.IsCanceled());
        EXPECT_EQ(outcome, "canceled");
        // A cancel after frame 1 is seen by the awaiter in frame 2. CancelAfter(1.0) comes due in
        // frame 4, as 4 * 0.25 = 1.0.
        EXPECT_EQ(completedIn, c.how == How::CancelAfter ? 4u : 2u);
        EXPECT_EQ(Scheduler().TimerCount(), 0u) << "a canceled delay leaves no timer behind";
    }
}

TEST_F(TaskSchedulerTest, FailingQueuedWorkGoesToTheHandlerAndTheRestRuns) {
    bool ran = false;
    Scheduler().Queue().Post([] { throw std::runtime_error("queued"); });
    Scheduler().Queue().Post([&] { ran = true; });
    Scheduler().AddTimer(TaskScheduler::TimerClock::Frames, 1,
                         [](bool) { throw std::runtime_error("timer"); });
    Frame();
    EXPECT_TRUE(ran);
    ASSERT_EQ(unhandled.size(), 2u);
    // The timer was added last but is reported first, because a frame fires its timers before it
    // runs the queued items.
    EXPECT_EQ(TaskTesting::MessageOf(unhandled[0]), "timer");
    EXPECT_EQ(TaskTesting::MessageOf(unhandled[1]), "queued");
}

}  // namespace
}  // namespace Engine
