#pragma once
// The track builder's working state, shared by its sources: each builds one part of the scene
// (TrackBuildGround: roads, curbs, shoulders, barriers, terrain and jumps; TrackBuildProps: the
// props, drawn in the zone's look; TrackBuildLapGraph:
// splines, lap sections, guides and volumes; TrackBuildSetup: the setup, the finish gate and the
// podium; TrackBuilder: the order of it all and the garage). Only the builder includes this.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "content/tracks/RoadGeometry.h"
#include "content/tracks/TrackBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "race/RaceLayers.h"
#include "race/ai/AIObstacle.h"
#include "race/flow/Podium.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/TrackAssistMeta.h"
#include "race/graph/TrackGuide.h"
#include "race/graph/TrackNavigation.h"
#include "race/graph/TrackSection.h"
#include "race/loading/TrackSetup.h"
#include "race/triggers/FinishLine.h"
#include "race/triggers/FinishLineText.h"
#include "race/triggers/LoadAnotherTrackTrigger.h"
#include "race/triggers/RespawnTrigger.h"

namespace Engine {
class Light;
struct RenderSettings;
}  // namespace Engine

namespace Pellucor::Quarnvane::Content {

using Engine::GameObject;
using Engine::Mathf;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;
using Game::RaceLayers;

namespace TrackBuild {

inline constexpr float kRoadLift = 0.0f;   // road surface above the centre line
inline constexpr float kCurbLift = 0.03f;  // curbs sit just above the road
inline constexpr float kBarrierThickness = 0.6f;
inline constexpr float kBarrierSink = 0.5f;  // barriers reach below the road so nothing slips under
// In front of every barrier, on the road's side, a trigger strip on the barriers layer: a car that
// enters it is pushed back towards the road and turned along it before it wedges in the barrier.
inline constexpr float kBarrierTriggerDepth = 1.5f;
inline constexpr float kBarrierMaxLength = 12.0f;
inline constexpr float kAreaMargin = 1.0f;  // clearance kept between a barrier and another road
inline constexpr float kOwnRoadReach =
    40.0f;  // along its own road a barrier only yields to road this far away
inline constexpr float kTriggerDepth = 4.0f;
inline constexpr float kTriggerHeight = 8.0f;
inline constexpr float kStartLift = 0.5f;  // grid slots float this far above the road
// A sloped shoulder runs from each road edge down under the ground, so a car that left the road
// drives back up onto it instead of sliding under the road's edge and wedging there.
inline constexpr float kShoulderWidth = 4.0f;
inline constexpr float kShoulderDrop = 1.5f;
inline constexpr float kShoulderSink = 0.02f;  // its inner edge sits just under the road and the curbs

// A colour darker (k below 1) or lighter, its alpha kept.
inline Engine::Color Shade(Engine::Color c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

// ---- meshes ----

struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> triangles;

    bool empty() const { return triangles.empty(); }
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        // a-b along one edge, c-d along the other; faces up for a road strip (a left, c right).
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    // A box of the given size centred at `centre`, turned by `rotation`.
    void Box(Vector3 centre, Vector3 size, Quaternion rotation) {
        const Vector3 h = size * 0.5f;
        Vector3 c[8];
        for (int i = 0; i < 8; ++i)
            c[i] =
                centre + rotation * Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        Quad(c[2], c[6], c[3], c[7]);  // top
        Quad(c[1], c[5], c[0], c[4]);  // bottom
        Quad(c[0], c[4], c[2], c[6]);  // left
        Quad(c[3], c[7], c[1], c[5]);  // right
        Quad(c[0], c[2], c[1], c[3]);  // back
        Quad(c[5], c[7], c[4], c[6]);  // front
    }
    Engine::MeshPtr ToMesh(const std::string& name) const {
        auto mesh = std::make_shared<Engine::Mesh>(name);
        mesh->vertices = vertices;
        mesh->triangles = triangles;
        mesh->RecalculateNormals();
        return mesh;
    }
};

// ---- roads ----

struct Road {
    RoadId id;
    RoadGeometry geometry;
    float curbWidth;
    std::vector<RoadFrame> samples;  // every roadStep metres
    std::vector<float> curvature;    // per sample, smoothed

    // The samples by square cells of the ground plan, for the lookups near a point.
    static constexpr float kCell = 32.0f;
    std::unordered_map<long long, std::vector<int>> cells;
    std::vector<int> unplaced;  // samples with a position or width that is not a number: always checked
    float widestReach = 0.0f;   // the largest half width plus curb of the samples in cells

    Road(RoadId id_, RoadGeometry g, float curb) : id(id_), geometry(std::move(g)), curbWidth(curb) {
        samples = geometry.SampleAll(TrackBuilder::roadStep);
        curvature = Smooth(RoadGeometry::Curvatures(samples, geometry.closed()), 10, geometry.closed());
        for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
            const RoadFrame& q = samples[static_cast<size_t>(i)];
            const float half = std::max(q.widthLeft, q.widthRight) + curbWidth;
            if (!std::isfinite(q.position.x) || !std::isfinite(q.position.z) || !std::isfinite(q.widthLeft) ||
                !std::isfinite(q.widthRight) || !std::isfinite(half)) {
                unplaced.push_back(i);
                continue;
            }
            cells[CellKey(CellOf(q.position.x), CellOf(q.position.z))].push_back(i);
            widestReach = std::max(widestReach, half);
        }
    }
    static long long CellOf(float v) { return static_cast<long long>(std::floor(v / kCell)); }
    static long long CellKey(long long ix, long long iz) {
        return static_cast<long long>((static_cast<unsigned long long>(ix) << 32) ^
                                      (static_cast<unsigned long long>(iz) & 0xffffffffULL));
    }

