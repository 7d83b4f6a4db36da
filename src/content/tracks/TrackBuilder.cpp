#include "content/tracks/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "content/tracks/RoadGeometry.h"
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

namespace Pellucor::Quarnvane::Content {

using Engine::GameObject;
using Engine::Mathf;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;
using Game::RaceLayers;

namespace {

constexpr float kRoadLift = 0.0f;   // road surface above the centre line
constexpr float kCurbLift = 0.03f;  // curbs sit just above the road
constexpr float kBarrierThickness = 0.6f;
constexpr float kBarrierSink = 0.5f;  // barriers reach below the road so nothing slips under
// In front of every barrier, on the road's side, a trigger strip on the barriers layer: a car that
// enters it is pushed back towards the road and turned along it before it wedges in the barrier.
constexpr float kBarrierTriggerDepth = 1.5f;
constexpr float kBarrierMaxLength = 12.0f;
constexpr float kAreaMargin = 1.0f;     // clearance kept between a barrier and another road
constexpr float kOwnRoadReach = 40.0f;  // along its own road a barrier only yields to road this far away
constexpr float kTriggerDepth = 4.0f;
constexpr float kTriggerHeight = 8.0f;
constexpr float kStartLift = 0.5f;  // grid slots float this far above the road
// A sloped shoulder runs from each road edge down under the ground, so a car that left the road
// drives back up onto it instead of sliding under the road's edge and wedging there.
constexpr float kShoulderWidth = 4.0f;
constexpr float kShoulderDrop = 1.5f;
constexpr float kShoulderSink = 0.02f;  // its inner edge sits just under the road and the curbs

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

