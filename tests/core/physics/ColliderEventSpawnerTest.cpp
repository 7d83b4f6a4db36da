/*
 * Checks that ColliderEventSpawner hands trigger and collision callbacks to its subscribers with
 * its own object, the other party and that party's layer, and that layers outside its mask are
 * dropped. Most tests let a ball fall through a trigger onto the ground in simulated physics,
 * while the mask test calls the callbacks by hand to cover all layers. In both, a Recorder stores
 * the calls, and the test compares their order and contents.
 */
#include "core/physics/ColliderEventSpawner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using Pellucor::Utils::ColliderEventSpawner;

namespace {

constexpr int kTriggerLayer = 9;
constexpr int kGroundLayer = 4;

// Subscribes to all six callbacks of a spawner and writes down each call.
class Recorder {
public:
    // One notification. For trigger calls the trigger pointer is set; for collision calls it is
    // null and only the name in other identifies the second party. The name is copied at the time
    // of the call.
    struct Call {
        std::string what;
        Engine::GameObject* obj;
        std::string other;
        const Engine::Collider* trigger;
        int layer;
    };
    std::vector<Call> calls;

    // The handlers keep this recorder's address, so no frame may run once it has been destroyed
    // while still subscribed.
    void Subscribe(ColliderEventSpawner& s) {
        s.TriggerEnterEventHandler.Add(this, &Recorder::TriggerEnter);
        s.TriggerStayEventHandler.Add(this, &Recorder::TriggerStay);
        s.TriggerExitEventHandler.Add(this, &Recorder::TriggerExit);
        s.CollisionEnterEventHandler.Add(this, &Recorder::CollisionEnter);
        s.CollisionStayEventHandler.Add(this, &Recorder::CollisionStay);
        s.CollisionExitEventHandler.Add(this, &Recorder::CollisionExit);
    }

    void TriggerEnter(Engine::GameObject* o, Engine::Collider& c, int l) { Add("TriggerEnter", o, c, l); }
    void TriggerStay(Engine::GameObject* o, Engine::Collider& c, int l) { Add("TriggerStay", o, c, l); }
    void TriggerExit(Engine::GameObject* o, Engine::Collider& c, int l) { Add("TriggerExit", o, c, l); }
    void CollisionEnter(Engine::GameObject* o, const Engine::Collision& c, int l) {
        Add("CollisionEnter", o, c, l);
    }
    void CollisionStay(Engine::GameObject* o, const Engine::Collision& c, int l) {
        Add("CollisionStay", o, c, l);
    }
    void CollisionExit(Engine::GameObject* o, const Engine::Collision& c, int l) {
        Add("CollisionExit", o, c, l);
    }

    // Kinds in order with repeats collapsed.
    std::string Sequence() const {
        // Stay calls repeat for as long as contact lasts, and their number depends on timing, so
        // only changes of kind are listed. Enter, Stay, Stay, Exit becomes Enter, Stay, Exit; a
        // kind that returns after another one is listed again.
        std::string out, last;
        for (const Call& c : calls) {
            if (c.what == last) continue;
            last = c.what;
            out += (out.empty() ? "" : " ") + c.what;
        }
        return out;
    }

private:
    void Add(const char* what, Engine::GameObject* o, Engine::Collider& c, int layer) {
        calls.push_back({what, o, c.gameObject()->name, &c, layer});
    }
    void Add(const char* what, Engine::GameObject* o, const Engine::Collision& c, int layer) {
        // A collision record may lack an object; "?" then stands in for the name.
        calls.push_back({what, o, c.gameObject ? c.gameObject->name : "?", nullptr, layer});
    }
};

class ColliderEventSpawnerTest : public ::testing::Test {
protected:
    Engine::Runtime rt{nullptr, Engine::RuntimeSettings{0.02f, 0.02f}};  // one physics step per frame

    Engine::GameObject* Box(const char* name, Engine::Vector3 position, Engine::Vector3 size, int layer) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        go->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return go;
    }

    // A trigger slab above a ground box, and a ball that falls through the one onto the other.
    Engine::GameObject* BuildDrop() {
        // The gate spans heights 2.5 to 3.5 and the ground's top is at 0. The ball, of radius 0.5,
        // starts with its underside at 5.5, clear of the gate, and comes to rest with its top at
        // 1. It has thus left the trigger before it lands, which fixes the order of the events.
        trigger = Box("Gate", {0, 3, 0}, {4, 1, 4}, kTriggerLayer)->GetComponent<Engine::BoxCollider>();
        trigger->SetIsTrigger(true);
        Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, kGroundLayer);
        Engine::GameObject* ball = Engine::GameObject::Create("Ball");
        ball->transform()->SetPosition({0, 6, 0});
        ball->AddComponent<Engine::SphereCollider>()->SetRadius(0.5f);
        // Kept for DropAndLift, which moves the ball through this pointer; BuildDrop must
        // therefore run first.
        body = ball->AddComponent<Engine::Rigidbody>();
        return ball;
    }

    // Lets the ball land, then takes it off the ground so the contact ends.
    void DropAndLift(const Recorder& recorder) {
        // Resting contact shows as CollisionStay being the latest call, with 300 frames as the
        // limit. The empty check comes first because back() on an empty vector is undefined. A
        // failure leaves only this helper, and the test goes on to its own checks.
        ASSERT_TRUE(rt.RunUntil(
            [&] { return !recorder.calls.empty() && recorder.calls.back().what == "CollisionStay"; }, 300));
        // The ground reaches only 5 units to each side, so x = 50 is well clear of it. The frames
        // that follow let the physics notice that contact ended and send the exit call.
        body->SetPosition({50, 1, 0});
        rt.RunFrames(3);
    }

    // Both pointers stay null until BuildDrop has run.
    Engine::BoxCollider* trigger = nullptr;
    Engine::Rigidbody* body = nullptr;
};

