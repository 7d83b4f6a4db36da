/*
 * Checks the life of an object singleton: made on demand, found when already placed, kept or lost
 * on a scene change, and refused once destroyed. The two test classes differ in persistence. The
 * singleton's state belongs to the class and outlives a test's Runtime, so the fixture resets both
 * classes and the hook record before each test. Frame steps between actions let starts, scene
 * loads and destroys take effect before the checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ObjectSingleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/LogCapture.h"

namespace {

// The hooks of every TestHub instance write here, so a hook run by a second instance would show up
// as an extra entry.
std::vector<std::string> g_hooks;

class TestHub : public Pellucor::ObjectSingleton<TestHub> {
public:
    static constexpr const char* TypeName = "TestHub";

protected:
    void SingletonAwakened() override { g_hooks.push_back("awakened"); }
    void SingletonStarted() override { g_hooks.push_back("started"); }
    void SingletonDestroyed() override { g_hooks.push_back("destroyed"); }
};

class SceneBound : public Pellucor::ObjectSingleton<SceneBound> {
public:
    static constexpr const char* TypeName = "SceneBound";
    // Set in the constructor, so the flag is in place before the component wakes and can be read
    // by the base class.
    SceneBound() { Persistent = false; }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_hooks.clear();
        // Without the reset, a TestHub destroyed in an earlier test would still count as
        // destroyed, and Instance() would give null here.
        TestHub::ResetSingletonForTests();
        SceneBound::ResetSingletonForTests();
        rt.scenes().RegisterScene("Level", [](Engine::Scene&) {});
    }
    int CreationLines() const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the message, so the
        // comparison adds 1 for a line with this prefix and 0 for others.
        for (const auto& m : log.messages) n += m.rfind("Creating singleton for ", 0) == 0;
        return n;
    }

    TestSupport::LogCapture log;
    Engine::Runtime rt;
};

TEST_F(SingletonTest, CreatesOneNamedInstanceOnDemand) {
    EXPECT_FALSE(TestHub::hasInstance());
    EXPECT_EQ(Engine::GameObject::Find("__TestHub (Singleton)"), nullptr);  // asking did not create one

    TestHub* hub = TestHub::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameObject()->name, "__TestHub (Singleton)");
    EXPECT_EQ(log.messages, (std::vector<std::string>{"Creating singleton for TestHub"}));
    EXPECT_EQ(TestHub::Instance(), hub);
    // With an instance present this must be a no-op; the creation count below stays at 1.
    TestHub::EnsureExistance();
    EXPECT_EQ(CreationLines(), 1);
    EXPECT_TRUE(TestHub::hasInstance());
    EXPECT_TRUE(TestHub::IsAwakened());
}

TEST_F(SingletonTest, HooksRunOnceAndASecondInstanceLosesItsComponent) {
    TestHub* hub = TestHub::Instance();
    rt.StepFrame();
    auto* other = Engine::GameObject::Create("other");
    // The duplicate is added by hand, past Instance(). After the next frame only its component is
    // gone, and it has added no hook entry of its own.
    other->AddComponent<TestHub>();
    rt.StepFrame();
    EXPECT_EQ(other->GetComponent<TestHub>(), nullptr);
    EXPECT_NE(Engine::GameObject::Find("other"), nullptr);  // the object stays
    EXPECT_EQ(TestHub::Instance(), hub);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"awakened", "started"}));

    // The persistent instance survives a scene change.
    rt.scenes().LoadScene("Level");
    rt.StepFrame();
    EXPECT_EQ(TestHub::Instance(), hub);
    Engine::Destroy(hub->gameObject());
    rt.StepFrame();
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"awakened", "started", "destroyed"}));
    EXPECT_TRUE(TestHub::IsDestroyed());
}

TEST_F(SingletonTest, APreplacedInstanceIsFoundAndNothingIsCreated) {
    // Instance() has to search for an existing component before it creates one, otherwise the
    // creation line would be logged.
    auto* placed = Engine::GameObject::Create("boot")->AddComponent<TestHub>();
    EXPECT_EQ(TestHub::Instance(), placed);
    EXPECT_EQ(CreationLines(), 0);
}

TEST_F(SingletonTest, ANonPersistentInstanceDiesWithItsScene) {
    SceneBound* bound = SceneBound::Instance();
    ASSERT_NE(bound, nullptr);
    rt.scenes().LoadScene("Level");
    rt.StepFrame();
    EXPECT_FALSE(SceneBound::hasInstance());
    EXPECT_TRUE(SceneBound::IsDestroyed());
    EXPECT_EQ(SceneBound::Instance(), nullptr);  // no new one once destroyed
    EXPECT_EQ(Engine::GameObject::Find("__SceneBound (Singleton)"), nullptr);
}

}  // namespace
