/*
 * Checks the life of coroutine tasks: they start at the call, suspend on unfinished input, resume
 * in the main thread's continuation phase and end with a result, a failure or a cancellation.
 * Helper coroutines await a task and record what they saw through pointers into the test, while a
 * TaskCompletionSource lets the test decide when that input completes. Completing a source merely
 * schedules its awaiters, so a Frame or RunPending must follow before their effects can be
 * checked. The later tests cover ownership: dropped handles, dropped sources, Reset and misuse.
 */
#include "engine/tasks/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TaskTestFixture.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/Tasks.h"

namespace Engine {
namespace {

using TaskTesting::MessageOf;
using TaskTest = TaskTesting::TaskFixture;
using Log = std::vector<std::string>;

// The two log entries enclose the await: "start" shows that the body ran during the call,
// "resumed" that it got past the await.
Task<int> AddOneAfter(Task<int> input, Log* log) {
    log->push_back("start");
    int value = co_await input;
    log->push_back("resumed " + std::to_string(value));
    co_return value + 1;
}

Task<int> PlusOne(Task<int> input) {
    int value = co_await input;
    co_return value + 1;
}

// Writes through its pointers after resuming, when the call expression is long over, so the
// targets must live until then.
Task<void> RecordOn(Task<int> input, std::thread::id* thread, bool* inPhase, int* value) {
    *value = co_await input;
    *thread = std::this_thread::get_id();
    *inPhase = TaskScheduler::Instance().Queue().IsRunningOnThisThread();
}

// Takes name by value so that the frame owns the string; a reference to the caller's temporary
// would dangle once the await suspends.
Task<void> Append(Task<void> input, Log* log, std::string name) {
    co_await input;
    log->push_back(std::move(name));
}

Task<int> ThrowAfter(Task<void> input, std::string message) {
    co_await input;
    throw std::runtime_error(message);
}

// Reads the flag after the await, not at the call, so the caller's variable must still exist when
// input completes.
Task<void> ThrowAt(Task<void> input, bool* canceled, std::string message) {
    co_await input;
    if (*canceled) throw TaskCanceledException();
    throw std::runtime_error(message);
}

Task<void> CatchInto(Task<int> input, std::string* caught) {
    // Cancellation has its own handler ahead of the general one, so it is told apart from a
    // failure whatever its base class is.
    try {
        co_await input;
        *caught = "no exception";
    } catch (const TaskCanceledException&) {
        *caught = "canceled";
    } catch (const std::exception& e) {
        *caught = e.what();
    }
}

// Counts destructions, to see that a destroyed frame released its locals.
struct Probe {
    int* destroyed;
    explicit Probe(int* counter) : destroyed(counter) {}
    // A copy would be destroyed as well and count one frame twice.
    Probe(const Probe&) = delete;
    ~Probe() { ++*destroyed; }
};

// The probe lives across the await, so its destructor runs both at a normal end and when the
// suspended frame is destroyed. The resumed flag tells the two apart.
Task<void> HoldProbe(Task<void> input, int* destroyed, bool* resumed) {
    Probe probe(destroyed);
    co_await input;
    *resumed = true;
}

// Keeps its own completion source in the frame while awaiting it: a cycle only Reset can break.
Task<void> AwaitOwnSource(int* destroyed, bool* resumed) {
    Probe probe(destroyed);
    TaskCompletionSource<void> source;
    Task<void> task = source.Task();
    co_await task;
    *resumed = true;
}

TEST_F(TaskTest, StartsEagerlyAndContinuesSynchronouslyOnCompletedTasks) {
    Log log;
    // The input is already complete, so nothing suspends: the whole body runs inside this call and
    // turns 41 into 42.
    Task<int> done = AddOneAfter(Tasks::FromResult(41), &log);
    EXPECT_EQ(log, (Log{"start", "resumed 41"}));
    ASSERT_TRUE(done.IsCompletedSuccessfully());
    EXPECT_EQ(done.Result(), 42);

    log.clear();
    TaskCompletionSource<int> source;
    Task<int> waiting = AddOneAfter(source.Task(), &log);
    EXPECT_EQ(log, (Log{"start"}));
    EXPECT_EQ(waiting.Status(), TaskStatus::Pending);
    // Result does not wait for a pending task; it throws.
    EXPECT_THROW(waiting.Result(), std::logic_error);

    // Completed on the main thread outside the phase: the awaiter waits for the phase.
    source.SetResult(1);
    EXPECT_EQ(log, (Log{"start"}));
    Frame();
    EXPECT_EQ(log, (Log{"start", "resumed 1"}));
    EXPECT_EQ(waiting.Result(), 2);
    // Both task handles are still held here, so the count covers unfinished coroutines and not
    // handles.
    EXPECT_EQ(Scheduler().LiveTaskCount(), 0u);
}

Task<int> Unwrap(Task<std::unique_ptr<int>> input) {
    std::unique_ptr<int> value = co_await input;
    // A null pointer becomes -1, so a 7 in the test proves that the pointer arrived with its
    // value.
    co_return value ? *value : -1;
}

TEST_F(TaskTest, MoveOnlyResultsAreHandedToTheAwaiter) {
    TaskCompletionSource<std::unique_ptr<int>> source;
    Task<int> unwrapped = Unwrap(source.Task());
    source.SetResult(std::make_unique<int>(7));
    Frame();
    EXPECT_EQ(unwrapped.Result(), 7);
    EXPECT_EQ(source.Task().Result(), nullptr) << "the value moved to the one awaiter";
}

TEST_F(TaskTest, ContinuationsRunOnTheMainThreadWhenCompletedFromAnotherThread) {
    constexpr int kCount = 8;
    std::vector<TaskCompletionSource<int>> sources(kCount);
    std::vector<std::thread::id> threads(kCount);
    // A plain bool array, since std::vector<bool> packs its elements and cannot give RecordOn a
    // bool* to one of them.
    std::unique_ptr<bool[]> inPhase(new bool[kCount]());
    // Starting at -1 keeps the first source's result, 0 * 10 = 0, distinct from a value that was
    // never written.
    std::vector<int> values(kCount, -1);
    for (int i = 0; i < kCount; ++i) RecordOn(sources[i].Task(), &threads[i], &inPhase[i], &values[i]);

    std::thread worker([&] {
        for (int i = 0; i < kCount; ++i) sources[i].SetResult(i * 10);
    });
    worker.join();
    // The worker is joined and no phase has run, so any other value would come from a coroutine
    // resumed on the worker thread.
    EXPECT_EQ(values, std::vector<int>(kCount, -1)) << "nothing resumes before the continuation phase";

    Frame();
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(values[i], i * 10);
        EXPECT_EQ(threads[i], std::this_thread::get_id());
        EXPECT_TRUE(inPhase[i]);
    }
}

// Completions are never resumed nested inside the completer; awaiters run in completion order, in the
// same phase when completed inside it, else in the next one.
TEST_F(TaskTest, ContinuationOrderAndPhase) {
    for (bool insidePhase : {false, true}) {
        SCOPED_TRACE(insidePhase ? "completed inside the phase" : "completed outside the phase");
        TaskCompletionSource<void> a, b, c;
        Log log;
        Append(a.Task(), &log, "a");
        Append(b.Task(), &log, "b");
        Append(c.Task(), &log, "c");
        auto complete = [&] {
            // The sources complete as c, a, b while the awaiters were registered as a, b, c, so
            // the log shows which order decides.
            c.SetResult();
            a.SetResult();
            b.SetResult();
            log.push_back("completer returns");
        };
        if (insidePhase) {
            Scheduler().Queue().Post(complete);
            // Queued before the completer runs, yet it comes after the awaiters: continuations
            // released inside the phase go ahead of items already waiting.
            Scheduler().Queue().Post([&] { log.push_back("next item"); });
            Scheduler().RunPending();
            EXPECT_EQ(log, (Log{"completer returns", "c", "a", "b", "next item"}));
        } else {
            complete();
            EXPECT_EQ(log, (Log{"completer returns"}));
            Scheduler().RunPending();
            EXPECT_EQ(log, (Log{"completer returns", "c", "a", "b"}));
        }
    }
}

TEST_F(TaskTest, LongChainResolvesInOnePhaseWithAFlatStack) {
    // Deep enough that resuming each awaiter inside its predecessor would overflow the stack.
    constexpr int kLength = 50000;
    TaskCompletionSource<int> root;
    std::vector<Task<int>> chain{root.Task()};
    chain.reserve(kLength + 1);
    for (int i = 0; i < kLength; ++i) chain.push_back(PlusOne(chain.back()));
    // The root task comes from a completion source and is not counted; the 50000 coroutines are.
    EXPECT_EQ(Scheduler().LiveTaskCount(), static_cast<std::size_t>(kLength));

    // Completing the root inside the phase keeps every following link in that same phase, so one
    // RunPending carries the value from 0 up to 50000.
    Scheduler().Queue().Post([&] { root.SetResult(0); });
    Scheduler().RunPending();
    ASSERT_TRUE(chain.back().IsCompleted());
    EXPECT_EQ(chain.back().Result(), kLength);
    EXPECT_EQ(Scheduler().LiveTaskCount(), 0u);
}

TEST_F(TaskTest, FailuresReachTheAwaiter) {
    TaskCompletionSource<void> go;
    Task<int> failing = ThrowAfter(go.Task(), "boom");
    std::string caught;
    Task<void> catcher = CatchInto(failing, &caught);
    go.SetResult();
    Frame();
    EXPECT_EQ(caught, "boom");
    EXPECT_TRUE(failing.IsFaulted());
    // The catcher handled the exception itself, so its own task succeeds although its input
    // failed.
    EXPECT_TRUE(catcher.IsCompletedSuccessfully());
    try {
        failing.Result();
        ADD_FAILURE() << "Result() of a faulted task must throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "boom");
    }
    // The failure stays stored in the task: the awaiter, Result and Exception all see the same
    // "boom".
    EXPECT_EQ(MessageOf(failing.Exception()), "boom");

    TaskCompletionSource<int> canceled;
    Task<void> canceledCatcher = CatchInto(canceled.Task(), &caught);
    canceled.SetCanceled();
    Frame();
    EXPECT_EQ(caught, "canceled");
    EXPECT_THROW(canceled.Task().Result(), TaskCanceledException);
    // A canceled task throws from Result but holds no exception object, which sets it apart from a
    // faulted one.
    EXPECT_EQ(canceled.Task().Exception(), nullptr);
    EXPECT_TRUE(unhandled.empty());
}

TEST_F(TaskTest, CancellationEscapingACoroutineCancelsItsTask) {
    TaskCompletionSource<void> go;
    bool canceled = true;
    // With the flag set, ThrowAt throws TaskCanceledException, and the task ends canceled instead
    // of faulted. The message is not used on that path.
    Task<void> task = ThrowAt(go.Task(), &canceled, "unused");
    go.SetResult();
    Frame();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(task.Exception(), nullptr);
}

// Failures nobody awaited or read go to the handler once, when the last handle goes.
TEST_F(TaskTest, UnobservedFailuresGoToTheUnhandledHandler) {
    struct Case {
        const char* name;
        bool failBeforeDrop;
        bool cancel;
        bool readException;
        std::size_t reports;
    };
    // The last two rows expect no report: reading the exception counts as observing the failure,
    // and a cancellation is not a failure.
    const Case cases[] = {
        {"dropped, fails later", false, false, false, 1},
        {"fails, then dropped", true, false, false, 1},
        {"fails, exception read, dropped", true, false, true, 0},
        {"dropped, canceled later", false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unhandled.clear();
        TaskCompletionSource<void> go;
        bool cancel = c.cancel;
        Task<void> task = ThrowAt(go.Task(), &cancel, c.name);
        if (c.failBeforeDrop) {
            go.SetResult();
            Frame();
            ASSERT_TRUE(task.IsFaulted());
            if (c.readException) task.Exception();
            EXPECT_TRUE(unhandled.empty()) << "reported while a handle is still held";
            // Assigning an empty task releases the last handle after the failure, and that is the
            // moment of the report.
            task = Task<void>();
        } else {
            // Here the handle goes first. The suspended coroutine lives on without it and reports
            // once it has finished with its failure.
            task = Task<void>();
            go.SetResult();
            Frame();
        }
        ASSERT_EQ(unhandled.size(), c.reports);
        if (c.reports == 1) {
            EXPECT_EQ(MessageOf(unhandled[0]), c.name);
        }
    }
}

TEST_F(TaskTest, DroppedCompletionSourceCancelsItsTask) {
    std::string caught;
    Task<int> task;
    {
        TaskCompletionSource<int> source;
        task = source.Task();
        // The returned task is dropped at once; the coroutine stays suspended on task and still
        // writes caught later.
        CatchInto(task, &caught);
    }
    // The task is canceled as soon as its source is gone, but its awaiter learns of it in the next
    // frame.
    EXPECT_TRUE(task.IsCanceled());
    Frame();
    EXPECT_EQ(caught, "canceled");
    EXPECT_EQ(Scheduler().LiveTaskCount(), 0u);
}

TEST_F(TaskTest, DroppedTasksFreeTheirFramesWhenTheyFinish) {
    Log log;
    // The delays cycle through 1, 2 and 3 frames, so three frames finish all 100.
    for (int i = 0; i < 100; ++i) Append(Tasks::DelayFrames(1 + i % 3), &log, "x").Forget();
    EXPECT_EQ(Scheduler().LiveTaskCount(), 100u);
    Frames(3);
    EXPECT_EQ(log.size(), 100u);
    EXPECT_EQ(Scheduler().LiveTaskCount(), 0u);
}

TEST_F(TaskTest, ResetDestroysSuspendedFramesWithoutResumingThem) {
    int destroyed = 0;
    bool resumed = false;
    TaskCompletionSource<void> heldByTest;
    // The four are suspended on different things: a timer, a yield, a source outside the frame and
    // a source inside its own frame. Reset has to free them in each case.
    std::vector<Task<void>> tasks{
        HoldProbe(Tasks::Delay(5.0), &destroyed, &resumed),
        HoldProbe(Tasks::Yield(), &destroyed, &resumed),
        HoldProbe(heldByTest.Task(), &destroyed, &resumed),
        AwaitOwnSource(&destroyed, &resumed),
    };
    // Awaits another coroutine that Reset destroys too, so canceling tasks[0] must not resume this
    // one. It brings the live count from 4 to 5.
    Task<void> outer = HoldProbe(tasks[0], &destroyed, &resumed);
    EXPECT_EQ(Scheduler().LiveTaskCount(), 5u);

    Scheduler().Reset();
    EXPECT_EQ(Scheduler().LiveTaskCount(), 0u);
    EXPECT_EQ(destroyed, 5);
    EXPECT_FALSE(resumed);
    for (const Task<void>& task : tasks) EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(outer.IsCanceled());

    // The source held by the test outlives the frame that awaited it: completing it resumes nothing.
    EXPECT_TRUE(heldByTest.TrySetResult());
    Frames(2);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(unhandled.empty());
}

TEST_F(TaskTest, MisuseIsReported) {
    TaskCompletionSource<int> source;
    source.SetResult(1);
    // TrySetResult answers false where the Set calls throw, and none of these attempts replaces
    // the stored 1.
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_THROW(source.SetResult(3), std::logic_error);
    EXPECT_THROW(source.SetCanceled(), std::logic_error);
    // invalid_argument is itself a logic_error, so the narrower type matters: the null pointer is
    // rejected as an argument, although the source is already completed.
    EXPECT_THROW(source.SetException(nullptr), std::invalid_argument);
    EXPECT_EQ(source.Task().Result(), 1);

    Task<int> empty;
    EXPECT_FALSE(empty.Valid());
    EXPECT_THROW(empty.IsCompleted(), std::logic_error);
    std::string caught;
    // The co_await throws inside the coroutine, where CatchInto catches it. Nothing suspends, so
    // caught is set without running a frame.
    CatchInto(empty, &caught);
    EXPECT_EQ(caught, "co_await on an empty Task");
}

}  // namespace
}  // namespace Engine