    Road(RoadId id_, RoadGeometry g, float curb) : id(id_), geometry(std::move(g)), curbWidth(curb) {
        samples = geometry.SampleAll(TrackBuilder::roadStep);
        curvature = Smooth(RoadGeometry::Curvatures(samples, geometry.closed()), 10, geometry.closed());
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

float FlatDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The builder's working state for one scene.
class SceneBuild {
public:
    explicit SceneBuild(const TrackDescription& d) : d_(d) {}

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
    static Engine::Color SurfaceColour(RoadSurface s);
    // A rendered object with a mesh, and a triangle mesh collider when a physics material is given.
    GameObject* MeshObject(const std::string& name, GameObject* parent, int layer, const MeshData& data,
                           Engine::MaterialPtr visual, Engine::PhysicMaterialPtr physic);

    // Where a designer's place lies: the position and the facing along its road.
    void Resolve(const RoadPlace& place, Vector3& position, Quaternion& rotation) const;
    // True when a point lies on (or within a margin of) a road other than the stretch it belongs to.
    bool InsideOtherRoad(Vector3 p, const Road* own, float ownDistance, float margin) const;
    RoadSurface SurfaceAt(float knot) const;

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
    // Writes road data on every control point of a spline built from frames; lateral offsets move
    // the spline off the centre line, so its share of the width on either side changes.
    void AddRoadData(SplineComponent& spline, const std::vector<RoadFrame>& frames,
                     const std::vector<float>* lateral) const;

    const TrackDescription& d_;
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
};

Engine::Color SceneBuild::SurfaceColour(RoadSurface s) {
    switch (s) {
        case RoadSurface::asphalt:
            return {0.25f, 0.25f, 0.27f};
        case RoadSurface::dirt:
            return {0.45f, 0.32f, 0.2f};
        case RoadSurface::gravel:
            return {0.55f, 0.52f, 0.47f};
        case RoadSurface::snow:
            return {0.92f, 0.94f, 0.97f};
        case RoadSurface::water:
            return {0.2f, 0.35f, 0.55f};
        case RoadSurface::offroad:
            break;
    }
    return {0.3f, 0.45f, 0.22f};
}

GameObject* SceneBuild::MeshObject(const std::string& name, GameObject* parent, int layer,
                                   const MeshData& data, Engine::MaterialPtr visual,
                                   Engine::PhysicMaterialPtr physic) {
    GameObject* g = Child(name, parent, layer);
    Engine::MeshPtr mesh = data.ToMesh(name);
    g->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
    g->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(std::move(visual));
    if (physic) {
        auto* collider = g->AddComponent<Engine::MeshCollider>();
        collider->SetSharedMesh(mesh);
        collider->sharedMaterial = std::move(physic);
    }
    return g;
}

void SceneBuild::Resolve(const RoadPlace& place, Vector3& position, Quaternion& rotation) const {
    if (place.position) {
        position = *place.position;
        rotation = Quaternion::identity();
        return;
    }
    const RoadFrame f = RoadOf(place.road).geometry.AtKnot(place.at);
    position = f.Beside(place.lateral) + Vector3::up() * place.height;
    rotation = Quaternion::LookRotation(f.forward);
}

bool SceneBuild::InsideOtherRoad(Vector3 p, const Road* own, float ownDistance, float margin) const {
    for (const Road* r : {main_.get(), joker_.get()}) {
        if (!r) continue;
        const float len = r->geometry.length();
        for (const RoadFrame& q : r->samples) {
            const float half = std::max(q.widthLeft, q.widthRight) + r->curbWidth + margin;
            if (FlatDistance(p, q.position) >= half) continue;
            if (r == own) {
                float gap = std::fabs(q.distance - ownDistance);
                if (r->geometry.closed()) gap = std::min(gap, len - gap);
                if (gap < kOwnRoadReach) continue;
            }
            // Road far below or above (a bridge) does not count.
            if (std::fabs(p.y - q.position.y) > 4.0f) continue;
            return true;
        }
    }
    return false;
}

RoadSurface SceneBuild::SurfaceAt(float knot) const {
    RoadSurface s = road().surface;
    for (const SurfaceStretch& stretch : d_.surfaces)
        if (main_->geometry.KnotInRange(knot, stretch.from, stretch.to)) s = stretch.surface;
    return s;
}

// ---- geometry ----

void SceneBuild::BuildRoads(GameObject* parent) {
    GameObject* group = Child("Road", parent);
    // The main road: one mesh per surface, so each carries its own physics material.
    std::map<RoadSurface, MeshData> bySurface;
    const auto& s = main_->samples;
    const int n = static_cast<int>(s.size());
    const int quads = main_->geometry.closed() ? n : n - 1;
    for (int i = 0; i < quads; ++i) {
        const RoadFrame& a = s[i];
        const RoadFrame& b = s[(i + 1) % n];
        // The quad's surface is the one halfway along it (across the seam of a closed road too).
        const float mid =
            (a.knot + (b.knot < a.knot ? b.knot + main_->geometry.pointCount() : b.knot)) * 0.5f;
        bySurface[SurfaceAt(mid)].Quad(a.Beside(-a.widthLeft), b.Beside(-b.widthLeft), a.Beside(a.widthRight),
                                       b.Beside(b.widthRight));
    }
    for (auto& [surface, data] : bySurface) {
        const std::string word = Engine::EnumToString(surface);
        MeshObject("Road_" + word, group, RaceLayers::Track, data,
                   Visual("Road_" + word, SurfaceColour(surface), "Quarnvane/TrackShader_Unlit"),
                   SurfacePhysic("Track", surface));
    }
    if (joker_) {
        MeshData data;
        const auto& j = joker_->samples;
        for (size_t i = 0; i + 1 < j.size(); ++i)
            data.Quad(j[i].Beside(-j[i].widthLeft), j[i + 1].Beside(-j[i + 1].widthLeft),
                      j[i].Beside(j[i].widthRight), j[i + 1].Beside(j[i + 1].widthRight));
        const RoadSurface surface = d_.joker->surface;
        const std::string word = Engine::EnumToString(surface);
        MeshObject("JokerLane_" + word, group, RaceLayers::Track, data,
                   Visual("Road_" + word, SurfaceColour(surface), "Quarnvane/TrackShader_Unlit"),
                   SurfacePhysic("Track", surface));
    }
}

void SceneBuild::BuildCurbs(GameObject* parent) {
    if (road().curbWidth <= 0) return;
    MeshData data;
    const float minCurvature = road().curbMaxRadius > 0 ? 1.0f / road().curbMaxRadius : 0.0f;
    for (const Road* r : {main_.get(), joker_.get()}) {
        if (!r || minCurvature <= 0) continue;
        const auto& s = r->samples;
        const int n = static_cast<int>(s.size());
        // Samples in a bend, widened by a few samples so curbs start before it.
        std::vector<bool> bend(n, false);
        for (int i = 0; i < n; ++i) {
            if (std::fabs(r->curvature[i]) < minCurvature) continue;
            for (int k = -3; k <= 3; ++k) {
                int j = i + k;
                if (r->geometry.closed())
                    j = ((j % n) + n) % n;
                else if (j < 0 || j >= n)
                    continue;
                bend[j] = true;
            }
        }
        const int quads = r->geometry.closed() ? n : n - 1;
        const Vector3 lift = Vector3::up() * kCurbLift;
        for (int i = 0; i < quads; ++i) {
            const int k = (i + 1) % n;
            if (!bend[i] || !bend[k]) continue;
            const RoadFrame& a = s[i];
            const RoadFrame& b = s[k];
            for (float side : {-1.0f, 1.0f}) {
                const float ea = side < 0 ? a.widthLeft : a.widthRight,
                            eb = side < 0 ? b.widthLeft : b.widthRight;
                const Vector3 outerA = a.Beside(side * (ea + r->curbWidth));
                const Vector3 outerB = b.Beside(side * (eb + r->curbWidth));
                if (InsideOtherRoad(outerA, r, a.distance, 0.0f) ||
                    InsideOtherRoad(outerB, r, b.distance, 0.0f))
                    continue;
                const Vector3 innerA = a.Beside(side * ea) + lift, innerB = b.Beside(side * eb) + lift;
                if (side < 0)
                    data.Quad(outerA + lift, outerB + lift, innerA, innerB);
                else
                    data.Quad(innerA, innerB, outerA + lift, outerB + lift);
            }
        }
    }
    if (data.empty()) return;
    MeshObject("Curbs", parent, RaceLayers::Curbs, data,
               Visual("Curb", {0.85f, 0.15f, 0.12f}, "Quarnvane/TrackShader_Unlit"),
               Physic(TrackBuilder::SurfaceMaterialName("Curb", RoadSurface::asphalt),
                      TrackBuilder::SurfaceFriction(RoadSurface::asphalt)));
}

void SceneBuild::BuildShoulders(GameObject* parent) {
    if (!d_.terrain.enabled) return;
    MeshData data;
    const Vector3 sink = Vector3::up() * kShoulderSink;
    const Vector3 drop = Vector3::up() * kShoulderDrop;
    for (const Road* r : {main_.get(), joker_.get()}) {
        if (!r) continue;
        const auto& s = r->samples;
        const int n = static_cast<int>(s.size());
        const int quads = r->geometry.closed() ? n : n - 1;
        for (int i = 0; i < quads; ++i) {
            const RoadFrame& a = s[i];
            const RoadFrame& b = s[(i + 1) % n];
            for (float side : {-1.0f, 1.0f}) {
                const float ea = side < 0 ? a.widthLeft : a.widthRight,
                            eb = side < 0 ? b.widthLeft : b.widthRight;
                // Left open where the edge meets another road (the joker lane's junctions).
                if (InsideOtherRoad(a.Beside(side * (ea + 0.5f)), r, a.distance, 0.0f) ||
                    InsideOtherRoad(b.Beside(side * (eb + 0.5f)), r, b.distance, 0.0f))
                    continue;
                const Vector3 innerA = a.Beside(side * ea) - sink, innerB = b.Beside(side * eb) - sink;
                const Vector3 outerA = a.Beside(side * (ea + kShoulderWidth)) - drop;
                const Vector3 outerB = b.Beside(side * (eb + kShoulderWidth)) - drop;
                if (side < 0)
                    data.Quad(outerA, outerB, innerA, innerB);
                else
                    data.Quad(innerA, innerB, outerA, outerB);
            }
        }
    }
    if (data.empty()) return;
    MeshObject(
        "Shoulders", parent, RaceLayers::Terrain, data,
        Visual("Terrain_" + Engine::EnumToString(d_.terrain.surface), SurfaceColour(d_.terrain.surface)),
        SurfacePhysic("Terrain", d_.terrain.surface));
}

void SceneBuild::BuildBarriers(GameObject* parent) {
    GameObject* group = Child("Barriers", parent, RaceLayers::Barriers);
    auto physic = Physic("Barrier", 0.2f);
    auto visual = Visual("Barrier", {0.8f, 0.8f, 0.8f});
    for (size_t runIndex = 0; runIndex < d_.barriers.size(); ++runIndex) {
        const BarrierRun& run = d_.barriers[runIndex];
        const Road& r = RoadOf(run.road);
        std::vector<RoadFrame> frames;
        if (run.from && run.to) {
            frames = r.geometry.Sample(*run.from, *run.to, TrackBuilder::roadStep);
        } else {
            frames = r.samples;
            if (r.geometry.closed() && !frames.empty()) frames.push_back(frames.front());
        }
        if (frames.size() < 2) continue;
        GameObject* runObject = Child("Run_" + std::to_string(runIndex), group, RaceLayers::Barriers);
        MeshData render;
        int boxes = 0;
        for (float side : {-1.0f, 1.0f}) {
            if ((run.side == RoadSide::left && side > 0) || (run.side == RoadSide::right && side < 0))
                continue;
            auto lineAt = [&](const RoadFrame& f) {
                const float edge = side < 0 ? f.widthLeft : f.widthRight;
                return f.Beside(side * (edge + r.curbWidth + run.offset + kBarrierThickness * 0.5f));
            };
            auto blocked = [&](const RoadFrame& f, Vector3 p) {
                return InsideOtherRoad(p, &r, f.distance, kAreaMargin + kBarrierThickness * 0.5f);
            };
            size_t a = 0;
            while (a + 1 < frames.size()) {
                // Grow the segment while the line stays straight enough and short enough.
                size_t b = a + 1;
                const Vector3 pa = lineAt(frames[a]);
                while (b + 1 < frames.size()) {
                    const Vector3 next = lineAt(frames[b + 1]);
                    if ((next - pa).magnitude() > kBarrierMaxLength) break;
                    if (Vector3::Angle(lineAt(frames[b]) - pa, next - lineAt(frames[b])) > 3.0f) break;
                    ++b;
                }
                const Vector3 pb = lineAt(frames[b]);
                const Vector3 mid = (pa + pb) * 0.5f;
                const bool gap =
                    blocked(frames[a], pa) || blocked(frames[b], pb) || blocked(frames[(a + b) / 2], mid);
                const Vector3 along = pb - pa;
                if (!gap && along.magnitude() > 0.05f) {
                    const Quaternion rot = Quaternion::LookRotation(along.normalized());
                    // Down past the foot of the shoulder, which the barrier line stands on, and the
                    // road's rise along the box, so no car slides under it.
                    const float sink = kBarrierSink + kShoulderDrop + 1.0f;
                    const Vector3 size{kBarrierThickness, run.height + sink, along.magnitude() + 0.3f};
                    const Vector3 centre = mid + Vector3::up() * ((run.height - sink) * 0.5f);
                    const int index = boxes++;
                    GameObject* box =
                        Child("Barrier_" + std::to_string(index), runObject, RaceLayers::Barriers);
                    box->transform()->SetPositionAndRotation(centre, rot);
                    auto* collider = box->AddComponent<Engine::BoxCollider>();
                    collider->SetSize(size);
                    collider->sharedMaterial = physic;
                    render.Box(centre, size, rot);

                    Vector3 toRoad = frames[(a + b) / 2].position - mid;
                    toRoad.y = 0.0f;
                    if (toRoad.sqrMagnitude() > 1e-6f) {
                        GameObject* strip =
                            Child("BarrierTrigger_" + std::to_string(index), runObject, RaceLayers::Barriers);
                        strip->transform()->SetPositionAndRotation(
                            centre +
                                toRoad.normalized() * ((kBarrierThickness + kBarrierTriggerDepth) * 0.5f),
                            rot);
                        auto* trigger = strip->AddComponent<Engine::BoxCollider>();
                        trigger->SetIsTrigger(true);
                        trigger->SetSize({kBarrierTriggerDepth, size.y, size.z});
                    }
                }
                a = b;
            }
        }
        if (!render.empty()) {
            GameObject* visualObject = Child("Visual", runObject, RaceLayers::Barriers);
            visualObject->AddComponent<Engine::MeshFilter>()->SetSharedMesh(render.ToMesh("Barriers"));
            visualObject->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(visual);
        }
    }
}

void SceneBuild::BuildTerrain(GameObject* parent) {
    if (!d_.terrain.enabled) return;
    const TerrainDescription& t = d_.terrain;
    std::vector<const RoadFrame*> all;
    std::vector<float> reach;
    float minX = std::numeric_limits<float>::max(), minZ = minX, maxX = -minX, maxZ = -minX;
    for (const Road* r : {main_.get(), joker_.get()}) {
        if (!r) continue;
        for (const RoadFrame& f : r->samples) {
            all.push_back(&f);
            reach.push_back(std::max(f.widthLeft, f.widthRight) + r->curbWidth);
            minX = std::min(minX, f.position.x);
            maxX = std::max(maxX, f.position.x);
            minZ = std::min(minZ, f.position.z);
            maxZ = std::max(maxZ, f.position.z);
        }
    }
    if (all.empty()) return;
    minX -= t.margin;
    minZ -= t.margin;
    maxX += t.margin;
    maxZ += t.margin;
    // At most 48 samples a side: the ground is coarse, the road carries the detail.
    constexpr int kMaxSamples = 48;
    const float spanX = std::max(maxX - minX, 1.0f), spanZ = std::max(maxZ - minZ, 1.0f);
    const float cell = std::max({t.cellSize, spanX / (kMaxSamples - 1), spanZ / (kMaxSamples - 1)});
    const int nx = std::clamp(static_cast<int>(std::ceil(spanX / cell)) + 1, 2, kMaxSamples);
    const int nz = std::clamp(static_cast<int>(std::ceil(spanZ / cell)) + 1, 2, kMaxSamples);
    const float stepX = spanX / (nx - 1), stepZ = spanZ / (nz - 1);

    // Each ground sample lies `depth` below the lowest road that passes within reach of it, so
    // the ground stays under the road across whole cells; elsewhere it follows the nearest road.
    std::vector<float> h(static_cast<size_t>(nx) * nz);
    const float cellReach = std::sqrt(stepX * stepX + stepZ * stepZ);
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            const Vector3 p{minX + x * stepX, 0, minZ + z * stepZ};
            float nearest = std::numeric_limits<float>::max(), nearestY = 0;
            float lowest = std::numeric_limits<float>::max();
            for (size_t i = 0; i < all.size(); ++i) {
                const float dist = FlatDistance(p, all[i]->position);
                if (dist < nearest) {
                    nearest = dist;
                    nearestY = all[i]->position.y;
                }
                if (dist <= reach[i] + cellReach + 2.0f) lowest = std::min(lowest, all[i]->position.y);
            }
            h[static_cast<size_t>(z) * nx + x] =
                (lowest < std::numeric_limits<float>::max() ? lowest : nearestY) - t.depth;
        }
    }
    const auto [lo, hi] = std::minmax_element(h.begin(), h.end());
    const float base = *lo - 1.0f;
    const float range = std::max(*hi - base, 1.0f);
    std::vector<float> fractions(h.size());
    for (size_t i = 0; i < h.size(); ++i) fractions[i] = (h[i] - base) / range;

