/*
 * Pins down the order in which the runtime calls a behaviour's callbacks, and when activation,
 * destruction, time scale, exceptions and late additions take effect. Test behaviours append their
 * callbacks to the shared `g_log`, and a test compares that list with the exact expected sequence.
 * Awake, OnEnable and OnDisable run inside the call that causes them, while Start and the frame
 * callbacks wait for `rt.StepFrame()`. Tests clear the log in mid-run to look at one stretch by
 * itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

// Shared by the recording behaviours in this file, so one vector shows the order across objects as
// well as within one.
std::vector<std::string> g_log;

// Records every callback with its owner's name.
class Recorder : public Behaviour {
public:
    std::string id;
    explicit Recorder(std::string n = "R") : id(std::move(n)) {}
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void FixedUpdate() override { g_log.push_back(id + ".FixedUpdate"); }
    void Update() override { g_log.push_back(id + ".Update"); }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The log is global and would otherwise carry entries over from the test before.
    void SetUp() override { g_log.clear(); }
    Runtime rt{nullptr, RuntimeSettings{0.02f, 0.02}};  // one fixed step per frame
};

TEST_F(LifecycleTest, FrameOrderOfOneObject) {
    // Waking happens inside AddComponent, before any frame. Start waits for the first frame, where
    // it comes ahead of FixedUpdate, and does not return in the second.
    GameObject::Create("a")->AddComponent<Recorder>("a");
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_log.clear();
    rt.StepFrame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    g_log.clear();
    rt.StepFrame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    GameObject* go = GameObject::CreateInactive("a");
    auto* r = go->AddComponent<Recorder>("a");
    rt.StepFrame();
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(r->awoken());
    go->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // A second activation repeats OnEnable but not Awake, which runs once in a component's life.
    // No frame passes in between, so Start does not show up either.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButStartsOnlyWhenEnabled) {
    GameObject* go = GameObject::CreateInactive("a");
    auto* r = go->AddComponent<Recorder>("a");
    // Being disabled does not hold back Awake, which depends on the object being active. It does
    // hold back OnEnable and Start until the behaviour is enabled.
    r->SetEnabled(false);
    go->SetActive(true);
    rt.StepFrame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake"}));
    g_log.clear();
    r->SetEnabled(true);
    rt.StepFrame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                               "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ChildrenFollowParentActivation) {
    GameObject* parent = GameObject::CreateInactive("p");
    parent->AddComponent<Recorder>("p");
    // The child is active itself, but its parent is not, so adding a Recorder does not wake it
    // yet.
    GameObject* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>("c");
    GameObject* off = GameObject::CreateInactive("off", parent->transform());
    off->AddComponent<Recorder>("off");
    EXPECT_TRUE(g_log.empty());
    // Activation goes down the tree from the parent, finishing Awake and OnEnable of one object
    // before moving to the next. `off` is left out because its own flag is still false.
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    g_log.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

// A component added from inside a callback wakes at once but starts in the next frame.
class Spawner : public Behaviour {
public:
    void Update() override {
        if (!spawned) {
            // Set ahead of AddComponent so that later frames do not add another Recorder.
            spawned = true;
            gameObject()->AddComponent<Recorder>("late");
        }
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, ComponentAddedInsideUpdateStartsNextFrame) {
    GameObject::Create("s")->AddComponent<Spawner>();
    // The newcomer misses even the LateUpdate of this frame, because a component gets no frame
    // callbacks before its Start.
    rt.StepFrame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    g_log.clear();
    rt.StepFrame();
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    GameObject::Create("child", go->transform())->AddComponent<Recorder>("c");
    // Watches the object without keeping it alive: it tests false once the object has been
    // destroyed, which a raw pointer couldn't tell.
    Ref<GameObject> ref(go);
    rt.StepFrame();
    g_log.clear();
    // Marks the object only, so it and its child still get one full frame. At the end OnDisable
    // runs through the whole subtree before the first OnDestroy, parent ahead of child in both
    // rounds.
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    rt.StepFrame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.FixedUpdate", "c.FixedUpdate", "a.Update", "c.Update",
                                               "a.LateUpdate", "c.LateUpdate", "a.OnDisable", "c.OnDisable",
                                               "a.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(rt.scenes().GetActiveScene()->rootCount(), 0);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    Time::SetTimeScale(2.0f);
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    rt.RunFrames(12);  // 12 * 0.02 * 2 = 0.48 s of game time
    EXPECT_TRUE(ref);
    // The total is now 14 * 0.02 * 2 = 0.56 s, past the 0.5 s delay with some margin for rounding.
    rt.RunFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    // Built while the fixture's `rt` still exists, this newer runtime becomes the current one: the
    // object created below is stepped by `local`.
    Runtime local(nullptr, RuntimeSettings{0.02f, 0.1});
    int steps = 0;
    struct Counter : Behaviour {
        int* n;
        explicit Counter(int* c) : n(c) {}
        void FixedUpdate() override { ++*n; }
    };
    GameObject::Create("c")->AddComponent<Counter>(&steps);
    local.StepFrame();  // 0.1 s: five fixed steps
    EXPECT_EQ(steps, 5);
    // With no game time passing, the frame still runs but has no fixed steps to catch up on.
    Time::SetTimeScale(0.0f);
    local.StepFrame();
    EXPECT_EQ(steps, 5);
    Time::SetTimeScale(1.2f);
    local.StepFrame();  // 0.12 s: six more
    EXPECT_EQ(steps, 11);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPose) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({10, 0, 5});
    // Keeping the world position means computing a new local one: `a` is turned 90 degrees about
    // Y, so the world offset (0, 0, 5) becomes about (-5, 0, 0) in its space. The root count drops
    // to one as `b` leaves the scene's top level.
    b->transform()->SetParent(a->transform());
    Vector3 p = b->transform()->position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    EXPECT_EQ(a->transform()->Find("b"), b->transform());
    EXPECT_EQ(b->transform()->GetPath(), "a/b");
    EXPECT_EQ(rt.scenes().GetActiveScene()->rootCount(), 1);
}

TEST_F(LifecycleTest, LookupsInParentAndChildren) {
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Recorder>("root");
    GameObject* mid = GameObject::CreateInactive("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    auto* leafRec = leaf->AddComponent<Recorder>("leaf");
    // The search begins at the object itself, so it finds the leaf's own Recorder before the
    // root's.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(true), leafRec);
    // The flag admits objects that are inactive in the hierarchy. The leaf is active itself but
    // lies under the inactive `mid`, so it is counted just in the calls that pass true.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(false).size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(GameObject::Find("leaf"), nullptr);  // inactive in hierarchy
    mid->SetActive(true);
    EXPECT_EQ(GameObject::Find("leaf"), leaf);
}

TEST_F(LifecycleTest, ExceptionInCallbackIsReportedAndLoopGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    int reported = 0;
    rt.onException = [&](std::exception_ptr, const char*) { ++reported; };
    GameObject::Create("t")->AddComponent<Thrower>();
    // Created after the thrower and so updated after it; its Update in the log shows that the pass
    // went on past the exception. Two reports in two frames show that the thrower is not switched
    // off either.
    GameObject::Create("a")->AddComponent<Recorder>("a");
    rt.RunFrames(2);
    EXPECT_EQ(reported, 2);
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "a.Update"), g_log.end());
}

}  // namespace

namespace {

// A system created while the systems run (a first lookup) must not make another run twice.
struct CountingSystem : EngineSystem {
    int renders = 0;
    void OnRender() override {
        ++renders;
        // The first call creates the system while the render pass is under way; later calls find
        // the existing one.
        Runtime::Get().GetSystem<LateSystem>();
    }
    struct LateSystem : EngineSystem {
        // This order puts the newcomer ahead of systems with a higher one. Inserted in mid-pass,
        // it would push those back a place, and a walk by index would meet the running system
        // again.
        int order() const override { return -10; }
    };
};

TEST(RuntimeSystems, SystemCreatedDuringAPassJoinsFromTheNextPass) {
    Runtime rt;
    auto& counting = rt.GetSystem<CountingSystem>();
    rt.StepFrame();
    EXPECT_EQ(counting.renders, 1);
    rt.StepFrame();
    EXPECT_EQ(counting.renders, 2);
}

}  // namespace

namespace {
// A data component that declares it does no per-frame work, and a subclass that does.
class QuietRecorder : public Recorder {
public:
    // The choice is made in the constructor, so it is in place before the component wakes.
    explicit QuietRecorder(std::string n) : Recorder(std::move(n)) { SetFrameCallbacks(false); }
};
class LoudAgain : public QuietRecorder {
public:
    // Runs after the base constructor, so the last call wins and a subclass can take back what its
    // base declared.
    explicit LoudAgain(std::string n) : QuietRecorder(std::move(n)) { SetFrameCallbacks(true); }
};
}  // namespace

TEST_F(LifecycleTest, ComponentsWithoutFrameWorkAreSkippedButStillWakeAndStart) {
    GameObject::Create("q")->AddComponent<QuietRecorder>("q");
    GameObject::Create("l")->AddComponent<LoudAgain>("l");
    rt.StepFrame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"q.Awake", "q.OnEnable", "l.Awake", "l.OnEnable", "q.Start",
                                               "l.Start", "l.FixedUpdate", "l.Update", "l.LateUpdate"}));
    g_log.clear();
    rt.StepFrame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"l.FixedUpdate", "l.Update", "l.LateUpdate"}));
}

namespace {

// Types that override only some of the frame callbacks: the others are passed by after their first
// empty call, and that never costs them a callback they do have, in any pass or after a pause.
struct OnlyFixed : Behaviour {
    void FixedUpdate() override { g_log.push_back(gameObject()->name + ".FixedUpdate"); }
};
struct OnlyLateAndGui : Behaviour {
    void LateUpdate() override { g_log.push_back(gameObject()->name + ".LateUpdate"); }
    void OnGUI() override { g_log.push_back(gameObject()->name + ".OnGUI"); }
};
struct OnlyUpdate : OnlyFixed {
    // Hides the inherited logging version, so `u` must not appear in the fixed pass although its
    // base type does.
    void FixedUpdate() override {}
    void Update() override { g_log.push_back(gameObject()->name + ".Update"); }
};

TEST_F(LifecycleTest, EachPassReachesTheTypesThatOverrideItFrameAfterFrame) {
    GameObject::Create("f")->AddComponent<OnlyFixed>();
    GameObject::Create("g")->AddComponent<OnlyLateAndGui>();
    auto* u = GameObject::Create("u")->AddComponent<OnlyUpdate>();
    const std::vector<std::string> frame = {"f.FixedUpdate", "u.Update", "g.LateUpdate", "g.OnGUI"};
    // One frame would not be enough: passing by unused callbacks begins after the first empty
    // call, so the later rounds are the ones that could lose a callback.
    for (int i = 0; i < 3; ++i) {
        g_log.clear();
        rt.StepFrame();
        EXPECT_EQ(g_log, frame) << "frame " << i;
    }
    // After a frame spent disabled, `u` must return to its old place in the sequence, not merely
    // be called again.
    u->SetEnabled(false);
    rt.StepFrame();
    u->SetEnabled(true);
    g_log.clear();
    rt.StepFrame();
    EXPECT_EQ(g_log, frame);
}

}  // namespace
