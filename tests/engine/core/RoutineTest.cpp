/*
 * Checks that routines and tasks resume in the right phase of a frame, on the main thread, and
 * that routines end together with their host. A routine runs inside StartRoutine up to its first
 * wait that isn't yet met; from then on `rt.StepFrame()` drives it. Routines and Update callbacks
 * write to one list where phase matters, so its order shows between which callbacks a resume fell.
 * `rt.routines().count()` shows whether finished or stopped routines were let go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"

#include <thread>

using namespace Engine;

namespace {

struct Host : Behaviour {
    std::vector<std::string> log;
    void Update() override { log.push_back("Update"); }
    void LateUpdate() override { log.push_back("LateUpdate"); }
};

class RoutineTest : public ::testing::Test {
protected:
    Runtime rt{nullptr, RuntimeSettings{0.02f, 0.1}};
    // Must stay below `rt`: members are initialized in the order declared, and the object needs a
    // runtime to be created in.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

Routine Steps(Host* h) {
    h->log.push_back("begin");
    co_await Wait::NextFrame();
    h->log.push_back("after next frame");
    co_await Wait::FixedStep();
    h->log.push_back("after fixed step");
    co_await Wait::EndOfFrame();
    h->log.push_back("end of frame");
}

TEST_F(RoutineTest, RunsAtOnceThenResumesAtItsPhase) {
    host->StartRoutine(Steps(host));
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
    // NextFrame resumes between Update and LateUpdate. The wait for a fixed step then begins after
    // this frame's fixed phase, so it is met in the second frame, ahead of Update, while
    // EndOfFrame is still met within that same frame.
    rt.StepFrame();
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "Update", "after next frame", "LateUpdate"}));
    host->log.clear();
    rt.StepFrame();
    EXPECT_EQ(host->log,
              (std::vector<std::string>{"after fixed step", "Update", "LateUpdate", "end of frame"}));
}

TEST_F(RoutineTest, WaitUntilIsTestedFirstInTheFrameItStarts) {
    bool flag = true;
    int passes = 0;
    auto r = [](bool* f, int* n) -> Routine {
        co_await Wait::Until([f] { return *f; });
        ++*n;
        co_await Wait::While([f] { return *f; });
        ++*n;
    };
    host->StartRoutine(r(&flag, &passes));
    EXPECT_EQ(passes, 1);  // true already: no frame waited; While(true) waits
    // The While condition still holds, so these frames must not move the routine on.
    rt.RunFrames(3);
    EXPECT_EQ(passes, 1);
    flag = false;
    rt.StepFrame();
    EXPECT_EQ(passes, 2);
}

TEST_F(RoutineTest, ScaledAndRealTimeWaitsUnderTimeScale) {
    Runtime local(nullptr, RuntimeSettings{0.02f, 0.1});
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    // A frame now brings 0.12 s of game time: the scaled wait needs ten frames and the real one
    // twelve. Ending a frame late would be off by 0.1, far outside the tolerance.
    Time::SetTimeScale(1.2f);
    double scaledDoneAt = -1, realDoneAt = -1;
    auto scaled = [](double* at) -> Routine {
        co_await Wait::Seconds(1.2);
        *at = Time::realtimeSinceStartup();
    };
    auto real = [](double* at) -> Routine {
        co_await Wait::RealSeconds(1.2);
        *at = Time::realtimeSinceStartup();
    };
    h->StartRoutine(scaled(&scaledDoneAt));
    h->StartRoutine(real(&realDoneAt));
    local.RunFrames(20);
    EXPECT_NEAR(scaledDoneAt, 1.0, 1e-6);  // 1.2 game seconds pass in 1.0 real second
    EXPECT_NEAR(realDoneAt, 1.2, 1e-6);
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child start");
    co_await Wait::NextFrame();
    log->push_back("child end");
}

Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent start");
    // Awaiting a routine starts it at once, within the same call. When the child ends, the parent
    // goes on in that same frame instead of waiting for another.
    co_await Child(log);
    log->push_back("parent end");
}

TEST_F(RoutineTest, NestedRoutineResumesItsCaller) {
    std::vector<std::string> log;
    host->StartRoutine(Parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    rt.StepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
    EXPECT_EQ(rt.routines().count(), 0);
}

TEST_F(RoutineTest, StopsWhenHostDeactivatedOrDestroyedOrStopped) {
    int ticks = 0;
    auto forever = [](int* n) -> Routine {
        while (true) {
            ++*n;
            co_await Wait::NextFrame();
        }
    };
    auto h1 = host->StartRoutine(forever(&ticks));
    rt.RunFrames(2);
    EXPECT_EQ(ticks, 3);
    host->StopRoutine(h1);
    rt.RunFrames(2);
    EXPECT_EQ(ticks, 3);

    // The count goes to 4 at the start, and deactivation ends the routine for good. Had it come
    // back with the reactivation, the final count would exceed 6.
    host->StartRoutine(forever(&ticks));
    host->gameObject()->SetActive(false);
    rt.RunFrames(2);
    EXPECT_EQ(ticks, 4);
    host->gameObject()->SetActive(true);
    // An empty routine gives back a handle that tests false.
    EXPECT_FALSE(host->StartRoutine(Routine()));

    host->StartRoutine(forever(&ticks));
    Destroy(host->gameObject());
    rt.RunFrames(3);
    EXPECT_EQ(ticks, 6);  // one at start, one in the frame of the destroy
    EXPECT_EQ(rt.routines().count(), 0);
}

TEST_F(RoutineTest, RoutineMayDestroyItsOwnHost) {
    auto selfDestruct = [](Host* h) -> Routine {
        co_await Wait::NextFrame();
        // The host goes away while its routine is still running, so the routine must get as far as
        // its next wait and be dropped there. `h` must not be used after this call.
        DestroyImmediate(h->gameObject());
        co_await Wait::NextFrame();
        ADD_FAILURE() << "routine ran after its host was destroyed";
    };
    host->StartRoutine(selfDestruct(host));
    rt.RunFrames(3);
    EXPECT_EQ(rt.routines().count(), 0);
}

TEST_F(RoutineTest, WaitsForAsyncOperation) {
    auto op = std::make_shared<AsyncOperation>();
    bool done = false;
    auto r = [](AsyncOperationPtr o, bool* d) -> Routine {
        co_await o;
        *d = true;
    };
    host->StartRoutine(r(op, &done));
    rt.RunFrames(2);
    EXPECT_FALSE(done);
    // Finishing the operation doesn't resume the routine by itself; that happens in the next
    // frame.
    op->Finish();
    rt.StepFrame();
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, InactiveHostCannotStartRoutines) {
    auto* h = GameObject::CreateInactive("off")->AddComponent<Host>();
    // Calling Child only creates the routine, and its body waits to be started. As the start is
    // refused, not even "child start" is logged.
    EXPECT_FALSE(h->StartRoutine(Child(&h->log)));
    EXPECT_TRUE(h->log.empty());
}

}  // namespace

namespace {

Task<int> Answer(TaskCompletionSource<int> source) {
    co_return co_await source.Task();
}

TEST(RuntimeTasks, ContinuationsRunOnTheMainThreadInTheirPhase) {
    Runtime rt;
    struct Probe : Behaviour {
        std::vector<std::string>* log;
        void Update() override { log->push_back("Update"); }
        void LateUpdate() override { log->push_back("LateUpdate"); }
    };
    std::vector<std::string> log;
    // The pointer is set after AddComponent, which is early enough because Update and LateUpdate
    // wait for the first frame.
    GameObject::Create("p")->AddComponent<Probe>()->log = &log;
    TaskCompletionSource<int> source;
    Task<int> task = Answer(source);
    auto mainThread = std::this_thread::get_id();
    // The lambda holds its own copy of the source, yet the result reaches Answer, so copies share
    // one state. The join makes sure the result is set before the frames run.
    std::thread([source]() mutable { source.SetResult(42); }).join();
    // The lambda is a temporary that is gone after this statement, while the coroutine is still
    // waiting. Its data is therefore passed as parameters, which are copied into the coroutine's
    // frame; captures would dangle.
    auto continued = [](Task<int> t, std::vector<std::string>* l, std::thread::id id) -> Task<void> {
        int v = co_await t;
        EXPECT_EQ(std::this_thread::get_id(), id);
        l->push_back("continued " + std::to_string(v));
    }(task, &log, mainThread);
    rt.RunFrames(2);
    EXPECT_TRUE(continued.IsCompleted());
    // Had Answer been resumed on the worker thread, its task would have been complete before the
    // first frame and "continued 42" would come first.
    EXPECT_EQ(log[0], "Update");
    EXPECT_EQ(log[1], "continued 42");
    EXPECT_EQ(log[2], "LateUpdate");
}

}  // namespace
