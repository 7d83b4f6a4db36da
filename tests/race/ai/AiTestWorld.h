#pragma once
// A world for the computer drivers and car assist: the test world (shipped data, a started hub
// with its channels and variables), the race's physics layers, and builders for a flat test ground,
// road splines with their width, a published track setup and a test car. The test car is a real car
// controller on a body, switched off so that its own physics step stays out of the way: the tests
// set the state the AI reads (pose, velocity, ground contact) themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/variables/FloatVariable.h"
#include "core/variables/VectorVariable.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "race/RaceLayers.h"
#include "race/car/CarController.h"
#include "race/events/RepositionCarEventChannel.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/TrackAssistMeta.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"
#include "support/TestWorld.h"

namespace AiTests {

using namespace Pellucor::Quarnvane;
using Engine::Quaternion;
using Engine::Vector3;

class AiWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Game::RaceLayers::SetUp();
        world.StartHub();
        ASSERT_NE(DVAssets::TrackSetup(), nullptr);
        if (auto* channel = DVAssets::RepositionCarEventChannel())
            channel->OnEventRaised.Add(
                Pellucor::Quarnvane::Callback<Game::CarController*, Vector3, Quaternion, float>(
                    this, "reposition",
                    [this](Game::CarController* car, Vector3 p, Quaternion q, float penalty) {
                        repositions.push_back({car, p, q, penalty});
                    }));
    }

    // A flat box of ground whose top lies at height y, on the "Track" layer.
    Engine::BoxCollider* MakeGround(float size = 2000.0f, float y = 0.0f) {
        Engine::GameObject* ground = Engine::GameObject::Create("Ground");
        ground->SetLayer(Game::RaceLayers::Track);
        ground->transform()->SetPosition({0, y - 0.5f, 0});
        auto* box = ground->AddComponent<Engine::BoxCollider>();
        box->SetSize({size, 1.0f, size});
        return box;
    }

    // A road spline through the points with the same road data on every control point.
    SplineComponent* MakeSpline(std::vector<Vector3> points, bool closed, float width = 10.0f,
                                float centerOffset = 0.0f, float heading = 0.0f) {
        auto* spline = Engine::GameObject::Create("Spline")->AddComponent<SplineComponent>();
        spline->SetUp(std::move(points), closed);
        for (int i = 0; i < spline->PointCount(); ++i) {
            auto* meta = spline->AddMetadata<TrackAssistMeta>(i);
            meta->TrackWidth = width;
            meta->CenterOffset = centerOffset;
            meta->Heading = heading;
        }
        return spline;
    }

    // A straight road along +z from z = 0 to `length`, at height y.
    SplineComponent* MakeStraight(float length = 200.0f, float width = 10.0f, float y = 0.0f) {
        std::vector<Vector3> points;
        for (float z = 0.0f; z <= length + 0.01f; z += 20.0f) points.push_back({0, y, z});
        return MakeSpline(points, false, width);
    }

    // A closed circle of that radius about the origin, from +x towards +z (anticlockwise seen from
    // above, so a car following it turns left).
    SplineComponent* MakeCircle(float radius, int points = 16, float width = 10.0f) {
        std::vector<Vector3> p;
        for (int i = 0; i < points; ++i) {
            const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
            p.push_back({radius * std::cos(a), 0.0f, radius * std::sin(a)});
        }
        return MakeSpline(p, true, width);
    }

    // Publishes a track setup through the shared variable.
    Game::TrackSetup* PublishTrackSetup(const std::string& name = "AiTestTrack") {
        auto* setup = Engine::GameObject::Create(name)->AddComponent<Game::TrackSetup>();
        setup->Name = name;
        DVAssets::TrackSetup()->SetValue(Engine::Ref<Game::TrackSetup>(setup));
        return setup;
    }

    // A car controller on a body at that pose, switched off (see the file comment), on "Chassis".
    Game::CarController* MakeTestCar(Vector3 position, Quaternion rotation = Quaternion::identity(),
                                     const std::string& name = "TestCar") {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->SetLayer(Game::RaceLayers::Chassis);
        object->transform()->SetPositionAndRotation(position, rotation);
        auto* body = object->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* car = object->AddComponent<Game::CarController>();
        car->groundMask = Engine::LayerMask::Of(Game::RaceLayers::Track);
        car->SetEnabled(false);
        car->isGrounded = true;
        return car;
    }

    static void SetVelocity(Game::CarController* car, Vector3 velocity) {
        car->runtimeValues->Velocity->SetValue(velocity);
        car->runtimeValues->Speed->SetValue(velocity.magnitude());
    }
    // Forward, right and up of the car's pose into its published values.
    static void PublishAxes(Game::CarController* car) {
        const Engine::Transform* t = car->transform();
        car->runtimeValues->Forward->SetValue(t->forward());
        car->runtimeValues->Right->SetValue(t->right());
        car->runtimeValues->Up->SetValue(t->up());
    }

    // A warning or an error containing the text.
    bool Warned(const std::string& text) const {
        return world.log.Contains(Engine::LogType::Warning, text) ||
               world.log.Contains(Engine::LogType::Error, text);
    }

    struct Reposition {
        Game::CarController* car;
        Vector3 position;
        Quaternion rotation;
        float penalty;
    };
    TestSupport::TestWorld world{{.tag = "qv-ai", .hub = false}};
    std::unique_ptr<Engine::Runtime>& runtime = world.runtime;
    std::vector<Reposition> repositions;
};

}  // namespace AiTests