    // Box filter over ±radius samples (wrapping on a closed road).
    static std::vector<float> Smooth(const std::vector<float>& v, int radius, bool closed) {
        const int n = static_cast<int>(v.size());
        std::vector<float> out(n, 0.0f);
        for (int i = 0; i < n; ++i) {
            float sum = 0;
            int count = 0;
            for (int k = -radius; k <= radius; ++k) {
                int j = i + k;
                if (closed)
                    j = ((j % n) + n) % n;
                else if (j < 0 || j >= n)
                    continue;
                sum += v[j];
                ++count;
            }
            out[i] = count ? sum / count : 0.0f;
        }
        return out;
    }
};

inline float FlatDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The builder's working state for one scene.
class SceneBuild {
public:
    SceneBuild(const TrackDescription& d, const ZoneLook& look) : d_(d), look_(look) {}

    Game::TrackSetup* BuildTrack();
    Game::TrackSetup* BuildGarage();

private:
    const Road& RoadOf(RoadId id) const { return id == RoadId::joker && joker_ ? *joker_ : *main_; }
    const RoadDescription& road() const { return d_.road; }

    GameObject* Child(const std::string& name, GameObject* parent, int layer = 0) {
        GameObject* g = GameObject::Create(name, parent ? parent->transform() : nullptr);
        g->SetLayer(layer);
        return g;
    }
    Engine::PhysicMaterialPtr Physic(const std::string& name, float friction) {
        auto& m = physics_[name];
        if (!m) {
            m = std::make_shared<Engine::PhysicMaterial>(name);
            m->dynamicFriction = friction;
            m->staticFriction = friction;
        }
        return m;
    }
    Engine::PhysicMaterialPtr SurfacePhysic(const char* prefix, RoadSurface s) {
        return Physic(TrackBuilder::SurfaceMaterialName(prefix, s), TrackBuilder::SurfaceFriction(s));
    }
    Engine::MaterialPtr Visual(const std::string& name, Engine::Color colour,
                               const char* shader = "Standard") {
        auto& m = visuals_[name];
        if (!m) {
            m = std::make_shared<Engine::Material>(std::string(shader), name);
            m->SetColor("_Color", colour);
        }
        return m;
    }
    Engine::Color SurfaceColour(RoadSurface s) const;
    // A rendered object with a mesh, and a triangle mesh collider when a physics material is given.
    GameObject* MeshObject(const std::string& name, GameObject* parent, int layer, const MeshData& data,
                           Engine::MaterialPtr visual, Engine::PhysicMaterialPtr physic);

    // Where a designer's place lies: the position and the facing along its road.
    void Resolve(const RoadPlace& place, Vector3& position, Quaternion& rotation) const;
    // True when a point lies on (or within a margin of) a road other than the stretch it belongs to.
    bool InsideOtherRoad(Vector3 p, const Road* own, float ownDistance, float margin) const;
    RoadSurface SurfaceAt(float knot) const;
    // The terrain's height under a point, when the terrain is built and reaches there.
    bool GroundHeight(Vector3 p, float& y) const;
    // The drawn parts of a prop, under its object; `bottom` is the local height of its foot.
    void AddPropShape(GameObject* prop, const PropDescription& d, float bottom);

    void BuildRoads(GameObject* parent);
    void BuildCurbs(GameObject* parent);
    void BuildShoulders(GameObject* parent);
    void BuildBarriers(GameObject* parent);
    void BuildTerrain(GameObject* parent);
    void BuildJumps(GameObject* parent);
    void BuildProps(GameObject* parent);
    void BuildSplines(GameObject* parent);
    void BuildSections(GameObject* parent);
    void BuildGuides(GameObject* parent);
    void BuildVolumes(GameObject* parent);
    void BuildSetup();
    void BuildFinishLine();
    void BuildPodium();
    // The sun, the sky and the fog.
    void BuildLook();
    // The sun's values for the road's materials and the terrain's baked light map on them.
    void BuildTrackLighting(const Engine::Light& sun, Engine::RenderSettings& look);
    // Writes road data on every control point of a spline built from frames; lateral offsets move
    // the spline off the centre line, so its share of the width on either side changes.
    void AddRoadData(SplineComponent& spline, const std::vector<RoadFrame>& frames,
                     const std::vector<float>* lateral) const;

    const TrackDescription& d_;
    const ZoneLook& look_;
    std::unique_ptr<Road> main_;
    std::unique_ptr<Road> joker_;
    std::map<std::string, Engine::PhysicMaterialPtr> physics_;
    std::map<std::string, Engine::MaterialPtr> visuals_;

    GameObject* track_ = nullptr;
    Game::TrackSetup* setup_ = nullptr;
    std::vector<TrackSection*> sections_;  // in description order
    std::vector<TrackGuide*> guides_;
    std::vector<Engine::Collider*> noSpawn_;
    std::vector<AI::AIObstacle*> obstacles_;
    Engine::HeightFieldCollider* terrain_ = nullptr;  // once the terrain is built
};

}  // namespace TrackBuild

}  // namespace Pellucor::Quarnvane::Content
