/*
 * Drives coroutine tasks frame by frame and checks how combined tasks end: with results, a failure
 * or a cancellation. Small helper coroutines finish after a chosen number of frames, so those
 * counts alone set the finishing order. The fixture's Frame moves them on, and the combined task
 * is read between frames to catch it completing too early. The callback tests need no frames,
 * since the answer itself settles the task.
 */
#include "engine/tasks/Tasks.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TaskTestFixture.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tasks/TaskScheduler.h"

namespace Engine {
namespace {

using TasksTest = TaskTesting::TaskFixture;
using TaskTesting::MessageOf;

Task<int> ValueAfterFrames(int value, int frames) {
    co_await Tasks::DelayFrames(frames);
    co_return value;
}

Task<int> FailAfterFrames(std::string message, int frames) {
    co_await Tasks::DelayFrames(frames);
    throw std::runtime_error(message);
}

// Throwing TaskCanceledException ends a task as canceled; another exception would leave it
// faulted.
Task<int> CancelAfterFrames(int frames) {
    co_await Tasks::DelayFrames(frames);
    throw TaskCanceledException();
}

// A callback API as an SDK stand-in offers it: answers through a callback, possibly from its own thread.
struct FakeSdk {
    // Kept until the test answers or clears it, which puts the moment of the answer in the test's
    // hands.
    std::function<void(int)> pending;
    void Fetch(std::function<void(int)> done) { pending = std::move(done); }
};

TEST_F(TasksTest, WhenAllKeepsTheOrderOfTheTasks) {
    // The tasks finish in the order 3, 2, 1: at once, after one frame and after three.
    Task<std::vector<int>> all = Tasks::WhenAll(
        std::vector<Task<int>>{ValueAfterFrames(1, 3), ValueAfterFrames(2, 1), Tasks::FromResult(3)});
    Frames(2);
    EXPECT_FALSE(all.IsCompleted());
    Frame();
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));

    // With nothing to wait for, the result is complete before a frame runs.
    EXPECT_TRUE(Tasks::WhenAll(std::vector<Task<int>>{}).IsCompletedSuccessfully());
    EXPECT_TRUE(Tasks::WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());
}

// A failure or cancellation only shows once every task has finished; a failure wins over a cancellation.
TEST_F(TasksTest, WhenAllWaitsForEveryTaskBeforeFailing) {
    // These end on frames 1, 3, 2 and 4, so after three frames the last one still holds the result
    // back.
    Task<std::vector<int>> failed =
        Tasks::WhenAll(std::vector<Task<int>>{CancelAfterFrames(1), FailAfterFrames("second", 3),
                                              FailAfterFrames("first", 2), ValueAfterFrames(1, 4)});
    Task<std::vector<int>> canceled =
        Tasks::WhenAll(std::vector<Task<int>>{CancelAfterFrames(1), ValueAfterFrames(1, 2)});
    // The failure is there from the start, but the delay before it must run out first.
    Task<void> voidFailed = Tasks::WhenAll(std::vector<Task<void>>{
        Tasks::DelayFrames(3), Tasks::FromException(std::make_exception_ptr(std::runtime_error("void")))});
    Frames(3);
    EXPECT_FALSE(failed.IsCompleted());
    EXPECT_TRUE(canceled.IsCanceled());
    ASSERT_TRUE(voidFailed.IsFaulted());
    EXPECT_EQ(MessageOf(voidFailed.Exception()), "void");
    Frame();
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_EQ(MessageOf(failed.Exception()), "second") << "the first failure in task order";
    EXPECT_TRUE(unhandled.empty()) << "failures collected by WhenAll count as observed";
}

TEST_F(TasksTest, WhenAnyGivesTheIndexOfTheFirstToFinish) {
    // Gets no result, so index 0 cannot win.
    TaskCompletionSource<int> never;
    Task<std::size_t> any = Tasks::WhenAny(
        std::vector<Task<int>>{never.Task(), FailAfterFrames("first", 2), ValueAfterFrames(7, 3)});
    Frame();
    EXPECT_FALSE(any.IsCompleted());
    Frame();
    // A failed task counts as finished: its index is a normal result, and its error is not passed
    // on.
    ASSERT_TRUE(any.IsCompletedSuccessfully());
    EXPECT_EQ(any.Result(), 1u);

    Task<std::size_t> ready = Tasks::WhenAny(std::vector<Task<int>>{never.Task(), Tasks::FromResult(1)});
    EXPECT_EQ(ready.Result(), 1u);
    // Unlike WhenAll, an empty list is an error, as there is no index to give.
    EXPECT_TRUE(Tasks::WhenAny(std::vector<Task<int>>{}).IsFaulted());
}

TEST_F(TasksTest, FromCallbackBridgesCallbackApis) {
    FakeSdk sdk;
    Task<int> answered = Tasks::FromCallback<int>([&](auto done) { sdk.Fetch(done); });
    std::function<void(int)> answer = std::move(sdk.pending);
    // Joining before the read guarantees that both answers have been given.
    std::thread([&] {
        answer(5);
        answer(6);  // a second answer is ignored
    }).join();
    EXPECT_EQ(answered.Result(), 5);

    Task<int> dropped = Tasks::FromCallback<int>([&](auto done) { sdk.Fetch(done); });
    EXPECT_FALSE(dropped.IsCompleted());
    // Destroys the last copy of the callback, after which no answer can come.
    sdk.pending = nullptr;
    EXPECT_TRUE(dropped.IsCanceled()) << "a callback dropped unanswered cancels the task";

    // An exception from the starting function ends up in the task and does not reach the caller.
    Task<void> threw = Tasks::FromCallback([](auto) { throw std::runtime_error("start"); });
    EXPECT_EQ(MessageOf(threw.Exception()), "start");

    Task<void> failed = Tasks::FromCallback(
        [](auto done) { done.Fail(std::make_exception_ptr(std::runtime_error("sdk error"))); });
    EXPECT_EQ(MessageOf(failed.Exception()), "sdk error");
}

}  // namespace
}  // namespace Engine