    GameObject* ground = Child("Terrain", parent, RaceLayers::Terrain);
    ground->transform()->SetPosition({minX, base, minZ});
    auto* field = ground->AddComponent<Engine::HeightFieldCollider>();
    field->SetSize({spanX, range, spanZ});
    field->SetHeights(nx, nz, fractions);
    field->sharedMaterial = SurfacePhysic("Terrain", t.surface);

    // The visible ground, in the object's own space.
    MeshData mesh;
    auto at = [&](int x, int z) {
        return Vector3{x * stepX, h[static_cast<size_t>(z) * nx + x] - base, z * stepZ};
    };
    for (int z = 0; z + 1 < nz; ++z)
        for (int x = 0; x + 1 < nx; ++x) mesh.Quad(at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z + 1));
    ground->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh.ToMesh("Terrain"));
    ground->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
        Visual("Terrain_" + Engine::EnumToString(t.surface), SurfaceColour(t.surface)));
}

void SceneBuild::BuildJumps(GameObject* parent) {
    if (d_.jumps.empty()) return;
    GameObject* group = Child("Jumps", parent, RaceLayers::Track);
    for (size_t i = 0; i < d_.jumps.size(); ++i) {
        const JumpDescription& jump = d_.jumps[i];
        const Road& r = RoadOf(jump.road);
        const float start = r.geometry.KnotToDistance(jump.at);
        constexpr int kSteps = 6;
        MeshData data;
        RoadFrame prev = r.geometry.AtDistance(start);
        auto edges = [](const RoadFrame& f, float up, Vector3& left, Vector3& right) {
            left = f.Beside(-(f.widthLeft - 0.5f)) + Vector3::up() * up;
            right = f.Beside(f.widthRight - 0.5f) + Vector3::up() * up;
        };
        for (int k = 1; k <= kSteps; ++k) {
            const RoadFrame f = r.geometry.AtDistance(start + jump.length * k / kSteps);
            const float h0 = jump.height * (k - 1) / kSteps, h1 = jump.height * k / kSteps;
            Vector3 l0, r0, l1, r1, gl0, gr0, gl1, gr1;
            edges(prev, h0, l0, r0);
            edges(f, h1, l1, r1);
            edges(prev, -0.2f, gl0, gr0);
            edges(f, -0.2f, gl1, gr1);
            data.Quad(l0, l1, r0, r1);                     // ramp surface
            data.Quad(gl0, gl1, l0, l1);                   // left side
            data.Quad(r0, r1, gr0, gr1);                   // right side
            if (k == kSteps) data.Quad(l1, gl1, r1, gr1);  // the drop at the end
            prev = f;
        }
        const RoadSurface surface = jump.road == RoadId::joker ? d_.joker->surface : SurfaceAt(jump.at);
        MeshObject("Jump_" + std::to_string(i), group, RaceLayers::Track, data,
                   Visual("Jump", {0.5f, 0.4f, 0.3f}), SurfacePhysic("Track", surface));
    }
}

