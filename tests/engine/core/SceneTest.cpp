/*
 * Drives a Runtime's scene manager through loads, moves and unloads, and checks what each leaves
 * behind. SetUp registers three scenes as builder callbacks; every object they make carries a
 * Waker, which writes its Awake and OnDestroy to the shared event log. The tests compare that log
 * with root counts and lookups by name. Asynchronous operations advance through StepFrame, so a
 * test decides in which frame one finishes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

// Outlives the fixture, so the entries of one test would reach the next if SetUp did not clear it.
std::vector<std::string> g_events;

struct Waker : Behaviour {
    void Awake() override {
        // Every object of the scene exists when the first Awake runs.
        g_events.push_back(gameObject()->name + ".Awake sees " +
                           std::to_string(gameObject()->scene()->rootCount()) + " roots");
    }
    void OnDestroy() override { g_events.push_back(gameObject()->name + ".OnDestroy"); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        auto& sm = rt.scenes();
        // The builders run when a scene is loaded, not here. What they create lands in the scene
        // being loaded, so they can ignore their Scene argument.
        sm.RegisterScene("Boot", [](Scene&) { GameObject::Create("boot")->AddComponent<Waker>(); });
        sm.RegisterScene("Managers", [](Scene&) {
            GameObject::Create("m1")->AddComponent<Waker>();
            GameObject::Create("m2")->AddComponent<Waker>();
        });
        sm.RegisterScene("Track", [](Scene&) { GameObject::Create("track")->AddComponent<Waker>(); });
    }
    Runtime rt;
};

TEST_F(SceneTest, AdditiveLoadMoveRootsAndUnload) {
    auto& sm = rt.scenes();
    Scene* boot = sm.LoadScene("Boot");
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(sm.GetActiveScene(), boot);
    Scene* managers = sm.LoadScene("Managers", LoadSceneMode::Additive);
    EXPECT_EQ(sm.GetActiveScene(), boot);
    // The count covers the waking object's own scene: m1 sees 2, not 3 with boot included, and not
    // 1 as it would if it woke before m2 was made.
    EXPECT_EQ(g_events, (std::vector<std::string>{"boot.Awake sees 1 roots", "m1.Awake sees 2 roots",
                                                  "m2.Awake sees 2 roots"}));
    for (GameObject* g : managers->GetRootGameObjects()) sm.MoveGameObjectToScene(g, boot);
    EXPECT_EQ(boot->rootCount(), 3);
    // This only requests the unload; the next StepFrame carries it out. After that the scene is
    // looked up by name, not through the old pointer.
    auto op = sm.UnloadSceneAsync(managers);
    ASSERT_TRUE(op);
    rt.StepFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(sm.GetSceneByName("Managers"), nullptr);
    EXPECT_EQ(boot->rootCount(), 3);  // the moved objects survive
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "m1.OnDestroy"), 0);
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    auto& sm = rt.scenes();
    sm.LoadScene("Boot");
    // Spread over 4 frames, loading adds 0.9 / 4 = 0.225 per frame and reaches 0.9 in the fourth.
    // The loop's two further frames show that it holds there until activation is allowed.
    sm.asyncLoadFrames = 4;
    auto op = sm.LoadSceneAsync("Track", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        rt.StepFrame();
        progress.push_back(op->progress());
    }
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(progress.front(), 0.225f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_EQ(sm.GetSceneByName("Track"), nullptr);
    op->allowSceneActivation = true;
    rt.StepFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    Scene* track = sm.GetSceneByName("Track");
    ASSERT_NE(track, nullptr);
    EXPECT_NE(sm.GetActiveScene(), track);
    EXPECT_TRUE(sm.SetActiveScene(track));
    EXPECT_EQ(sm.GetActiveScene(), track);
}

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsDontDestroyOnLoad) {
    auto& sm = rt.scenes();
    sm.LoadScene("Boot");
    // Created in the active scene, Boot, so the single load below would destroy it without the
    // DontDestroyOnLoad call.
    GameObject* hub = GameObject::Create("hub");
    DontDestroyOnLoad(hub);
    sm.LoadScene("Track");
    EXPECT_EQ(sm.sceneCount(), 1);
    EXPECT_EQ(sm.GetActiveScene()->name(), "Track");
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "boot.OnDestroy"), g_events.end());
    EXPECT_EQ(GameObject::Find("hub"), hub);
}

TEST_F(SceneTest, UnknownSceneAndLastSceneUnloadAreRefused) {
    auto& sm = rt.scenes();
    EXPECT_EQ(sm.LoadScene("Nowhere"), nullptr);
    EXPECT_EQ(sm.LoadSceneAsync("Nowhere"), nullptr);
    Scene* boot = sm.LoadScene("Boot");
    // Boot is the only scene loaded, and a null operation is how the refusal is reported.
    EXPECT_EQ(sm.UnloadSceneAsync(boot), nullptr);
}

}  // namespace
