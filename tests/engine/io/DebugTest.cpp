/*
 * Checks the two routes of a log message: to the sink at once, from whichever thread logs it, and
 * to subscribers on the main thread, where it may first wait for DispatchPending. The fixture
 * makes the test thread the main thread and records the routes separately, in sunk and received.
 * Sink, subscribers and main thread are state shared by the whole program, so a test that changes
 * the main thread sets it back, and TearDown removes the handler and restores a sink.
 */
#include "engine/io/Debug.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using Engine::Debug;
using Engine::LogType;

namespace {

struct Received {
    std::string message;
    std::string stackTrace;
    LogType type;
    std::thread::id thread;
    // The thread is left out, so that tables of expected events need not name one.
    bool operator==(const Received& o) const {
        return message == o.message && stackTrace == o.stackTrace && type == o.type;
    }
};

// Quiet sink that records lines, and a subscriber that records events.
class DebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the dispatch, which does nothing on a thread that is not the main one.
        Debug::SetMainThread();
        Debug::DispatchPending();  // nothing left over from other tests
        Debug::SetSink([this](LogType type, std::string_view message, std::string_view) {
            // The sink can be called from a worker, so its list is locked. The received list needs
            // no lock, as handlers run on the main thread.
            std::lock_guard lock(sinkMutex);
            sunk.push_back(std::string(Engine::LogTypeName(type)) + ":" + std::string(message));
        });
        id = Debug::Subscribe([this](const std::string& m, const std::string& st, LogType t) {
            received.push_back({m, st, t, std::this_thread::get_id()});
        });
    }
    void TearDown() override {
        // The handler and the sink both hold this, so they must be gone before the fixture is.
        Debug::Unsubscribe(id);
        Debug::SetSink(Debug::StderrSink());
    }

    std::mutex sinkMutex;
    std::vector<std::string> sunk;
    std::vector<Received> received;
    Debug::SubscriptionId id = 0;
};

}  // namespace

TEST_F(DebugTest, MainThreadMessagesArriveAtOnceWithTheirType) {
    // The numbers are pinned, so a reordering of the enum shows up here.
    EXPECT_EQ(static_cast<int>(LogType::Error), 0);
    EXPECT_EQ(static_cast<int>(LogType::Assert), 1);
    EXPECT_EQ(static_cast<int>(LogType::Warning), 2);
    EXPECT_EQ(static_cast<int>(LogType::Log), 3);
    EXPECT_EQ(static_cast<int>(LogType::Exception), 4);

    Debug::Log("plain");
    ASSERT_EQ(received.size(), 1u) << "delivered inside the call";
    Debug::LogWarning("careful");
    Debug::LogError("broken");
    // A condition that holds logs nothing, so this call has no row in the table below.
    Debug::Assert(true, "never shown");
    Debug::Assert(false, "must hold");
    Debug::LogException(std::runtime_error("boom"));
    // An exception pointer is unpacked and reported with its type name, just as an exception
    // object is. A plain string passes unchanged.
    Debug::LogException(std::make_exception_ptr(std::out_of_range("far")));
    Debug::LogException("caught something");
    Debug::Write(LogType::Error, "crash", "at main()");

    const std::vector<Received> expected = {
        {"plain", "", LogType::Log, {}},
        {"careful", "", LogType::Warning, {}},
        {"broken", "", LogType::Error, {}},
        {"must hold", "", LogType::Assert, {}},
        {"std::runtime_error: boom", "", LogType::Exception, {}},
        {"std::out_of_range: far", "", LogType::Exception, {}},
        {"caught something", "", LogType::Exception, {}},
        {"crash", "at main()", LogType::Error, {}},
    };
    EXPECT_EQ(received, expected);
    EXPECT_EQ(sunk.size(), expected.size());
    EXPECT_EQ(sunk[1], "Warning:careful");
}

