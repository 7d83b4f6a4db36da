/*
 * Checks the order, counting and failure handling of a queue that other threads post to and one
 * thread drains with RunPending. A run takes the items that were waiting when it began, plus those
 * dispatched while it runs; items posted meanwhile stay for the next run. The tests read the order
 * from a log and compare the returned counts.
 */
#include "engine/tasks/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

TEST(MainThreadQueueTest, RunsWhatWasPostedBeforeTheCallInOrder) {
    MainThreadQueue queue;
    std::vector<std::string> log;
    queue.Post([&] {
        log.push_back("first");
        queue.Post([&] { log.push_back("posted while running"); });
        // Dispatch from a running item goes ahead of "second", which was queued earlier, while
        // Post above waits for the next RunPending.
        queue.Dispatch([&] { log.push_back("dispatched while running"); });
        EXPECT_EQ(queue.RunPending(), 0u) << "a nested call runs nothing";
        EXPECT_TRUE(queue.IsRunningOnThisThread());
    });
    queue.Post([&] { log.push_back("second"); });
    queue.Dispatch([&] { log.push_back("dispatched outside"); });

    // Three items were queued beforehand and one was dispatched during the run, which makes 4.
    EXPECT_EQ(queue.RunPending(), 4u);
    EXPECT_EQ(
        log, (std::vector<std::string>{"first", "dispatched while running", "second", "dispatched outside"}));
    EXPECT_FALSE(queue.IsRunningOnThisThread());
    EXPECT_EQ(queue.PendingCount(), 1u);
    EXPECT_EQ(queue.RunPending(), 1u);
    EXPECT_EQ(log.back(), "posted while running");
}

TEST(MainThreadQueueTest, PostIsThreadSafe) {
    MainThreadQueue queue;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    int ran = 0;  // only the main thread touches it
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) queue.Post([&] { ++ran; });
        });
    }
    // Draining overlaps with posting, so RunPending may return 0 before the producers are done.
    // The loop therefore counts up to 4 * 2000 = 8000 items, and a lost item would show as a hang.
    std::size_t total = 0;
    while (total < static_cast<std::size_t>(kThreads * kPerThread)) total += queue.RunPending();
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(queue.RunPending(), 0u);
    EXPECT_EQ(ran, kThreads * kPerThread);
}

TEST(MainThreadQueueTest, FailuresGoToTheHandlerAndClearDropsWithoutRunning) {
    std::vector<std::string> errors;
    MainThreadQueue queue([&](std::exception_ptr e) {
        try {
            // An exception_ptr gives no direct access to its exception; rethrowing is the way to
            // read the message.
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            errors.push_back(ex.what());
        }
    });
    bool ran = false;
    queue.Post([] { throw std::runtime_error("item"); });
    queue.Post([&] { ran = true; });
    // The item that threw counts as run too, hence 2.
    EXPECT_EQ(queue.RunPending(), 2u);
    EXPECT_TRUE(ran);
    EXPECT_EQ(errors, (std::vector<std::string>{"item"}));

    auto capture = std::make_shared<int>(0);
    std::weak_ptr<int> watch = capture;
    queue.Post([capture, &ran] { ran = false; });
    // From here the queued lambda holds the sole owning copy, so watch expires exactly when Clear
    // destroys that item.
    capture.reset();
    EXPECT_EQ(queue.Clear(), 1u);
    EXPECT_TRUE(watch.expired()) << "dropped items release their captures";
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace Engine
