#pragma once
// A small track for the graph tests: a circle of 40 m radius round the origin with a grid section
// before the line, three lap sections and a joker lane that bulges 15 m outward over the middle
// third and rejoins. Every section entrance has a box trigger across the road, and a kinematic
// probe car drives a chosen route of sections at a steady speed, feeding a RaceProgress with its
// trigger hits, its position and the frame time as the race manager does.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Clock.h"
#include "race/RaceLayers.h"
#include "race/flow/RaceProgress.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/TrackNavigation.h"
#include "race/graph/TrackSection.h"

namespace GraphTests {

using namespace Pellucor::Quarnvane;

constexpr float kRadius = 40.0f;
constexpr float kJokerBulge = 15.0f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A point of the circle at `degrees` round from the line, `radius` from the centre.
inline Engine::Vector3 OnCircle(float degrees, float radius) {
    return {radius * std::sin(degrees * kDegToRad), 0.0f, radius * std::cos(degrees * kDegToRad)};
}

struct TestTrack {
    TrackNavigation navigation;
    TrackSection* start = nullptr;
    TrackSection* first = nullptr;   // right after the line
    TrackSection* normal = nullptr;  // the normal road of the middle third
    TrackSection* joker = nullptr;   // the joker lane beside it
    TrackSection* last = nullptr;    // back to the line

    // An open section spline through points every 10 degrees from `from` to `to`; `radius` gives
    // the distance from the centre at each angle.
    static TrackSection* Section(const std::string& name, float from, float to,
                                 const std::function<float(float)>& radius) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        std::vector<Engine::Vector3> points;
        const int steps = static_cast<int>(std::round((to - from) / 10.0f));
        for (int i = 0; i <= steps; ++i) {
            float degrees = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
            points.push_back(OnCircle(degrees, radius(degrees)));
        }
        auto* spline = object->AddComponent<SplineComponent>();
        spline->SetUp(std::move(points), false);
        auto* section = object->AddComponent<TrackSection>();
        section->TrackSpline = spline;
        return section;
    }

    // A trigger across the road at parameter tf of the section's spline, marking its entrance.
    static Engine::Collider* AddEntryTrigger(TrackSection* section, float tf) {
        Engine::GameObject* object = Engine::GameObject::Create(section->gameObject()->name + "Entry");
        object->SetLayer(Pellucor::Quarnvane::Game::RaceLayers::TrackProgressTriggers);
        object->transform()->SetPositionAndRotation(section->TrackSpline->Interpolate(tf),
                                                    section->TrackSpline->GetOrientation(tf));
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->SetSize({8.0f, 4.0f, 1.0f});  // across, up, along the road
        box->SetIsTrigger(true);
        section->EntryTriggers.push_back(box);
        return box;
    }

    explicit TestTrack(bool hasJokerLap = true) {
        Pellucor::Quarnvane::Game::RaceLayers::SetUp();
        auto circle = [](float) { return kRadius; };
        start = Section("Start", -40.0f, 0.0f, circle);
        first = Section("First", 0.0f, 120.0f, circle);
        first->IsFirst = true;
        normal = Section("Normal", 120.0f, 240.0f, circle);
        joker = Section("Joker", 120.0f, 240.0f, [](float degrees) {
            return kRadius + kJokerBulge * std::sin((degrees - 120.0f) / 120.0f * 180.0f * kDegToRad);
        });
        joker->IsJoker = true;
        last = Section("Last", 240.0f, 360.0f, circle);

        start->FollowUps = {first};
        first->FollowUps = {normal, joker};
        normal->FollowUps = {last};
        joker->FollowUps = {last};
        last->FollowUps = {first};

        AddEntryTrigger(first, 0.0f);  // the line
        AddEntryTrigger(normal, 0.25f);
        AddEntryTrigger(joker, 0.25f);  // where the lanes are well apart
        AddEntryTrigger(last, 0.1f);

        navigation.HasJokerLap = hasJokerLap;
        navigation.StartSection = start;
        navigation.MeasureLapLengths();
    }
};

// Drives a kinematic probe along a route of sections (each section's spline from start to end,
// then the next one) and plays the race manager's part for its progress.
class ProbeCar : public Engine::Behaviour {
public:
    RaceProgress progress;
    const TrackNavigation* navigation = nullptr;
    std::vector<TrackSection*> route;
    float speed = 20.0f;
    int lapsCompleted = 0;  // ProgressLap answers true
    bool finished = false;
    std::vector<int> sectionIndexAtLap;  // currentSectionIndex at each completed lap

    void Begin(const TrackNavigation& nav, int laps, GameMode mode, std::vector<TrackSection*> sections) {
        navigation = &nav;
        route = std::move(sections);
        progress.Initialize(&nav, laps, mode);
        leg_ = 0;
        along_ = 0.0f;
        transform()->SetPosition(route.front()->TrackSpline->Interpolate(0.0f));
    }

    void FixedUpdate() override {
        if (route.empty() || leg_ >= route.size()) return;
        along_ += speed * Engine::Time::fixedDeltaTime();
        while (leg_ < route.size() && along_ > route[leg_]->TrackSpline->Length()) {
            along_ -= route[leg_]->TrackSpline->Length();
            ++leg_;
        }
        if (leg_ >= route.size()) return;
        SplineComponent* spline = route[leg_]->TrackSpline;
        GetComponent<Engine::Rigidbody>()->MovePosition(
            spline->Interpolate(spline->DistanceToTF(along_, false)));
        progress.UpdateDistanceRaced(transform()->position(), *navigation);
    }

    void Update() override { progress.AddTime(Engine::Time::unscaledDeltaTime()); }

    void OnTriggerEnter(Engine::Collider& trigger) override {
        if (progress.hasFinished()) {
            progress.UpdateCurrentSection(&trigger);
            return;
        }
        if (progress.ProgressLap(&trigger)) {
            ++lapsCompleted;
            sectionIndexAtLap.push_back(progress.currentSectionIndex());
            if (progress.hasFinished() && !finished) {
                finished = true;
                progress.ApplyMissedJokerPenalty(*navigation);
            }
        }
    }

    bool DoneDriving() const { return leg_ >= route.size(); }

    static ProbeCar* Create() {
        Engine::GameObject* object = Engine::GameObject::Create("Probe");
        object->AddComponent<Engine::SphereCollider>()->SetRadius(0.5f);
        auto* body = object->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        return object->AddComponent<ProbeCar>();
    }

private:
    size_t leg_ = 0;
    float along_ = 0.0f;
};

// The route of a race: the grid, then each lap through the joker lane when `jokerOnLap(lap)`
// says so (laps from 0), and the line once more to finish.
inline std::vector<TrackSection*> Route(const TestTrack& track, int laps,
                                        const std::function<bool(int)>& jokerOnLap) {
    std::vector<TrackSection*> route{track.start};
    for (int lap = 0; lap < laps; ++lap) {
        route.push_back(track.first);
        route.push_back(jokerOnLap(lap) ? track.joker : track.normal);
        route.push_back(track.last);
    }
    route.push_back(track.first);  // over the line and a little beyond
    return route;
}

}  // namespace GraphTests
