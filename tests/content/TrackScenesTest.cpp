// Every shipped track description builds into a drivable scene: a closed road on the "Track" layer
// whose materials name their surface, barriers, the lap graph with its triggers, guides on the
// road, the joker lane and jumps where the data has them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "content/tracks/RoadGeometry.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackDescription.h"
#include "content/tracks/TrackScenes.h"
#include "engine/assets/Addresses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataDir.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/serialization/Json.h"
#include "engine/time/Clock.h"
#include "profile/definitions/TrackList.h"
#include "race/RaceLayers.h"
#include "race/car/CarController.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/SplineMetadata.h"
#include "race/graph/TrackGuide.h"
#include "race/graph/TrackNavigation.h"
#include "race/graph/TrackSection.h"
#include "race/loading/TrackLoader.h"
#include "race/loading/TrackSetup.h"
#include "race/triggers/LoadAnotherTrackTrigger.h"
#include "race/triggers/RespawnTrigger.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace Pellucor::Quarnvane;
using Content::RoadGeometry;
using Content::TrackDescription;
using Engine::GameObject;
using Engine::Physics;
using Engine::RaycastHit;
using Engine::Vector3;
using Game::RaceLayers;

std::string DataDir() {
    const char* env = std::getenv("QV_TEST_DATA");
    return env && *env ? env : Engine::DefaultDataDir();
}