TEST_F(DebugTest, OtherThreadsAreQueuedUntilDispatchOnTheMainThread) {
    std::thread worker([] {
        Debug::LogWarning("from worker 1");
        Debug::Log("from worker 2");
        Debug::DispatchPending();  // not the main thread: does nothing
    });
    // After the join the worker no longer touches sunk, so it can be read without the lock.
    worker.join();
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(sunk.size(), 2u) << "the sink writes at once, from the worker";

    Debug::DispatchPending();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, "from worker 1");
    EXPECT_EQ(received[1].message, "from worker 2");
    EXPECT_EQ(received[0].thread, std::this_thread::get_id());
    // The first dispatch emptied the queue, so a second one delivers nothing twice.
    Debug::DispatchPending();
    EXPECT_EQ(received.size(), 2u);

    // A queued message is delivered before a newer one logged on the main thread.
    std::thread([] { Debug::Log("older"); }).join();
    // Logging on the main thread first delivers what is waiting, which keeps the order without a
    // call to DispatchPending.
    Debug::Log("newer");
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[2].message, "older");
    EXPECT_EQ(received[3].message, "newer");

    // After SetMainThread elsewhere, this thread's messages wait too.
    std::thread([] { Debug::SetMainThread(); }).join();
    Debug::Log("now a worker");
    EXPECT_EQ(received.size(), 4u);
    Debug::SetMainThread();
    Debug::DispatchPending();
    EXPECT_EQ(received.back().message, "now a worker");
}

TEST_F(DebugTest, HandlersMaySubscribeUnsubscribeAndLog) {
    std::vector<std::string> log;
    // Declared ahead of the handlers, which capture them by reference and read them only when a
    // message arrives.
    Debug::SubscriptionId late = 0, once = 0, chatty = 0;
    once = Debug::Subscribe([&](const std::string& m, const std::string&, LogType) {
        log.push_back("once:" + m);
        // A handler may remove itself while it runs, and the chatty handler after it is still
        // called.
        Debug::Unsubscribe(once);
        // A handler added during a delivery misses the message being delivered: late hears "echo"
        // but not "first".
        late = Debug::Subscribe(
            [&](const std::string& m2, const std::string&, LogType) { log.push_back("late:" + m2); });
    });
    chatty = Debug::Subscribe([&](const std::string& m, const std::string&, LogType) {
        log.push_back("chatty:" + m);
        if (m == "first") Debug::Log("echo");  // would recurse if delivered at once
    });

    Debug::Log("first");
    EXPECT_EQ(log, (std::vector<std::string>{"once:first", "chatty:first"}));
    // "echo" was logged inside a delivery and therefore queued; it goes out now, after "first" has
    // reached its handlers.
    Debug::DispatchPending();
    EXPECT_EQ(log, (std::vector<std::string>{"once:first", "chatty:first", "chatty:echo", "late:echo"}));

    // Unsubscribing a handler later in the same delivery stops it at once.
    log.clear();
    // These handlers write to the local log, so they are removed before the test ends.
    Debug::Unsubscribe(chatty);
    Debug::Unsubscribe(late);
    // Declared before first, whose handler needs it to remove a handler that is still to be
    // called.
    Debug::SubscriptionId second = 0;
    Debug::SubscriptionId first = Debug::Subscribe([&](const std::string& m, const std::string&, LogType) {
        log.push_back("first:" + m);
        Debug::Unsubscribe(second);
    });
    second = Debug::Subscribe(
        [&](const std::string& m, const std::string&, LogType) { log.push_back("second:" + m); });
    Debug::Log("x");
    EXPECT_EQ(log, (std::vector<std::string>{"first:x"}));
    Debug::Unsubscribe(first);
}

TEST_F(DebugTest, LineSinkFormat) {
    Debug::SetSink(Debug::StdoutSink());
    ::testing::internal::CaptureStdout();
    Debug::LogWarning("tyre pressure low");
    Debug::Write(LogType::Exception, "bad", "frame 1\nframe 2");
    std::string out = ::testing::internal::GetCapturedStdout();
    // The type stands in brackets before the message. A stack trace follows on lines of its own,
    // and without one no empty line is added.
    EXPECT_EQ(out, "[Warning] tyre pressure low\n[Exception] bad\nframe 1\nframe 2\n");

    // With no sink nothing is printed, but subscribers still hear the message. TearDown puts a
    // real sink back.
    Debug::SetSink(nullptr);  // quiet
    ::testing::internal::CaptureStdout();
    Debug::LogError("silent");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(received.back().message, "silent") << "quiet mode still raises the event";
}
