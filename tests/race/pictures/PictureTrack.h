#pragma once
// A small track for the picture tests, as a track scene would hold it: a setup root with a road
// network holding one flat road mesh (x −20..20, z −10..20, on "Track", with its collider), a
// straight section along x = 0 and, with a joker lap, a joker section along x = 10 that the road
// mesh covers as well; and a guide line on each, 3 m wide.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "race/RaceLayers.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/TrackAssistMeta.h"
#include "race/graph/TrackGuide.h"
#include "race/graph/TrackNavigation.h"
#include "race/graph/TrackSection.h"
#include "race/loading/TrackSetup.h"

namespace TriggerTests {

using namespace Pellucor::Quarnvane;

struct PictureTrack {
    Game::TrackSetup* setup = nullptr;
    TrackSection* normal = nullptr;
    TrackSection* joker = nullptr;

    // A spline object with the given points, every point 3 m wide.
    static SplineComponent* Spline(const std::string& name, Engine::Transform* parent,
                                   std::vector<Engine::Vector3> points, float width = 3.0f) {
        Engine::GameObject* object = Engine::GameObject::Create(name, parent);
        auto* spline = object->AddComponent<SplineComponent>();
        spline->SetUp(std::move(points), false);
        for (int i = 0; i < spline->PointCount(); ++i)
            spline->AddMetadata<TrackAssistMeta>(i)->TrackWidth = width;
        return spline;
    }

    static void Guide(Engine::Transform* parent, const std::string& name, float x, bool isJoker,
                      TrackNavigation& navigation) {
        SplineComponent* spline = Spline(name, parent, {{x, 0, -5.5f}, {x, 0, 24.5f}});
        auto* guide = spline->gameObject()->AddComponent<TrackGuide>();
        guide->IsJoker = isJoker;
        navigation.RaceGuides.push_back(guide);
    }

    explicit PictureTrack(bool hasJokerLap, const std::string& name = "PictureTrack") {
        Game::RaceLayers::SetUp();
        Engine::GameObject* root = Engine::GameObject::Create(name);
        setup = root->AddComponent<Game::TrackSetup>();
        setup->Name = name;
        TrackNavigation* navigation = setup->CreateNavigation();
        navigation->HasJokerLap = hasJokerLap;

        Engine::GameObject* roads = Engine::GameObject::Create("Roads", root->transform());
        setup->roadNetwork = roads;
        auto mesh = std::make_shared<Engine::Mesh>("Road");
        mesh->vertices = {{-20, 0, -10}, {20, 0, -10}, {20, 0, 20}, {-20, 0, 20}};
        mesh->triangles = {0, 2, 1, 0, 3, 2};
        mesh->RecalculateNormals();
        Engine::GameObject* road = Engine::GameObject::Create("RoadMesh", roads->transform());
        road->SetLayer(Game::RaceLayers::Track);
        road->AddComponent<Engine::MeshFilter>()->sharedMesh = mesh;
        road->AddComponent<Engine::MeshRenderer>();
        road->AddComponent<Engine::MeshCollider>()->SetSharedMesh(mesh);

        normal = Section(root->transform(), "Normal", 0.0f);
        navigation->StartSection = normal;
        Guide(root->transform(), "BestGuide", 0.0f, false, *navigation);
        if (hasJokerLap) {
            joker = Section(root->transform(), "Joker", 10.0f);
            joker->IsJoker = true;
            normal->FollowUps = {joker};
            Guide(root->transform(), "JokerGuide", 10.0f, true, *navigation);
        }
    }

    static TrackSection* Section(Engine::Transform* parent, const std::string& name, float x) {
        SplineComponent* spline = Spline(name, parent, {{x, 0, -5}, {x, 0, 20}});
        auto* section = spline->gameObject()->AddComponent<TrackSection>();
        section->TrackSpline = spline;
        return section;
    }
};

}  // namespace TriggerTests