// Scene names of the shipped descriptions that pass a filter (read quietly: the tests report).
template <class F>
std::vector<std::string> ShippedScenes(F keep) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(DataDir()) / "tracks", ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        TrackDescription d;
        std::string error;
        if (!Content::LoadTrackDescription(it->path().string(), d, error) || keep(d))
            names.push_back(it->path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TrackDescription ReadDescription(const std::string& scene) {
    TrackDescription d;
    std::string error;
    EXPECT_TRUE(Content::LoadTrackDescription(DataDir() + "/tracks/" + scene + ".json", d, error)) << error;
    return d;
}

template <class T>
T* FindInScene(Engine::Scene* scene) {
    for (GameObject* root : scene->GetRootGameObjects())
        if (T* t = root->GetComponentInChildren<T>(true)) return t;
    return nullptr;
}

GameObject* FindPath(Engine::Scene* scene, const std::string& root, const std::string& path) {
    for (GameObject* r : scene->GetRootGameObjects())
        if (r->name == root) {
            Engine::Transform* t = path.empty() ? r->transform() : r->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        }
    return nullptr;
}

constexpr Engine::LayerMask kGround{(1u << RaceLayers::Track) | (1u << RaceLayers::Terrain) |
                                    (1u << RaceLayers::Curbs) | (1u << RaceLayers::Barriers) |
                                    (1u << RaceLayers::StaticProps)};

// The first solid thing straight below a point.
bool GroundBelow(Vector3 p, RaycastHit& hit, float above = 3.0f) {
    return Physics::Raycast(p + Vector3::up() * above, Vector3::down(), hit, above + 6.0f, kGround,
                            Engine::QueryTriggerInteraction::Ignore);
}

class TrackWorld {
public:
    TrackWorld() : rt_(std::make_unique<Engine::VirtualClock>()) {
        RaceLayers::SetUp();
        registration = Content::RegisterTrackScenes(rt_.scenes(), DataDir());
    }
    Engine::Runtime& rt() { return rt_; }
    Engine::Scene* Load(const std::string& name) {
        Engine::Scene* scene = rt_.scenes().LoadScene(name);
        Physics::SyncTransforms();
        return scene;
    }
    Content::TrackSceneRegistration registration;

private:
    Engine::Runtime rt_;
};

TEST(TrackScenesTest, EveryShippedDescriptionRegistersAndTheTrackListIsCovered) {
    TrackWorld world;
    EXPECT_TRUE(world.registration.errors.empty()) << world.registration.errors.front();
    const std::set<std::string> scenes(world.registration.scenes.begin(), world.registration.scenes.end());
    std::set<std::string> wanted = {"GarageScene", TrackList::tutorialRaceSceneName,
                                    TrackList::parkingLotRaceSceneName};
    TrackList list;
    std::ifstream file(DataDir() + "/assets/registry/Tracks.json");
    Engine::JsonValue json = Engine::JsonValue::parse(file, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    ASSERT_TRUE(Engine::Json::Read(json["assets"][0], list));
    for (const TrackInfo& track : list.tracks) {
        wanted.insert(track.sceneName);
        if (!scenes.count(track.sceneName)) continue;
        // The description agrees with the track list on what the track screen shows.
        const TrackDescription d = ReadDescription(track.sceneName);
        EXPECT_EQ(d.zone, track.zone) << track.sceneName;
        EXPECT_EQ(d.laps, track.laps) << track.sceneName;
        EXPECT_EQ(d.joker.has_value(), track.hasJokerLap) << track.sceneName;
        std::set<std::string> surfaces = {Engine::EnumToString(d.road.surface)};
        for (const auto& s : d.surfaces) surfaces.insert(Engine::EnumToString(s.surface));
        if (d.joker) surfaces.insert(Engine::EnumToString(d.joker->surface));
        for (TrackInfo::TrackSurface s : track.surfaces) {
            std::string word = Engine::EnumToString(s);
            for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_TRUE(surfaces.count(word)) << track.sceneName << " has no " << word << " road";
        }
    }
    for (const std::string& name : wanted) EXPECT_TRUE(scenes.count(name)) << name << " is not registered";
}

TEST(TrackScenesTest, TheTrackLoaderLoadsARegisteredTrackByAddress) {
    TrackWorld world;
    world.rt().scenes().LoadScene("GarageScene");
    auto handle = TrackLoader::LoadTrack("Zone1_NewZealand_01");
    ASSERT_TRUE(world.rt().RunUntil([&] { return handle.isDone(); }, 200));
    ASSERT_EQ(handle.Status(), Engine::AsyncOperationStatus::Succeeded) << handle.OperationException();
    Engine::Scene* scene = handle.Result().scene;
    ASSERT_NE(scene, nullptr);
    auto* setup = FindInScene<Game::TrackSetup>(scene);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->Name, "Zone1_NewZealand_01");
    EXPECT_FALSE(setup->isGarageScene);
}

TEST(TrackScenesTest, TheGarageHasAFloorUnderItsCarSpot) {
    TrackWorld world;
    Engine::Scene* scene = world.Load("GarageScene");
    auto* setup = FindInScene<Game::TrackSetup>(scene);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->Name, "GarageScene");
    EXPECT_TRUE(setup->isGarageScene);
    EXPECT_EQ(setup->gameMode, GameMode::Garage);
    ASSERT_EQ(setup->StartPositions.size(), 1u);
    ASSERT_NE(setup->Navigation, nullptr);
    EXPECT_TRUE(setup->Navigation->DisableSections);
    RaycastHit hit;
    ASSERT_TRUE(GroundBelow(setup->StartPositions[0]->position(), hit));
    EXPECT_EQ(hit.collider->gameObject()->layer(), RaceLayers::Track);
}

