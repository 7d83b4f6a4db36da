#pragma once
// A world for the car: the test world on the given physics step, the car templates with a
// started hub, the race's physics layers, and builders for flat ground, barriers and ramps. Cars
// are the real templates on real physics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "composition/links/Links.h"
#include "content/cars/CarTemplates.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "race/RaceLayers.h"
#include "race/car/CarController.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"

namespace CarTests {

using namespace Pellucor::Quarnvane;
using Engine::Quaternion;
using Engine::Vector3;

using TestSupport::DataDir;

class CarWorld {
public:
    explicit CarWorld(float fixedStep) : step(fixedStep), world(Options(fixedStep)) {
        Game::RaceLayers::SetUp();
        EXPECT_TRUE(Content::RegisterCarTemplates(Engine::AssetStore::Current(), DataDir() + "/cars"));
        CarLinks::Install();
        world.CreateHub();
        runtime->StepFrame(step);
        asphalt = std::make_shared<Engine::PhysicMaterial>("asphalt");
        asphalt->dynamicFriction = 0.8f;
        grass = std::make_shared<Engine::PhysicMaterial>("grass");
        grass->dynamicFriction = 0.6f;
    }

    // A box whose top face is level at `top`, spanning x and z from `min` to `max`.
    Engine::BoxCollider* MakeBox(const char* name, int layer, Vector3 min, Vector3 max,
                                 Engine::PhysicMaterialPtr material) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->transform()->SetPosition((min + max) * 0.5f);
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->SetSize(max - min);
        box->sharedMaterial = std::move(material);
        return box;
    }
    // A flat quad of ground at height 0 spanning x and z from `min` to `max`, facing up. A mesh
    // rather than a box: casts against large boxes are only accurate to a few centimetres.
    Engine::MeshCollider* MakeQuad(const char* name, int layer, Vector3 min, Vector3 max,
                                   Engine::PhysicMaterialPtr material,
                                   Quaternion rotation = Quaternion::identity(), Vector3 position = {}) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->transform()->SetPositionAndRotation(position, rotation);
        auto mesh = std::make_shared<Engine::Mesh>(name);
        mesh->vertices = {{min.x, 0, min.z}, {max.x, 0, min.z}, {min.x, 0, max.z}, {max.x, 0, max.z}};
        mesh->triangles = {0, 2, 1, 1, 2, 3};
        auto* collider = object->AddComponent<Engine::MeshCollider>();
        collider->SetSharedMesh(mesh);
        collider->sharedMaterial = std::move(material);
        return collider;
    }
    // Flat ground at height 0.
    Engine::MeshCollider* MakeGround(int layer = Game::RaceLayers::Track,
                                     Engine::PhysicMaterialPtr material = nullptr, float halfWidth = 500.0f,
                                     float zMin = -100.0f, float zMax = 1500.0f) {
        return MakeQuad("Ground", layer, {-halfWidth, 0.0f, zMin}, {halfWidth, 0.0f, zMax},
                        material ? material : asphalt);
    }

    // A bare car of the model, standing at `position` facing +z (or `rotation`), settled on the ground.
    Game::CarController* SpawnCar(CarName model, Vector3 position = {0, 0.6f, 0},
                                  Quaternion rotation = Quaternion::identity(), bool settle = true) {
        Game::CarController* car =
            Content::CreateCar(model, Content::CarTemplateKind::Bare, nullptr, asphalt);
        if (!car) return nullptr;
        car->startPosition = position;
        car->startRotation = rotation;
        car->ResetCar();
        if (settle) Steps(1.0f);
        return car;
    }

    void Steps(float seconds) {
        const int n = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < n; ++i) runtime->StepFrame(step);
    }
    // Steps until the condition holds or the time runs out; returns the seconds taken (or -1).
    float StepsUntil(float maxSeconds, const std::function<bool()>& done) {
        const int n = static_cast<int>(std::lround(maxSeconds / step));
        for (int i = 0; i < n; ++i) {
            runtime->StepFrame(step);
            if (done()) return static_cast<float>(i + 1) * step;
        }
        return -1.0f;
    }

    static float ForwardSpeed(const Game::CarController& car) {
        return Vector3::Dot(car.rigidbody->velocity(), car.transform()->forward());
    }
    static float Heading(const Game::CarController& car) {
        const Vector3 f = car.transform()->forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }

    // Signed change from one heading to another, -180..180 degrees.
    static float HeadingChange(float from, float to) {
        float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
        return d;
    }

    // The shipped data on a runtime whose physics step and frame are `fixedStep`; the hub starts
    // once the car templates are in.
    static TestSupport::WorldOptions Options(float fixedStep) {
        TestSupport::WorldOptions options{.tag = "qv-car", .hub = false};
        options.runtime.fixedDeltaTime = fixedStep;
        options.runtime.virtualFrameSeconds = fixedStep;
        return options;
    }

    float step;
    TestSupport::TestWorld world;
    std::unique_ptr<Engine::Runtime>& runtime = world.runtime;
    Engine::PhysicMaterialPtr asphalt;
    Engine::PhysicMaterialPtr grass;
};

// Runs a test body at both physics step lengths.
class CarPhysicsTest : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override { world = std::make_unique<CarWorld>(GetParam()); }
    void TearDown() override { world.reset(); }
    std::unique_ptr<CarWorld> world;
};

}  // namespace CarTests