void SceneBuild::BuildProps(GameObject* parent) {
    if (d_.props.empty()) return;
    GameObject* group = Child("StaticProps", parent, RaceLayers::StaticProps);
    auto physic = Physic("Prop", 0.5f);
    for (size_t i = 0; i < d_.props.size(); ++i) {
        const PropDescription& prop = d_.props[i];
        Vector3 position;
        Quaternion rotation;
        Resolve(prop.place, position, rotation);
        rotation = rotation * Quaternion::Euler(0, prop.yaw, 0);
        GameObject* g =
            Child(Engine::EnumToString(prop.kind) + "_" + std::to_string(i), group, RaceLayers::StaticProps);
        g->transform()->SetPositionAndRotation(position + Vector3::up() * (prop.size.y * 0.5f), rotation);
        auto* collider = g->AddComponent<Engine::BoxCollider>();
        collider->SetSize(prop.size);
        collider->sharedMaterial = physic;
        MeshData mesh;
        mesh.Box(Vector3::zero(), prop.size, Quaternion::identity());
        g->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh.ToMesh(g->name));
        g->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(Visual("Prop", {0.4f, 0.38f, 0.35f}));
        if (prop.aiObstacle) {
            auto* obstacle = g->AddComponent<AI::AIObstacle>();
            obstacle->fSize = 0.5f * std::max(prop.size.x, prop.size.z);
            obstacles_.push_back(obstacle);
        }
    }
}