TEST_F(ColliderEventSpawnerTest, FallingBodyReportsItsOwnObjectTheOtherAndItsLayer) {
    Engine::GameObject* ball = BuildDrop();
    auto* spawner = ball->AddComponent<ColliderEventSpawner>();
    Recorder recorder;
    recorder.Subscribe(*spawner);
    DropAndLift(recorder);

    EXPECT_EQ(recorder.Sequence(),
              "TriggerEnter TriggerStay TriggerExit CollisionEnter CollisionStay CollisionExit");
    for (const Recorder::Call& call : recorder.calls) {
        SCOPED_TRACE(call.what);
        EXPECT_EQ(call.obj, ball) << "the first argument is the spawner's own object";
        if (call.what.starts_with("Trigger")) {
            // The trigger is compared by address; collision calls carry no collider here, so they
            // are matched by name.
            EXPECT_EQ(call.trigger, trigger);
            EXPECT_EQ(call.layer, kTriggerLayer);
        } else {
            EXPECT_EQ(call.other, "Ground");
            EXPECT_EQ(call.layer, kGroundLayer);
        }
    }
}

TEST_F(ColliderEventSpawnerTest, LayersOutsideTheMaskAreNotReported) {
    Engine::GameObject* ball = BuildDrop();
    auto* spawner = ball->AddComponent<ColliderEventSpawner>();
    // All bits but bit 9 are set, so the gate is ignored while the ground on layer 4 still passes.
    spawner->LayerMask = Engine::LayerMask(~(1u << kTriggerLayer));
    Recorder recorder;
    recorder.Subscribe(*spawner);
    DropAndLift(recorder);
    EXPECT_EQ(recorder.Sequence(), "CollisionEnter CollisionStay CollisionExit");
}

TEST_F(ColliderEventSpawnerTest, MaskDecidesForEveryLayer) {
    Engine::GameObject* self = Engine::GameObject::Create("Car");
    auto* spawner = self->AddComponent<ColliderEventSpawner>();
    Recorder recorder;
    recorder.Subscribe(*spawner);
    Engine::GameObject* other = Box("Other", {100, 0, 0}, {1, 1, 1}, 0);
    auto* collider = other->GetComponent<Engine::BoxCollider>();
    // Filled in by hand, because this test runs no frames and no real contact ever happens.
    Engine::Collision record;
    record.gameObject = other;
    record.collider = collider;

    auto notifyAll = [&] {
        spawner->OnTriggerEnter(*collider);
        spawner->OnTriggerStay(*collider);
        spawner->OnTriggerExit(*collider);
        spawner->OnCollisionEnter(record);
        spawner->OnCollisionStay(record);
        spawner->OnCollisionExit(record);
    };
    struct Case {
        Engine::LayerMask mask;
        int layer;
        bool reported;
    };
    std::vector<Case> cases;
    // A mask has one bit for each of 32 layers. The full mask must let every layer through; the
    // rows after it test the edges, such as a mask of layer 31 alone, which passes 31 but not 30.
    // The 1u keeps the shift into bit 31 unsigned.
    for (int layer = 0; layer < 32; ++layer) cases.push_back({Engine::LayerMask::All(), layer, true});
    cases.push_back({Engine::LayerMask::Of(31), 31, true});
    cases.push_back({Engine::LayerMask::Of(31), 30, false});
    cases.push_back({Engine::LayerMask(~(1u << 31)), 31, false});
    cases.push_back({Engine::LayerMask::Of(0), 0, true});
    cases.push_back({Engine::LayerMask::None(), 0, false});

    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask.value) + " layer " + std::to_string(c.layer));
        spawner->LayerMask = c.mask;
        // The same spawner and collider serve all rows, so mask and layer must be read at each
        // call, not remembered from an earlier one.
        other->SetLayer(c.layer);
        recorder.calls.clear();
        notifyAll();
        // A mask lets all six kinds through or none. Stopping here on a wrong count keeps the
        // later checks from running on a bad list.
        ASSERT_EQ(recorder.calls.size(), c.reported ? 6u : 0u);
        for (const Recorder::Call& call : recorder.calls) {
            EXPECT_EQ(call.layer, c.layer);
            EXPECT_EQ(call.obj, self);
        }
    }

    // A record whose object is gone names no layer, so nothing is reported.
    spawner->LayerMask = Engine::LayerMask::All();
    recorder.calls.clear();
    spawner->OnCollisionEnter(Engine::Collision{});
    EXPECT_TRUE(recorder.calls.empty());
}

// Only trigger-enter has subscribers here; the other notifications (the landing too) find none.
TEST_F(ColliderEventSpawnerTest, RemovedSubscriberIsNoLongerCalled) {
    Engine::GameObject* ball = BuildDrop();
    auto* spawner = ball->AddComponent<ColliderEventSpawner>();
    Recorder kept, removed;
    spawner->TriggerEnterEventHandler.Add(&kept, &Recorder::TriggerEnter);
    spawner->TriggerEnterEventHandler.Add(&removed, &Recorder::TriggerEnter);
    // Both recorders use the same method, so removal has to match the object as well as the
    // method.
    EXPECT_TRUE(spawner->TriggerEnterEventHandler.Remove(&removed, &Recorder::TriggerEnter));
    rt.RunFrames(60);
    // This also proves that the ball reached the gate; without it, an empty list for the removed
    // recorder would show nothing.
    EXPECT_EQ(kept.Sequence(), "TriggerEnter");
    EXPECT_TRUE(removed.calls.empty());
}

}  // namespace