class ShippedTrackTest : public ::testing::TestWithParam<std::string> {};
class JokerAndJumpTrackTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedTrackTest, BuildsADrivableTrack) {
    const std::string name = GetParam();
    const TrackDescription d = ReadDescription(name);
    TrackWorld world;
    Engine::Scene* scene = world.Load(name);
    ASSERT_NE(scene, nullptr);
    auto* setup = FindInScene<Game::TrackSetup>(scene);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->Name, name);
    EXPECT_EQ(setup->LapCount, d.laps);
    EXPECT_EQ(setup->roadNetwork, FindPath(scene, "Track", ""));
    // A grid under a sun; the track brings no camera of its own (the persistent rig's is the main one).
    EXPECT_EQ(Engine::Camera::main(), nullptr);
    ASSERT_FALSE(setup->StartPositions.empty());
    ASSERT_NE(Engine::RenderSystem::Get().sun(), nullptr);
    TrackNavigation* nav = setup->Navigation;
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(nav->StartSection, nullptr);

    // The road: a closed loop of some hundreds of metres to 2 km, 10-16 m wide.
    auto* mainRoad = FindPath(scene, "Track", "Splines/MainRoad")->GetComponent<SplineComponent>();
    ASSERT_NE(mainRoad, nullptr);
    EXPECT_EQ(mainRoad->IsClosed(), d.road.closed);
    EXPECT_GT(mainRoad->Length(), 300.0f);
    EXPECT_LT(mainRoad->Length(), 2200.0f);
    // The lap graph closes: the lap lengths could be measured.
    EXPECT_GT(nav->normalLapLength, 0.8f * mainRoad->Length()) << "a lap follows the whole road";
    EXPECT_LT(nav->normalLapLength, 1.2f * mainRoad->Length());
    EXPECT_EQ(nav->HasJokerLap, d.joker.has_value());
    if (d.joker) {
        EXPECT_GT(nav->jokerLapLength, 0.0f);
    }

    // Along the centre line, and below every grid slot, the first thing underneath is the road,
    // whose physics material names a surface the car controller knows.
    int misses = 0;
    std::set<Game::SurfaceType> seen;
    for (float at = 0; at < mainRoad->Length(); at += 5.0f) {
        const Vector3 p = mainRoad->Interpolate(mainRoad->DistanceToTF(at, true));
        const float width = GetTrackAssistData(*mainRoad, mainRoad->DistanceToTF(at, true)).TrackWidth;
        EXPECT_GE(width, 10.0f) << name << " at " << at;
        EXPECT_LE(width, 16.0f) << name << " at " << at;
        RaycastHit hit;
        if (!GroundBelow(p, hit) || hit.collider->gameObject()->layer() != RaceLayers::Track) {
            ++misses;
            ADD_FAILURE() << name << ": no road under the centre line " << at << " m along";
            continue;
        }
        // The road surface lies on the centre line, except where a jump ramp stands on it.
        if (hit.collider->gameObject()->name.rfind("Jump_", 0) != 0) {
            EXPECT_LT(std::fabs(hit.point.y - p.y), 0.3f) << name << " at " << at;
        }
        const Game::SurfaceType surface =
            Game::CarController::SurfaceTypeOf(hit.collider->sharedMaterial.get());
        seen.insert(surface);
        if (misses > 5) break;
    }
    EXPECT_FALSE(seen.count(Game::SurfaceType::Offroad)) << name << ": a road material names no surface";
    ASSERT_GE(setup->StartPositions.size(), 4u) << "four cars start a race";
    for (Engine::Transform* slot : setup->StartPositions) {
        RaycastHit hit;
        ASSERT_TRUE(GroundBelow(slot->position(), hit, 1.0f)) << name;
        EXPECT_EQ(hit.collider->gameObject()->layer(), RaceLayers::Track)
            << name << " grid slot off the road";
        EXPECT_NE(Game::CarController::SurfaceTypeOf(hit.collider->sharedMaterial.get()),
                  Game::SurfaceType::Offroad);
    }

    // Barriers stand on their layer, close beside the road at its start.
    GameObject* barriers = FindPath(scene, "Track", "Barriers");
    ASSERT_NE(barriers, nullptr);
    auto walls = barriers->GetComponentsInChildren<Engine::BoxCollider>();
    EXPECT_GT(walls.size(), 20u);
    for (auto* wall : walls) ASSERT_EQ(wall->gameObject()->layer(), RaceLayers::Barriers);
    // Barriers line both sides nearly all the way; gaps only where another road branches off. Each
    // reaches down into the ground it stands on, so no car slides under it, and a trigger strip in
    // front of it (the push back to the road) is met first.
    const Engine::LayerMask belowBarrier{kGround.value & ~(1u << RaceLayers::Barriers)};
    for (float side : {-1.0f, 1.0f}) {
        int samples = 0, walled = 0, warned = 0;
        for (float at = 0; at < mainRoad->Length(); at += 10.0f, ++samples) {
            const float tf = mainRoad->DistanceToTF(at, true);
            RaycastHit hit;
            const Vector3 from = mainRoad->Interpolate(tf) + Vector3::up() * 0.5f;
            const Vector3 right = Vector3::Cross(Vector3::up(), mainRoad->GetTangent(tf)).normalized();
            const float reach = GetTrackAssistData(*mainRoad, tf).TrackWidth * 0.5f + d.road.curbWidth + 6.0f;
            if (!Physics::Raycast(from, right * side, hit, reach,
                                  Engine::LayerMask::Of(RaceLayers::Barriers)))
                continue;
            ++walled;
            RaycastHit ground;
            ASSERT_TRUE(Physics::Raycast(hit.point + right * (side * 0.3f) + Vector3::up() * 3.0f,
                                         Vector3::down(), ground, 12.0f, belowBarrier,
                                         Engine::QueryTriggerInteraction::Ignore))
                << name << " at " << at;
            EXPECT_LT(hit.collider->bounds().min().y, ground.point.y)
                << name << ": a gap under the barrier at " << at;
            RaycastHit first;
            if (Physics::Raycast(from, right * side, first, reach,
                                 Engine::LayerMask::Of(RaceLayers::Barriers),
                                 Engine::QueryTriggerInteraction::Collide) &&
                first.collider->isTrigger())
                ++warned;
        }
        // Box ends in bends and the barriers of the joker lane's junctions may leave a place uncovered.
        EXPECT_GT(warned, walled * 0.9f)
            << name << ": barrier triggers in front of " << warned << " of " << walled;
        EXPECT_GT(walled, samples * 0.85f) << name << ": barriers on the " << (side < 0 ? "left" : "right")
                                           << " cover " << walled << " of " << samples << " places";
    }
    // Nothing solid but the road lies on the lap: no barrier, prop or jump edge across it. No prop
    // stands on a road or its curbs, the joker lane's included (rocks and trees placed beside the
    // main road landed on the lane, where cars stopped against them).
    if (GameObject* props = FindPath(scene, "Track", "StaticProps")) {
        const Engine::LayerMask roads{(1u << RaceLayers::Track) | (1u << RaceLayers::Curbs)};
        for (auto* prop : props->GetComponentsInChildren<Engine::BoxCollider>()) {
            const Engine::Transform* t = prop->transform();
            const Vector3 half = prop->size() * 0.5f + Vector3{0.5f, 0.0f, 0.5f};
            int onRoad = 0;
            for (float x : {-1.0f, 0.0f, 1.0f})
                for (float z : {-1.0f, 0.0f, 1.0f}) {
                    const Vector3 top = t->TransformPoint({x * half.x, half.y, z * half.z});
                    RaycastHit hit;
                    onRoad += Physics::Raycast(top, Vector3::down(), hit, prop->size().y + 1.5f, roads,
                                               Engine::QueryTriggerInteraction::Ignore);
                }
            EXPECT_EQ(onRoad, 0) << name << ": " << prop->gameObject()->name << " stands on the road at "
                                 << t->position().x << ", " << t->position().z;
        }
    }
    GameObject* terrain = FindPath(scene, "Track", "Terrain");
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->layer(), RaceLayers::Terrain);

    // Guides lie on the road, and every section that can be entered has an entry trigger.
    ASSERT_FALSE(nav->RaceGuides.empty());
    for (TrackGuide* guide : nav->RaceGuides) {
        SplineComponent* spline = guide->Guide();
        ASSERT_NE(spline, nullptr);
        for (int i = 0; i < spline->PointCount(); i += 3) {
            RaycastHit hit;
            ASSERT_TRUE(GroundBelow(spline->spline.GetPoint(i), hit)) << name;
            const int layer = hit.collider->gameObject()->layer();
            EXPECT_TRUE(layer == RaceLayers::Track || layer == RaceLayers::Curbs)
                << name << ": guide " << guide->gameObject()->name << " leaves the road at point " << i;
        }
    }
    std::vector<TrackSection*> sections;
    for (GameObject* root : scene->GetRootGameObjects())
        for (TrackSection* s : root->GetComponentsInChildren<TrackSection>(true)) sections.push_back(s);
    for (TrackSection* s : sections)
        for (TrackSection* next : s->FollowUps) {
            ASSERT_NE(next, nullptr);
            ASSERT_FALSE(next->EntryTriggers.empty()) << next->gameObject()->name;
            for (Engine::Collider* trigger : next->EntryTriggers) {
                EXPECT_TRUE(trigger->isTrigger());
                EXPECT_EQ(trigger->gameObject()->layer(), RaceLayers::TrackProgressTriggers);
            }
        }
}