void SceneBuild::AddRoadData(SplineComponent& spline, const std::vector<RoadFrame>& frames,
                             const std::vector<float>* lateral) const {
    SplineResetZone zone = road().resetZone;
    zone.ValidateValues();
    for (size_t i = 0; i < frames.size() && static_cast<int>(i) < spline.PointCount(); ++i) {
        auto* meta = spline.AddMetadata<TrackAssistMeta>(static_cast<int>(i));
        if (!meta) continue;
        const RoadFrame& f = frames[i];
        const float shift = lateral ? (*lateral)[i] : 0.0f;
        meta->TrackWidth = f.width;
        meta->CenterOffset = Mathf::Clamp(f.centerOffset - 2.0f * shift / f.width, -1.0f, 1.0f);
        meta->Heading = f.heading;
        meta->splineResetZone = zone;
    }
}

void SceneBuild::BuildSplines(GameObject* parent) {
    GameObject* group = Child("Splines", parent);
    for (const Road* r : {main_.get(), joker_.get()}) {
        if (!r) continue;
        GameObject* g = Child(r->id == RoadId::joker ? "JokerLane" : "MainRoad", group);
        auto* spline = g->AddComponent<SplineComponent>();
        std::vector<Vector3> points = r->geometry.spline().GetPoints();
        spline->SetUp(points, r->geometry.closed());
        // Road data on the designer's own control points.
        std::vector<RoadFrame> frames;
        for (int k = 0; k < r->geometry.pointCount(); ++k)
            frames.push_back(r->geometry.AtKnot(static_cast<float>(k)));
        AddRoadData(*spline, frames, nullptr);
    }
}

void SceneBuild::BuildSections(GameObject* parent) {
    GameObject* group = Child("Sections", parent);
    std::map<std::string, TrackSection*> byName;
    std::map<std::string, bool> isFollowUp;
    for (const SectionDescription& s : d_.sections)
        for (const std::string& f : s.followUps) isFollowUp[f] = true;
    for (const SectionDescription& s : d_.sections) {
        const Road& r = RoadOf(s.road);
        GameObject* g = Child(s.name, group);
        auto* section = g->AddComponent<TrackSection>();
        section->IsFirst = s.isFirst;
        section->IsJoker = s.road == RoadId::joker;
        auto* spline = g->AddComponent<SplineComponent>();
        const bool wholeLoop =
            r.geometry.closed() && r.geometry.NormalizeKnot(s.from) == r.geometry.NormalizeKnot(s.to);
        std::vector<RoadFrame> frames = r.geometry.Sample(s.from, s.to, TrackBuilder::splineStep);
        if (wholeLoop && frames.size() > 1) frames.pop_back();
        std::vector<Vector3> points;
        for (const RoadFrame& f : frames) points.push_back(f.position);
        spline->SetUp(points, wholeLoop);
        AddRoadData(*spline, frames, nullptr);
        section->TrackSpline = spline;
        if (isFollowUp[s.name]) {
            const RoadFrame f = r.geometry.AtDistance(r.geometry.KnotToDistance(s.from) + s.triggerOffset);
            GameObject* trigger = Child("EntryTrigger", g, RaceLayers::TrackProgressTriggers);
            // Centred between the edges, reaching over the curbs.
            trigger->transform()->SetPositionAndRotation(f.Beside((f.widthRight - f.widthLeft) * 0.5f) +
                                                             Vector3::up() * (kTriggerHeight * 0.5f - 1.0f),
                                                         Quaternion::LookRotation(f.forward));
            auto* box = trigger->AddComponent<Engine::BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize({f.width + 2.0f * (r.curbWidth + 1.5f), kTriggerHeight, kTriggerDepth});
            section->EntryTriggers.push_back(box);
        }
        byName[s.name] = section;
        sections_.push_back(section);
    }
    for (size_t i = 0; i < d_.sections.size(); ++i)
        for (const std::string& f : d_.sections[i].followUps) sections_[i]->FollowUps.push_back(byName[f]);
}

