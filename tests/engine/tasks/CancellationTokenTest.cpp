/*
 * Checks how a cancellation source, its tokens and the registrations made on them act together:
 * which callbacks run, in what order, and what happens when one throws or is withdrawn. Each test
 * registers callbacks through a token, cancels or drops the source, then looks at the locals the
 * callbacks touched. Registrations are kept in named variables because a registration that goes
 * out of scope takes its callback with it.
 */
#include "engine/tasks/CancellationToken.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "TaskTestFixture.h"
#include "engine/tasks/OperationCanceledException.h"

namespace Engine {
namespace {

using CancellationTokenTest = TaskTesting::TaskFixture;

TEST_F(CancellationTokenTest, CallbacksRunOnceInRegistrationOrderUnlessDropped) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    std::vector<int> calls;
    CancellationRegistration first = token.Register([&] { calls.push_back(1); });
    CancellationRegistration dropped = token.Register([&] { calls.push_back(2); });
    CancellationRegistration third = token.Register([&] { calls.push_back(3); });
    dropped.Unregister();
    {
        // This registration ends at the closing brace, before Cancel, so 4 never reaches calls.
        CancellationRegistration scoped = token.Register([&] { calls.push_back(4); });
    }

    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());
    source.Cancel();
    // A second Cancel adds nothing: calls stays {1, 3} and does not become {1, 3, 1, 3}.
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);

    // Registering on a canceled token runs the callback at once.
    CancellationRegistration late = token.Register([&] { calls.push_back(5); });
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 5}));

    // A default-constructed token has no source. Register accepts the callback but never runs it,
    // so calls keeps its three entries.
    CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    CancellationRegistration never = none.Register([&] { calls.push_back(6); });
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(CancellationTokenTest, FailingCallbackIsReportedAndTheOthersStillRun) {
    CancellationTokenSource source;
    bool secondRan = false;
    // The throwing callback is registered first, so secondRan shows that the run goes on past a
    // failure.
    CancellationRegistration a = source.Token().Register([] { throw std::runtime_error("callback"); });
    CancellationRegistration b = source.Token().Register([&] { secondRan = true; });
    source.Cancel();
    EXPECT_TRUE(secondRan);
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_EQ(TaskTesting::MessageOf(unhandled[0]), "callback");
}

// Once Unregister returns, the callback is neither running nor going to run, so its captures may be freed.
TEST_F(CancellationTokenTest, UnregisterWaitsForACallbackRunningOnAnotherThread) {
    CancellationTokenSource source;
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    CancellationRegistration registration = source.Token().Register([&] {
        started.set_value();
        released.wait();
    });
    std::thread canceler([&] { source.Cancel(); });
    // Without this wait, Unregister could withdraw the callback before it began and return at
    // once.
    started.get_future().wait();

    auto unregistered = std::async(std::launch::async, [&] { registration.Unregister(); });
    // A slow start of the async thread also gives a timeout, so the 30 ms cannot make a correct
    // Unregister fail here.
    EXPECT_EQ(unregistered.wait_for(std::chrono::milliseconds(30)), std::future_status::timeout);
    // Must come before the waits below: the callback blocks on released, Unregister on the
    // callback, and join on Cancel.
    release.set_value();
    unregistered.wait();
    canceler.join();
}

TEST_F(CancellationTokenTest, SourceDestroyedWithoutCancelingLeavesTokensUncanceled) {
    CancellationToken token;
    bool called = false;
    CancellationRegistration registration;
    {
        CancellationTokenSource source;
        source.CancelAfter(1.0);
        token = source.Token();
        registration = token.Register([&] { called = true; });
    }
    EXPECT_EQ(Scheduler().TimerCount(), 0u) << "CancelAfter goes with its source";
    // Eight frames of 0.25 s make 2 s, well past the 1 s given to CancelAfter.
    Frames(8);
    EXPECT_FALSE(called);
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_TRUE(token.CanBeCanceled());
}

}  // namespace
}  // namespace Engine