// The cars race at full throttle: no bend of a race track is tighter than a 25 m radius over 20 m
// of its centre line. (A 45 degree kink of 20 m radius on Japan_01 threw the cars into its
// barriers lap after lap.) The parking lot is a slow practice loop.
TEST_P(ShippedTrackTest, NoBendIsTighterThanTheCarsCanDrive) {
    const std::string name = GetParam();
    if (name == TrackList::parkingLotRaceSceneName) GTEST_SKIP();
    const TrackDescription d = ReadDescription(name);
    const RoadGeometry road(d.road.points, d.road.closed, d.road.width);
    const std::vector<Content::RoadFrame> frames = road.SampleAll(2.0f);
    const size_t n = frames.size();
    for (size_t i = 0; i < n && (road.closed() || i + 10 < n); ++i) {
        const Content::RoadFrame& a = frames[i];
        const Content::RoadFrame& b = frames[(i + 10) % n];
        float span = b.distance - a.distance;
        if (span < 0.0f) span += road.length();  // across the seam of the loop
        const float turn = Vector3::Angle(a.forward, b.forward) * Engine::Mathf::Deg2Rad;
        EXPECT_GE(turn > 0.0f ? span / turn : 1e6f, 25.0f) << name << ": a bend " << a.distance << " m along";
    }
}