void SceneBuild::BuildGuides(GameObject* parent) {
    if (d_.guides.empty()) return;
    GameObject* group = Child("Guides", parent);
    const Road& m = *main_;
    const float leave = joker_ ? m.geometry.KnotToDistance(d_.joker->leaveAt) : 0.0f;
    const float rejoin = joker_ ? m.geometry.KnotToDistance(d_.joker->rejoinAt) : 0.0f;
    const float len = m.geometry.length();
    auto onJokerStretch = [&](float distance) {
        if (!joker_) return false;
        return leave <= rejoin ? distance > leave && distance < rejoin
                               : distance > leave || distance < rejoin;
    };
    // Distance to the nearer end of the joker stretch (for easing a line into the lane).
    auto toJunction = [&](float distance) {
        float best = std::numeric_limits<float>::max();
        for (float j : {leave, rejoin}) {
            float gap = std::fabs(distance - j);
            if (m.geometry.closed()) gap = std::min(gap, len - gap);
            best = std::min(best, gap);
        }
        return best;
    };
    auto offsetOf = [](const GuideDescription& g, const RoadFrame& f, float curvature) {
        float o = g.lateral;
        if (g.line != GuideLine::centre) {
            // Full use of the width from a 40 m radius on; the line moves to the inside of bends
            // (or to their outside for the wide line).
            const float share = Mathf::Clamp01(std::fabs(curvature) * 40.0f);
            const float towardsRight = (curvature >= 0) == (g.line == GuideLine::inside) ? 1.0f : -1.0f;
            const float room = std::max(0.0f, (towardsRight > 0 ? f.widthRight : f.widthLeft) - 1.5f);
            o += towardsRight * g.amount * room * share;
        }
        return Mathf::Clamp(o, -(f.widthLeft - 1.0f), f.widthRight - 1.0f);
    };
    const int every =
        std::max(1, static_cast<int>(std::lround(TrackBuilder::splineStep / TrackBuilder::roadStep)));
    for (const GuideDescription& g : d_.guides) {
        std::vector<RoadFrame> frames;
        std::vector<float> lateral;
        for (size_t i = 0; i < m.samples.size(); i += every) {
            const RoadFrame& f = m.samples[i];
            if (g.joker && onJokerStretch(f.distance)) continue;
            float o = offsetOf(g, f, m.curvature[i]);
            if (g.joker) o *= Mathf::Clamp01(toJunction(f.distance) / 25.0f);
            frames.push_back(f);
            lateral.push_back(o);
        }
        if (g.joker) {
            // Insert the lane where the main stretch was left out, on its centre line.
            auto it = std::find_if(frames.begin(), frames.end(), [&](const RoadFrame& f) {
                return leave <= rejoin ? f.distance > leave : (f.distance > leave || f.distance < rejoin);
            });
            size_t at = static_cast<size_t>(it - frames.begin());
            if (leave > rejoin) {
                // The stretch wraps the seam: the lane goes after the last kept frame.
                at = frames.size();
                for (size_t k = 0; k < frames.size(); ++k)
                    if (frames[k].distance > rejoin) {
                        at = k;
                        break;
                    }
                for (size_t k = frames.size(); k-- > 0;)
                    if (frames[k].distance < leave && frames[k].distance > rejoin) {
                        at = k + 1;
                        break;
                    }
            }
            std::vector<RoadFrame> lane;
            std::vector<float> laneLateral;
            const auto& js = joker_->samples;
            for (size_t i = 0; i < js.size(); i += every) {
                lane.push_back(js[i]);
                laneLateral.push_back(
                    Mathf::Clamp(g.lateral, -(js[i].widthLeft - 1.0f), js[i].widthRight - 1.0f) *
                    Mathf::Clamp01(std::min(js[i].distance, joker_->geometry.length() - js[i].distance) /
                                   25.0f));
            }
            frames.insert(frames.begin() + static_cast<std::ptrdiff_t>(at), lane.begin(), lane.end());
            lateral.insert(lateral.begin() + static_cast<std::ptrdiff_t>(at), laneLateral.begin(),
                           laneLateral.end());
        }
        // Drop points that nearly repeat their neighbour (where the lane meets the main road).
        std::vector<Vector3> points;
        std::vector<RoadFrame> kept;
        std::vector<float> keptLateral;
        for (size_t i = 0; i < frames.size(); ++i) {
            const Vector3 p = frames[i].Beside(lateral[i]);
            if (!points.empty() && (p - points.back()).magnitude() < 2.0f) continue;
            points.push_back(p);
            kept.push_back(frames[i]);
            keptLateral.push_back(lateral[i]);
        }
        GameObject* object = Child(g.name, group);
        auto* spline = object->AddComponent<SplineComponent>();
        spline->SetUp(points, m.geometry.closed());
        AddRoadData(*spline, kept, &keptLateral);
        auto* guide = object->AddComponent<TrackGuide>();
        guide->MinSkill = g.minSkill;
        guide->MaxSkill = g.maxSkill;
        guide->IsJoker = g.joker;
        guide->spline = spline;
        guides_.push_back(guide);
    }
}

void SceneBuild::BuildVolumes(GameObject* parent) {
    // On the default layer: they meet every car's chassis and take no part in the lap graph.
    GameObject* group = Child("Triggers", parent);
    auto volume = [&](const VolumeDescription& v, const std::string& name) {
        Vector3 position;
        Quaternion rotation;
        Resolve(v.place, position, rotation);
        GameObject* g = Child(name, group);
        g->transform()->SetPositionAndRotation(position + Vector3::up() * (v.size.y * 0.5f - 1.0f), rotation);
        auto* box = g->AddComponent<Engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(v.size);
        return std::make_pair(g, box);
    };
    for (size_t i = 0; i < d_.respawnZones.size(); ++i)
        volume(d_.respawnZones[i], "RespawnZone_" + std::to_string(i))
            .first->AddComponent<Game::RespawnTrigger>();
    for (size_t i = 0; i < d_.noSpawnZones.size(); ++i)
        noSpawn_.push_back(volume(d_.noSpawnZones[i], "NoSpawnZone_" + std::to_string(i)).second);
    for (size_t i = 0; i < d_.loadTriggers.size(); ++i) {
        auto* trigger = volume(d_.loadTriggers[i].volume, "LoadTrigger_" + std::to_string(i))
                            .first->AddComponent<LoadAnotherTrackTrigger>();
        trigger->trackToLoad = d_.loadTriggers[i].track;
        trigger->useGameMode = d_.loadTriggers[i].gameMode;
    }
}

