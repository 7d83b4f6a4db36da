// Building the largest shipped track scene: straight from its description, and loaded by address
// through the track loader the way a race loads it (additively, then unloaded again); and the bake
// of its terrain's light map, which a build does only when pictures are drawn.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/tracks/RoadGeometry.h"
#include "content/tracks/TerrainLightmap.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackDescription.h"
#include "content/tracks/TrackScenes.h"
#include "engine/assets/Addresses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/DataDir.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/time/Clock.h"
#include "race/loading/TrackLoader.h"

namespace {

using namespace Pellucor::Quarnvane;

// The registered track with the longest main road.
std::string LargestTrack(const Content::TrackSceneRegistration& registration) {
    std::string best;
    // Starts below every possible length, so even a road of length 0 beats having no candidate.
    // The name stays empty when no description loads or all of them are garages, and the callers
    // treat an empty name as nothing to measure.
    float bestLength = -1;
    for (const std::string& name : registration.scenes) {
        Content::TrackDescription d;
        std::string error;
        if (!Content::LoadTrackDescription(BenchSupport::DataDir() + "/tracks/" + name + ".json", d, error) ||
            d.isGarage())
            continue;
        // The length is taken from the geometry built from the points, the closed flag and the
        // width, not from the number of points, so a short road with many points can't win.
        const float length = Content::RoadGeometry(d.road.points, d.road.closed, d.road.width).length();
        // The strict comparison keeps the earlier scene when two roads are equally long, so the
        // choice then depends on the order of the registration.
        if (length > bestLength) {
            bestLength = length;
            best = name;
        }
    }
    return best;
}

void CountScene(Engine::Scene* scene, benchmark::State& state) {
    int triangles = 0, objects = 0;
    for (Engine::GameObject* root : scene->GetRootGameObjects()) {
        // Triangles are added per filter, not per distinct mesh: a mesh of 100 triangles shared by
        // three filters counts as 300, which is the geometry placed in the scene rather than what
        // is stored.
        for (auto* filter : root->GetComponentsInChildren<Engine::MeshFilter>(true))
            if (filter->sharedMesh) triangles += filter->sharedMesh->triangleCount();
        // Objects are counted through their transforms, as every object has exactly one; the
        // root's own is part of the result.
        objects += static_cast<int>(root->GetComponentsInChildren<Engine::Transform>(true).size());
    }
    state.counters["triangles"] = triangles;
    state.counters["objects"] = objects;
}

void BM_BuildLargestTrack(benchmark::State& state) {
    Engine::Runtime rt(std::make_unique<Engine::VirtualClock>());
    const auto registration = Content::RegisterTrackScenes(rt.scenes(), BenchSupport::DataDir());
    const std::string name = LargestTrack(registration);
    if (name.empty()) {
        state.SkipWithError("no track descriptions");
        return;
    }
    state.SetLabel(name);
    Engine::Scene* scene = nullptr;
    for (auto _ : state) {
        // Single mode replaces the scene of the pass before, so passes don't pile up copies. The
        // pointer from an earlier pass is stale by then; only the last one is used after the loop.
        scene = rt.scenes().LoadScene(name, Engine::LoadSceneMode::Single);
        benchmark::DoNotOptimize(scene);
    }
    if (scene) CountScene(scene, state);
}
BENCHMARK(BM_BuildLargestTrack)->Unit(benchmark::kMillisecond);

void BM_LoadLargestTrackByAddress(benchmark::State& state) {
    Engine::Runtime rt(std::make_unique<Engine::VirtualClock>());
    const auto registration = Content::RegisterTrackScenes(rt.scenes(), BenchSupport::DataDir());
    const std::string name = LargestTrack(registration);
    if (name.empty()) {
        state.SkipWithError("no track descriptions");
        return;
    }
    state.SetLabel(name);
    // The garage stays loaded underneath, as in the game.
    rt.scenes().LoadScene("GarageScene");
    for (auto _ : state) {
        auto handle = TrackLoader::LoadTrack(name);
        // The load is asynchronous and moves on only while the runtime steps, so the stepping
        // belongs to the measured time. Being done is not enough: a failed load is done too, hence
        // the separate status check.
        if (!rt.RunUntil([&] { return handle.isDone(); }, 1000) ||
            handle.Status() != Engine::AsyncOperationStatus::Succeeded) {
            state.SkipWithError("the track did not load");
            return;
        }
        // The unload has to run before the next pass, or the same track would be added on top of
        // itself, but it is kept out of the measured time.
        state.PauseTiming();
        auto unload = Engine::Addresses::Get().UnloadSceneAsync(handle.Result());
        rt.RunUntil([&] { return unload.isDone(); }, 1000);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLargestTrackByAddress)->Unit(benchmark::kMillisecond);

void BM_BakeLargestTracksLightmap(benchmark::State& state) {
    Engine::Runtime rt(std::make_unique<Engine::VirtualClock>());
    const auto registration = Content::RegisterTrackScenes(rt.scenes(), BenchSupport::DataDir());
    const std::string name = LargestTrack(registration);
    // A missing track gives a null scene, the loop below then walks an empty list, and the one
    // check on the field covers both a missing track and a track without terrain.
    Engine::Scene* scene = name.empty() ? nullptr : rt.scenes().LoadScene(name);
    const Engine::HeightFieldCollider* field = nullptr;
    for (Engine::GameObject* root : scene ? scene->GetRootGameObjects() : std::vector<Engine::GameObject*>{})
        if (!field) field = root->GetComponentInChildren<Engine::HeightFieldCollider>(true);
    if (!field) {
        state.SkipWithError("no terrain");
        return;
    }
    state.SetLabel(name);
    Content::TerrainLight light;
    // The direction is scaled to length 1: the raw vector is about 0.984 long, so it becomes
    // roughly (0.406, 0.681, -0.610). Fixed light values keep the bake's work the same from run to
    // run.
    light.towardsSun = Engine::Vector3{0.4f, 0.67f, -0.6f}.normalized();
    light.sun = {1.0f, 0.95f, 0.85f, 1.0f};
    light.ambient = {0.5f, 0.54f, 0.6f, 1.0f};
    for (auto _ : state) benchmark::DoNotOptimize(Content::BakeTerrainLightmap(*field, light));
}
BENCHMARK(BM_BakeLargestTracksLightmap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