TEST_P(JokerAndJumpTrackTest, JokerLaneAndJumpsStandWhereTheDataSaysAndTheirTriggersKeepApart) {
    const std::string name = GetParam();
    const TrackDescription d = ReadDescription(name);
    TrackWorld world;
    Engine::Scene* scene = world.Load(name);
    auto* setup = FindInScene<Game::TrackSetup>(scene);
    ASSERT_NE(setup, nullptr);
    const RoadGeometry road(d.road.points, d.road.closed, d.road.width);

    for (size_t i = 0; i < d.jumps.size(); ++i) {
        GameObject* jump = FindPath(scene, "Track", "Jumps/Jump_" + std::to_string(i));
        ASSERT_NE(jump, nullptr) << name;
        EXPECT_EQ(jump->layer(), RaceLayers::Track);
        // Near its top the ramp stands most of its height above the road.
        const auto top = road.AtDistance(road.KnotToDistance(d.jumps[i].at) + d.jumps[i].length * 0.9f);
        RaycastHit hit;
        ASSERT_TRUE(GroundBelow(top.position, hit, 5.0f));
        EXPECT_EQ(hit.collider->gameObject(), jump);
        EXPECT_GT(hit.point.y - top.position.y, 0.75f * d.jumps[i].height) << name;
    }
    if (!d.joker) return;

    TrackNavigation* nav = setup->Navigation;
    TrackSection* joker = nullptr;
    TrackSection* branch = nullptr;
    for (GameObject* root : scene->GetRootGameObjects())
        for (TrackSection* s : root->GetComponentsInChildren<TrackSection>(true)) {
            if (s->IsJoker) joker = s;
            if (s->hasJokerFollowUp()) branch = s;
        }
    ASSERT_NE(joker, nullptr);
    ASSERT_NE(branch, nullptr) << "some section leads into the joker lane";
    ASSERT_EQ(branch->FollowUps.size(), 2u);
    TrackSection* normal = branch->FollowUps[0] == joker ? branch->FollowUps[1] : branch->FollowUps[0];
    EXPECT_FALSE(nav->GetRaceGuide(0.9f, TrackNavigation::GuideFilter::JokerGuides) == nullptr);

    // The lane is road all along, and a car keeping to either road meets only its own road's
    // trigger: a car on the lane never passes the normal route's entry and the other way round.
    auto* lane = FindPath(scene, "Track", "Splines/JokerLane")->GetComponent<SplineComponent>();
    ASSERT_NE(lane, nullptr);
    auto touches = [](Vector3 p, const TrackSection* section) {
        for (Engine::Collider* c : Physics::OverlapSphere(
                 p + Vector3::up(), 1.0f, Engine::LayerMask::Of(RaceLayers::TrackProgressTriggers),
                 Engine::QueryTriggerInteraction::Collide))
            if (section->HasEntryTrigger(c)) return true;
        return false;
    };
    bool jokerTriggerReached = false;
    float offTheBranch = 0.0f;  // metres of lane before its trigger outside the branch road's allowed zone
    for (float at = 0; at <= lane->Length(); at += 2.0f) {
        const float tf = lane->DistanceToTF(at, false);
        const Vector3 p = lane->Interpolate(tf);
        RaycastHit hit;
        ASSERT_TRUE(GroundBelow(p, hit)) << name;
        EXPECT_EQ(hit.collider->gameObject()->layer(), RaceLayers::Track) << name << " lane " << at << " m";
        EXPECT_FALSE(touches(p, normal))
            << name << ": the lane runs through the normal route's trigger at " << at;
        jokerTriggerReached = jokerTriggerReached || touches(p, joker);
        // Until the lane's trigger a car on it counts as on the branch section, and the assist judges
        // it against that section's road, which ends at the fork. Off that road's allowed zone the
        // assist puts the car back after three seconds, so the trigger stands a short way past where
        // the lane leaves that zone: a car slowed at the fork still reaches it in time. (It stood
        // 10-22 m further on four tracks; cars were put back, again and again, just before it.)
        if (!jokerTriggerReached) {
            const SplineComponent* before = branch->TrackSpline;
            const float btf = before->GetNearestPointTF(p);
            const Vector3 q = before->Interpolate(btf);
            const Vector3 across = Vector3::Cross(Vector3::up(), before->GetTangent(btf)).normalized();
            const TrackAssistData assist = GetTrackAssistData(*before, btf);
            if (assist.splineResetZone.Evaluate(Vector3::Dot(p - q, across), p.y - q.y, assist.TrackWidth) !=
                SplineResetZone::Zone::ALLOWED)
                offTheBranch += 2.0f;
        }
    }
    EXPECT_TRUE(jokerTriggerReached);
    EXPECT_LE(offTheBranch, 12.0f) << name << ": metres of lane before its trigger off the branch's road";
    SplineComponent* normalSpline = normal->TrackSpline;
    bool normalTriggerReached = false;
    for (float at = 0; at <= normalSpline->Length(); at += 2.0f) {
        const float tf = normalSpline->DistanceToTF(at, false);
        const Vector3 c = normalSpline->Interpolate(tf);
        const Vector3 right = Vector3::Cross(Vector3::up(), normalSpline->GetTangent(tf)).normalized();
        const float half = GetTrackAssistData(*normalSpline, tf).TrackWidth * 0.5f - 1.0f;
        for (float lateral : {-half, 0.0f, half}) {
            EXPECT_FALSE(touches(c + right * lateral, joker))
                << name << ": the normal route meets the joker trigger";
            normalTriggerReached = normalTriggerReached || touches(c + right * lateral, normal);
        }
    }
    EXPECT_TRUE(normalTriggerReached);

    // The lane turns off gently: over its first 30 m it heads within 25 degrees of the main road at
    // the fork. Lanes that turned off at 35 degrees (and bent back before their island) lost the
    // fast bots, which ran on past the island's nose on the main road's side.
    const Vector3 forkAhead = road.AtDistance(road.KnotToDistance(d.joker->leaveAt)).forward;
    for (float at = 2.0f; at <= 30.0f; at += 2.0f) {
        Vector3 heading = lane->GetTangent(lane->DistanceToTF(at, false));
        heading.y = 0.0f;
        EXPECT_LE(Vector3::Angle(heading, forkAhead), 25.0f)
            << name << ": the lane " << at << " m from the fork";
    }
}