void SceneBuild::BuildSetup() {
    GameObject* root = GameObject::Create("TrackSetup");
    setup_ = root->AddComponent<Game::TrackSetup>();
    setup_->Name = d_.name;
    setup_->LapCount = d_.laps;
    setup_->introDuration = d_.introDuration;
    setup_->roadNetwork = track_;
    setup_->NoSpawnZones = noSpawn_;
    setup_->AIObstacles = obstacles_;
    GameObject* grid = Child("StartPositions", root);
    for (size_t i = 0; i < d_.startPositions.size(); ++i) {
        Vector3 position;
        Quaternion rotation;
        Resolve(d_.startPositions[i], position, rotation);
        GameObject* slot = Child("StartPosition_" + std::to_string(i), grid);
        slot->transform()->SetPositionAndRotation(position + Vector3::up() * kStartLift, rotation);
        setup_->StartPositions.push_back(slot->transform());
    }
    GameObject* cameras = Child("IntroCameras", root);
    for (size_t i = 0; i < d_.introCameras.size(); ++i) {
        const RoadPlace& place = d_.introCameras[i];
        Vector3 position;
        Quaternion rotation;
        Resolve(place, position, rotation);
        GameObject* camera = Child("IntroCamera_" + std::to_string(i), cameras);
        camera->transform()->SetPosition(position);
        if (!place.position) {
            // Looks at the road a little ahead of where it stands.
            const RoadFrame target =
                RoadOf(place.road)
                    .geometry.AtDistance(RoadOf(place.road).geometry.KnotToDistance(place.at) + 20.0f);
            const Vector3 look = target.position - position;
            if (look.magnitude() > 0.1f)
                camera->transform()->SetRotation(Quaternion::LookRotation(look.normalized()));
        }
        setup_->introCameraAngles.push_back(camera->transform());
    }

    TrackNavigation* nav = setup_->CreateNavigation();
    nav->DisableBots = d_.disableBots;
    nav->HasJokerLap = d_.joker.has_value();
    nav->MissedJokerPenaltyTime = d_.missedJokerPenaltyTime;
    for (size_t i = 0; i < d_.sections.size(); ++i)
        if (d_.sections[i].name == d_.startSection) nav->StartSection = sections_[i];
    for (size_t i = 0; i < d_.guides.size(); ++i) {
        nav->RaceGuides.push_back(guides_[i]);
        if (d_.guides[i].name == d_.startGuide) nav->StartRaceGuide = guides_[i];
    }
    nav->MeasureLapLengths();
}

void SceneBuild::BuildFinishLine() {
    const SectionDescription* first = nullptr;
    for (const SectionDescription& s : d_.sections)
        if (s.isFirst) {
            first = &s;
            break;
        }
    if (!first) return;
    const Road& r = RoadOf(first->road);
    const RoadFrame f = r.geometry.AtKnot(first->from);
    const Quaternion rot = Quaternion::LookRotation(f.forward);
    GameObject* root = GameObject::Create("FinishLine");
    root->transform()->SetPositionAndRotation(f.position, rot);
    auto* line = root->AddComponent<Game::FinishLine>();
    line->isPracticeTrack = d_.isPracticeTrack;
    GameObject* gate = Child("Gate", root);
    gate->transform()->SetPositionAndRotation(f.position, rot);
    line->finishLine = gate->transform();

    // Two posts beside the road and a banner across it, 5 m up.
    const float postOut = r.curbWidth + 2.5f;
    const Vector3 left = f.Beside(-(f.widthLeft + postOut)), right = f.Beside(f.widthRight + postOut);
    for (const auto& [name, at] : {std::pair{"PostLeft", left}, std::pair{"PostRight", right}}) {
        GameObject* post = Child(name, gate, RaceLayers::StaticProps);
        post->transform()->SetPositionAndRotation(at + Vector3::up() * 3.0f, rot);
        auto* box = post->AddComponent<Engine::BoxCollider>();
        box->SetSize({0.6f, 6.0f, 0.6f});
        MeshData mesh;
        mesh.Box(Vector3::zero(), {0.6f, 6.0f, 0.6f}, Quaternion::identity());
        post->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh.ToMesh("FinishPost"));
        post->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
            Visual("FinishPost", {0.9f, 0.9f, 0.9f}));
    }
    GameObject* banner = Child("Banner", gate);
    banner->transform()->SetPositionAndRotation((left + right) * 0.5f + Vector3::up() * 5.5f, rot);
    MeshData mesh;
    mesh.Box(Vector3::zero(), {(right - left).magnitude(), 1.0f, 0.2f}, Quaternion::identity());
    banner->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh.ToMesh("FinishBanner"));
    line->bannerRend = banner->AddComponent<Engine::MeshRenderer>();
    line->startBannerMat = Visual("BannerStart", {0.1f, 0.3f, 0.8f});
    line->finishBannerMat = Visual("BannerFinish", {0.95f, 0.95f, 0.95f});
    line->bannerRend->SetSharedMaterial(line->startBannerMat);
    line->textMesh = banner->AddComponent<Game::FinishLineText>();
}

// Three podium spots in a row on a small platform beside the finish gate, behind the barrier on
// the left, and the decoration shown once the player has finished.
void SceneBuild::BuildPodium() {
    const SectionDescription* first = nullptr;
    for (const SectionDescription& s : d_.sections)
        if (s.isFirst) {
            first = &s;
            break;
        }
    if (!first) return;
    const Road& r = RoadOf(first->road);
    const RoadFrame f = r.geometry.AtKnot(first->from);
    const Quaternion rot = Quaternion::LookRotation(-f.right);
    const Vector3 centre = f.Beside(-(f.widthLeft + r.curbWidth + 14.0f));
    GameObject* root = GameObject::Create("Podium");
    root->transform()->SetPositionAndRotation(centre, rot);
    GameObject* floor = Child("Platform", root, RaceLayers::Track);
    floor->transform()->SetPositionAndRotation(centre - Vector3::up() * 0.25f, rot);
    auto* box = floor->AddComponent<Engine::BoxCollider>();
    box->SetSize({18.0f, 0.5f, 8.0f});
    box->sharedMaterial = Physic(TrackBuilder::SurfaceMaterialName("Podium", RoadSurface::asphalt),
                                 TrackBuilder::SurfaceFriction(RoadSurface::asphalt));
    auto* podium = root->AddComponent<Podium>();
    const float offsets[] = {0.0f, -5.5f, 5.5f};  // first place in the middle
    for (int i = 0; i < 3; ++i) {
        GameObject* spot = Child("Spot" + std::to_string(i + 1), root);
        spot->transform()->SetPositionAndRotation(centre + f.forward * offsets[i] + Vector3::up() * 0.6f,
                                                  rot);
        podium->carPositions.push_back(spot->transform());
    }
    GameObject* decoration = Child("Decoration", root);
    decoration->transform()->SetPositionAndRotation(centre + Vector3::up() * 4.0f, rot);
    podium->visualObjects = decoration;
    podium->ResetPodium();
}

