// Cost of one physics step in a race-sized scene: four cars (a box body on four wheel colliders)
// driving circles on a 20,000-triangle ground mesh.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

using namespace Engine;

namespace {

// Times PhysicsWorld::Simulate on its own, called directly with a fixed step rather than through
// the runtime's frames. AddCar builds each car as a body with four child wheels whose torque and
// steering are set once and never changed, so the cars keep circling with no input. The world is
// first advanced 200 steps to settle, then stepped once per iteration, and finally inspected, so
// that a run in which the cars stopped or left the ground is reported as an error.
constexpr float kStep = 0.02f;

Rigidbody* AddCar(int n) {
    GameObject* car = GameObject::Create("Car" + std::to_string(n));
    // The cars stand 12 units apart, centred on the origin: n = 0 to 3 gives x = -18, -6, 6 and
    // 18.
    car->transform()->SetPosition({12.0f * static_cast<float>(n) - 18.0f, 1.0f, 0.0f});
    car->AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4.0f});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetMass(1200.0f);
    rb->SetDrag(0.3f);
    rb->SetCenterOfMass({0, -0.2f, 0});
    // The order matters to the loop below: indices 0 and 1 are the front wheels, which steer, and
    // 2 and 3 the rear ones, which drive.
    const Vector3 corners[4] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create("Wheel" + std::to_string(i), car->transform());
        w->transform()->SetLocalPosition(corners[i]);
        auto* wheel = w->AddComponent<WheelCollider>();
        wheel->radius = 0.35f;
        wheel->suspensionDistance = 0.3f;
        wheel->suspensionSpring = {40000.0f, 4000.0f, 0.5f};
        wheel->motorTorque = i >= 2 ? 250.0f : 0.0f;
        wheel->steerAngle = i < 2 ? 20.0f : 0.0f;
    }
    return rb;
}

void BM_PhysicsStepFourCars(benchmark::State& state) {
    Runtime rt{nullptr, RuntimeSettings{kStep, kStep}};
    GameObject::Create("Ground")->AddComponent<MeshCollider>()->SetSharedMesh(
        BenchSupport::GroundMesh(100, 0.3f));
    Rigidbody* cars[4];
    for (int n = 0; n < 4; ++n) cars[n] = AddCar(n);
    PhysicsWorld& world = rt.GetSystem<PhysicsWorld>();
    // 200 steps of 0.02 make four simulated seconds.
    for (int i = 0; i < 200; ++i) world.Simulate(kStep);  // land and get going
    for (auto _ : state) world.Simulate(kStep);
    // The scene must still be what it claims: cars on their wheels, driving.
    float speed = 0.0f;
    int grounded = 0;
    for (Rigidbody* car : cars) {
        // Dividing each car's share by 4 makes the sum the mean speed.
        speed += car->velocity().magnitude() / 4.0f;
        for (auto* wheel : car->GetComponentsInChildren<WheelCollider>()) grounded += wheel->isGrounded();
    }
    // Four of the 16 wheels may be off the ground at the moment of the check, since a turning car
    // can lift one.
    if (grounded < 12 || speed < 1.0f) state.SkipWithError("cars are not driving on the ground");
    state.counters["car_speed_mps"] = speed;
    state.counters["wheels_grounded"] = grounded;
    state.SetLabel("4 cars x 4 wheels, 20000-triangle ground");
}
BENCHMARK(BM_PhysicsStepFourCars)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