auto SceneName = [](const auto& info) { return info.param; };
INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedTrackTest,
    ::testing::ValuesIn(ShippedScenes([](const TrackDescription& d) { return !d.isGarage(); })), SceneName);
INSTANTIATE_TEST_SUITE_P(Shipped, JokerAndJumpTrackTest,
                         ::testing::ValuesIn(ShippedScenes([](const TrackDescription& d) {
                             return d.joker.has_value() || !d.jumps.empty();
                         })),
                         SceneName);

// ---- descriptions that must be refused ----

std::string SmallTrack() {
    return R"({
  "name": "Small", "laps": 2,
  "road": {"points": [{"x": 0, "y": 0, "z": 0}, {"x": 100, "y": 0, "z": 0}, {"x": 100, "y": 0, "z": 100}, {"x": 0, "y": 0, "z": 100}],
           "surface": "gravel"},
  "sections": [{"name": "A", "from": 0, "to": 2, "isFirst": true, "followUps": ["B"]},
               {"name": "B", "from": 2, "to": 0, "followUps": ["A"]}],
  "startSection": "B",
  "startPositions": [{"at": 3.8}],
  "respawnZones": [{"place": {"at": 1, "lateral": 30}, "size": {"x": 20, "y": 4, "z": 20}}],
  "loadTriggers": [{"volume": {"place": {"at": 2.5}}, "track": "Zone1_NewZealand_01", "gameMode": "Practice"}]
})";
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(TrackDescriptionTest, MalformedDescriptionsAreRefusedWithTheFileAndTheProblem) {
    TrackDescription d;
    std::string error;
    ASSERT_TRUE(Content::ParseTrackDescription(SmallTrack(), "Small.json", d, error)) << error;
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {SmallTrack().substr(0, 60), "line"},
        {Replace(SmallTrack(), "\"gravel\"", "\"tarmac\""), "road.surface"},
        {Replace(SmallTrack(), "\"followUps\": [\"B\"]", "\"followUps\": [\"C\"]"), "no section named \"C\""},
        {Replace(SmallTrack(), "\"startSection\": \"B\"", "\"startSection\": \"\""), "startSection"},
        {Replace(SmallTrack(), "\"isFirst\": true", "\"isFirst\": false"), "isFirst"},
        {Replace(SmallTrack(), "[{\"at\": 3.8}]", "[]"), "startPositions"},
        {Replace(SmallTrack(), "[{\"at\": 3.8}]", "[{\"at\": 7}]"), "startPositions[0].at"},
        {Replace(SmallTrack(), ", {\"x\": 0, \"y\": 0, \"z\": 100}", ""), "at least 4 control points"},
        {Replace(SmallTrack(), "\"laps\": 2", "\"laps\": 0"), "laps"},
        {Replace(SmallTrack(), "{\"x\": 100, \"y\": 0, \"z\": 0}", "{\"x\": 30000, \"y\": 0, \"z\": 0}"),
         "longer than"},
        {Replace(SmallTrack(), "\"x\": 100, \"y\": 0, \"z\": 0}",
                 "\"x\": 100, \"y\": 0, \"z\": 0, \"width\": 1}"),
         "road.points[1].width"},
        {Replace(SmallTrack(), "\"laps\": 2", "\"laps\": 2, \"joker\": {\"leaveAt\": 1, \"rejoinAt\": 1}"),
         "joker"},
        {Replace(SmallTrack(), "\"laps\": 2",
                 "\"laps\": 2, \"guides\": [{\"name\": \"G\", \"minSkill\": 1, \"maxSkill\": 0}]"),
         "guides[0]"},
    };
    for (const Case& c : cases) {
        TrackDescription out;
        out.name = "untouched";
        EXPECT_FALSE(Content::ParseTrackDescription(c.text, "Bad.json", out, error)) << c.expected;
        EXPECT_EQ(error.rfind("Bad.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "expected \"" << c.expected << "\" in: " << error;
        EXPECT_EQ(out.name, "untouched") << "a refused description leaves the target alone";
    }
}

TEST(TrackDescriptionTest, ARefusedFileRegistersNothingWhileItsNeighboursLoad) {
    TestSupport::TempFolder folder("qv-tracks");
    const fs::path dir = folder.Path();
    fs::create_directories(dir / "tracks");
    std::ofstream(dir / "tracks" / "Small.json") << SmallTrack();
    std::ofstream(dir / "tracks" / "Broken.json") << Replace(SmallTrack(), "\"B\"]", "\"Nowhere\"]");
    std::ofstream(dir / "tracks" / "Renamed.json") << SmallTrack();
    Engine::Runtime rt(std::make_unique<Engine::VirtualClock>());
    std::optional<TestSupport::LogCapture> log(std::in_place);
    const auto registration = Content::RegisterTrackScenes(rt.scenes(), dir.string());
    const std::vector<std::string> logged = log->Messages({Engine::LogType::Error});
    log.reset();
    fs::remove_all(dir);

    EXPECT_EQ(registration.scenes, std::vector<std::string>{"Small"});
    ASSERT_EQ(registration.errors.size(), 2u);
    EXPECT_NE(registration.errors[0].find("Broken.json"), std::string::npos) << registration.errors[0];
    EXPECT_NE(registration.errors[1].find("Renamed.json"), std::string::npos) << registration.errors[1];
    EXPECT_EQ(logged.size(), 2u);
    EXPECT_FALSE(rt.scenes().HasScene("Broken"));
    EXPECT_FALSE(rt.scenes().HasScene("Renamed"));
    // The good one builds: a small loop with its setup.
    Engine::Scene* scene = rt.scenes().LoadScene("Small");
    ASSERT_NE(scene, nullptr);
    auto* setup = FindInScene<Game::TrackSetup>(scene);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->StartPositions.size(), 1u);
    EXPECT_GT(setup->Navigation->normalLapLength, 300.0f);
    // Its volumes carry their components on trigger colliders.
    auto* respawn = FindInScene<Game::RespawnTrigger>(scene);
    ASSERT_NE(respawn, nullptr);
    EXPECT_TRUE(respawn->GetComponent<Engine::BoxCollider>()->isTrigger());
    auto* load = FindInScene<LoadAnotherTrackTrigger>(scene);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->trackToLoad, "Zone1_NewZealand_01");
    EXPECT_EQ(load->useGameMode, GameMode::Practice);
    EXPECT_TRUE(load->GetComponent<Engine::BoxCollider>()->isTrigger());
}

}  // namespace
