#pragma once
// A race scene for the trigger tests: the hub with the race channels and a player profile, named
// physics layers, a flat road on the "Track" layer and cars made of a kinematic body with the car
// component on the root and the chassis collider on a child, as the car templates build them.
#include <gtest/gtest.h>

#include <string>

#include "composition/hub/HubTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "race/RaceLayers.h"
#include "race/car/CarController.h"

namespace TriggerTests {

using namespace Pellucor::Quarnvane;

inline const char* kRaceRegistry = R"({"assets": [
    {"type": "PlayerProfile", "name": "PlayerProfile"},
    {"type": "CarCompleteLapEventChannel", "name": "CarCompletedLapChannel"},
    {"type": "IntEventChannel", "name": "RaceStartCountdownChannel"},
    {"type": "VoidEventChannel", "name": "SpawnPlayersChannel"},
    {"type": "MenuScreenEvent", "name": "LoadGarageWithMenuChannel"},
    {"type": "AssetRegistry", "name": "AssetRegistry",
     "Events": {"Race": {"CarCompletedLapChannel": "CarCompletedLapChannel",
                         "RaceStartCountdownChannel": "RaceStartCountdownChannel"},
                "Player": {"SpawnPlayersChannel": "SpawnPlayersChannel"},
                "UI": {"LoadGarageWithMenuChannel": "LoadGarageWithMenuChannel"}},
     "Variables": {"PlayerProfile": "PlayerProfile"}}
]})";

class TriggerWorld : public HubTests::HubTest {
protected:
    void SetUp() override {
        Game::RaceLayers::SetUp();
        Engine::AssetLoadError error = Engine::AssetStore::Current().LoadText(kRaceRegistry, "registry.json");
        ASSERT_FALSE(error) << error.ToString();
        CreateHub();
        runtime->StepFrame();
    }

    // A static box on a layer, its top face at `topY`.
    static Engine::BoxCollider* Ground(const std::string& name, int layer, float topY,
                                       Engine::Vector3 size = {40, 1, 40}) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->transform()->SetPosition({0.0f, topY - size.y * 0.5f, 0.0f});
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }

    // A car at `position`: kinematic body and car component on the root, chassis box on a child.
    static Game::CarController* Car(const std::string& name, bool isLocalPlayer, Engine::Vector3 position) {
        Engine::GameObject* root = Engine::GameObject::CreateInactive(name);
        root->transform()->SetPosition(position);
        auto* body = root->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        auto* car = root->AddComponent<Game::CarController>();
        car->enablePhysics = false;  // moved by the test, not by its engine
        car->profile.isLocalPlayer = isLocalPlayer;
        Engine::GameObject* chassis = Engine::GameObject::Create("Chassis", root->transform());
        chassis->SetLayer(Game::RaceLayers::Chassis);
        chassis->AddComponent<Engine::BoxCollider>()->SetSize({2.0f, 1.0f, 4.0f});
        root->SetActive(true);
        return car;
    }

    // Moves a car's body over a few physics steps, as a drive would.
    void DriveTo(Game::CarController* car, Engine::Vector3 position, int frames = 5) {
        car->GetComponent<Engine::Rigidbody>()->MovePosition(position);
        for (int i = 0; i < frames; ++i) runtime->StepFrame(0.02);
    }
};

}  // namespace TriggerTests