Game::TrackSetup* SceneBuild::BuildTrack() {
    main_ = std::make_unique<Road>(RoadId::main, RoadGeometry(road().points, road().closed, road().width),
                                   road().curbWidth);
    if (d_.joker) {
        // The lane starts and ends on the main road's centre line.
        const JokerLaneDescription& j = *d_.joker;
        std::vector<RoadPoint> points;
        auto onMain = [&](float knot) {
            const RoadFrame f = main_->geometry.AtKnot(knot);
            RoadPoint p;
            p.x = f.position.x;
            p.y = f.position.y;
            p.z = f.position.z;
            return p;
        };
        points.push_back(onMain(j.leaveAt));
        points.insert(points.end(), j.points.begin(), j.points.end());
        points.push_back(onMain(j.rejoinAt));
        joker_ = std::make_unique<Road>(RoadId::joker, RoadGeometry(std::move(points), false, j.width),
                                        road().curbWidth);
    }
    // Geometry first: the finish gate looks for the road under it when it wakes.
    track_ = GameObject::Create("Track");
    BuildRoads(track_);
    BuildCurbs(track_);
    BuildShoulders(track_);
    BuildBarriers(track_);
    BuildTerrain(track_);
    BuildJumps(track_);
    BuildProps(track_);
    BuildSplines(track_);
    BuildSections(track_);
    BuildGuides(track_);
    BuildVolumes(track_);
    BuildSetup();
    BuildFinishLine();
    BuildPodium();
    return setup_;
}

Game::TrackSetup* SceneBuild::BuildGarage() {
    const GarageDescription& g = *d_.garage;
    GameObject* garage = GameObject::Create("Garage");
    GameObject* floor = Child("Floor", garage, RaceLayers::Track);
    floor->transform()->SetPosition(g.carSpot - Vector3::up() * (g.floorSize.y * 0.5f));
    auto* floorBox = floor->AddComponent<Engine::BoxCollider>();
    floorBox->SetSize(g.floorSize);
    floorBox->sharedMaterial = Physic(TrackBuilder::SurfaceMaterialName("Garage", RoadSurface::asphalt),
                                      TrackBuilder::SurfaceFriction(RoadSurface::asphalt));
    MeshData floorMesh;
    floorMesh.Box(Vector3::zero(), g.floorSize, Quaternion::identity());
    floor->AddComponent<Engine::MeshFilter>()->SetSharedMesh(floorMesh.ToMesh("GarageFloor"));
    floor->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
        Visual("GarageFloor", {0.35f, 0.35f, 0.38f}));
    // Walls on three sides; the open side faces the door.
    const float wallHeight = 6.0f;
    const Vector3 half = g.floorSize * 0.5f;
    struct Wall {
        const char* name;
        Vector3 offset, size;
    };
    for (const Wall& w :
         {Wall{"WallBack", {0, wallHeight * 0.5f, half.z}, {g.floorSize.x, wallHeight, 0.4f}},
          Wall{"WallLeft", {-half.x, wallHeight * 0.5f, 0}, {0.4f, wallHeight, g.floorSize.z}},
          Wall{"WallRight", {half.x, wallHeight * 0.5f, 0}, {0.4f, wallHeight, g.floorSize.z}}}) {
        GameObject* wall = Child(w.name, garage, RaceLayers::Barriers);
        wall->transform()->SetPosition(g.carSpot + w.offset);
        wall->AddComponent<Engine::BoxCollider>()->SetSize(w.size);
        MeshData mesh;
        mesh.Box(Vector3::zero(), w.size, Quaternion::identity());
        wall->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh.ToMesh(w.name));
        wall->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
            Visual("GarageWall", {0.7f, 0.7f, 0.72f}));
    }

    GameObject* root = GameObject::Create("TrackSetup");
    setup_ = root->AddComponent<Game::TrackSetup>();
    setup_->Name = d_.name;
    setup_->isGarageScene = true;
    setup_->gameMode = GameMode::Garage;
    setup_->introDuration = d_.introDuration;
    setup_->roadNetwork = garage;
    GameObject* spot = Child("CarSpot", root);
    spot->transform()->SetPositionAndRotation(g.carSpot + Vector3::up() * kStartLift,
                                              Quaternion::Euler(0, g.carYaw, 0));
    setup_->StartPositions.push_back(spot->transform());
    // No race runs here: no sections for the car assist to follow, no bots.
    TrackNavigation* nav = setup_->CreateNavigation();
    nav->DisableSections = true;
    nav->DisableBots = true;
    return setup_;
}

}  // namespace

std::string TrackBuilder::SurfaceMaterialName(const char* prefix, RoadSurface surface) {
    return std::string(prefix) + "_" + Engine::EnumToString(surface);
}

float TrackBuilder::SurfaceFriction(RoadSurface surface) {
    switch (surface) {
        case RoadSurface::asphalt:
            return 1.0f;
        case RoadSurface::dirt:
            return 0.8f;
        case RoadSurface::gravel:
            return 0.7f;
        case RoadSurface::snow:
            return 0.45f;
        case RoadSurface::water:
            return 0.5f;
        case RoadSurface::offroad:
            break;
    }
    return 0.6f;
}

Game::TrackSetup* TrackBuilder::Build(const TrackDescription& description) {
    SceneBuild build(description);
    return description.isGarage() ? build.BuildGarage() : build.BuildTrack();
}

}  // namespace Pellucor::Quarnvane::Content
