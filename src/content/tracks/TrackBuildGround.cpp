// The road network's ground: road meshes, curbs, shoulders, barriers, terrain and jumps.
#include "content/tracks/TrackBuild.h"
#include "presentation/track/MinimapMarkers.h"

namespace Pellucor::Quarnvane::Content::TrackBuild {

namespace {

// A quad whose face points up, whichever way round its corners come.
void QuadUp(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // The sign of the normal's y tells which way the first triangle faces; swapping b and c
    // reverses both triangles without moving a corner.
    if (Vector3::Cross(b - a, c - a).y >= 0)
        mesh.Quad(a, b, c, d);
    else
        mesh.Quad(a, c, b, d);
}

// Rings of ground drawn around the height field out past the camera's far plane, easing to the
// border's mean height: the ground then meets the sky's haze at the horizon instead of ending in a
// straight edge. Only drawn; the field's collider keeps its own extent.
template <class At>
void AddFarGround(MeshData& mesh, int nx, int nz, const At& at) {
    // Walks the border once round, each sample taken once, corners included: a 3 by 3 grid gives 8
    // entries. Neighbours in this list are neighbours on the ground, so consecutive entries make
    // the sides of the ring quads. Both counts must be at least 2.
    std::vector<std::pair<int, int>> border;
    for (int x = 0; x < nx; ++x) border.emplace_back(x, 0);
    for (int z = 1; z < nz; ++z) border.emplace_back(nx - 1, z);
    for (int x = nx - 2; x >= 0; --x) border.emplace_back(x, nz - 1);
    for (int z = nz - 2; z >= 1; --z) border.emplace_back(0, z);
    float mean = 0;
    for (const auto& [x, z] : border) mean += at(x, z).y;
    mean /= static_cast<float>(border.size());
    // Distances outward from the border, in metres. The first is 0, so the innermost ring lies
    // exactly on the terrain's edge and leaves no gap.
    static constexpr float kRings[] = {0, 40, 120, 320, 800, 2000};
    auto ring = [&](size_t i, float d) {
        // The index wraps, so the last quad of a ring joins back to the first entry.
        const auto [x, z] = border[i % border.size()];
        const Vector3 inner = at(x, z);
        // Side samples move straight out and corner samples move along both axes, which keeps
        // every ring a closed rectangle.
        const float sx = x == 0 ? -1.0f : (x == nx - 1 ? 1.0f : 0.0f);
        const float sz = z == 0 ? -1.0f : (z == nz - 1 ? 1.0f : 0.0f);
        // The share of the way to the mean height: 0 at the edge, about 0.21 at 40 m and 0.93 at
        // 2000 m, so the ground leaves the border without a step.
        const float t = d / (d + 150.0f);
        return Vector3{inner.x + sx * d, inner.y + (mean - inner.y) * t, inner.z + sz * d};
    };
    for (size_t k = 0; k + 1 < std::size(kRings); ++k)
        for (size_t i = 0; i < border.size(); ++i)
            QuadUp(mesh, ring(i, kRings[k]), ring(i + 1, kRings[k]), ring(i, kRings[k + 1]),
                   ring(i + 1, kRings[k + 1]));
}

}  // namespace

// Builds strips between neighbouring samples, sorted by surface for the main road and in a single
// mesh for the joker lane. Each mesh is both drawn and driven on, since a physics material is
// passed along with the visual one.
void SceneBuild::BuildRoads(GameObject* parent) {
    GameObject* group = Child("Road", parent);
    // The main road: one mesh per surface, so each carries its own physics material.
    std::map<RoadSurface, MeshData> bySurface;
    const auto& s = main_->samples;
    const int n = static_cast<int>(s.size());
    // A closed road has one quad more than an open one, from the last sample back to the first;
    // the modulo below finds that partner.
    const int quads = main_->geometry.closed() ? n : n - 1;
    for (int i = 0; i < quads; ++i) {
        const RoadFrame& a = s[i];
        const RoadFrame& b = s[(i + 1) % n];
        // The quad's surface is the one halfway along it (across the seam of a closed road too).
        const float mid =
            (a.knot + (b.knot < a.knot ? b.knot + main_->geometry.pointCount() : b.knot)) * 0.5f;
        // Left edge first, then right, which is the order that makes the quad face up. For the
        // surface lookup, knots 11.5 and 0 on a 12-point loop count as 11.5 and 12, giving 11.75
        // and not 5.75.
        bySurface[SurfaceAt(mid)].Quad(a.Beside(-a.widthLeft), b.Beside(-b.widthLeft), a.Beside(a.widthRight),
                                       b.Beside(b.widthRight));
    }
    // Visual and SurfacePhysic keep what they make by name, so the joker lane gets the same
    // materials when its surface also occurs on the main road.
    for (auto& [surface, data] : bySurface) {
        const std::string word = Engine::EnumToString(surface);
        MeshObject("Road_" + word, group, RaceLayers::Track, data,
                   Visual("Road_" + word, SurfaceColour(surface), "Quarnvane/TrackShader_Unlit"),
                   SurfacePhysic("Track", surface));
    }
    if (joker_) {
        MeshData data;
        const auto& j = joker_->samples;
        // The joker lane is an open strip, so its last sample isn't joined to its first.
        for (size_t i = 0; i + 1 < j.size(); ++i)
            data.Quad(j[i].Beside(-j[i].widthLeft), j[i + 1].Beside(-j[i + 1].widthLeft),
                      j[i].Beside(j[i].widthRight), j[i + 1].Beside(j[i + 1].widthRight));
        const RoadSurface surface = d_.joker->surface;
        const std::string word = Engine::EnumToString(surface);
        GameObject* lane =
            MeshObject("JokerLane_" + word, group, RaceLayers::Track, data,
                       Visual("Road_" + word, SurfaceColour(surface), "Quarnvane/TrackShader_Unlit"),
                       SurfacePhysic("Track", surface));
        // The minimap draws it in the joker lane's colour.
        lane->AddComponent<JokerLaneMeshMarker>();
    }
}

// Lays curbs on both sides of each bend of both roads and gathers them in one mesh. Bends are
// found from the smoothed curvature, and a curb is left out where it would lie on another road.
void SceneBuild::BuildCurbs(GameObject* parent) {
    if (road().curbWidth <= 0) return;
    MeshData data;
    // The largest radius that still gets curbs, as a curvature: 80 m becomes 0.0125. A radius of 0
    // or less turns curbs off.
    const float minCurvature = road().curbMaxRadius > 0 ? 1.0f / road().curbMaxRadius : 0.0f;
    for (const Road* r : {main_.get(), joker_.get()}) {
        if (!r || minCurvature <= 0) continue;
        const auto& s = r->samples;
        const int n = static_cast<int>(s.size());
        // Samples in a bend, widened by a few samples so curbs start before it.
        std::vector<bool> bend(n, false);
        for (int i = 0; i < n; ++i) {
            // The sign of the curvature is dropped, so left and right bends count alike.
            if (std::fabs(r->curvature[i]) < minCurvature) continue;
            for (int k = -3; k <= 3; ++k) {
                int j = i + k;
                if (r->geometry.closed())
                    j = ((j % n) + n) % n;
                else if (j < 0 || j >= n)
                    continue;
                // On a closed road the widening crosses the seam: with 100 samples, sample 1 also
                // marks sample 98.
                bend[j] = true;
            }
        }
        const int quads = r->geometry.closed() ? n : n - 1;
        const Vector3 lift = Vector3::up() * kCurbLift;
        for (int i = 0; i < quads; ++i) {
            const int k = (i + 1) % n;
            // Both ends must be marked, so a curb covers whole steps between samples.
            if (!bend[i] || !bend[k]) continue;
            const RoadFrame& a = s[i];
            const RoadFrame& b = s[k];
            for (float side : {-1.0f, 1.0f}) {
                const float ea = side < 0 ? a.widthLeft : a.widthRight,
                            eb = side < 0 ? b.widthLeft : b.widthRight;
                const Vector3 outerA = a.Beside(side * (ea + r->curbWidth));
                const Vector3 outerB = b.Beside(side * (eb + r->curbWidth));
                // The outer corners are tested with no margin. One hit drops only this side's quad
                // for this step, which keeps the way open where the joker lane meets the main
                // road.
                if (InsideOtherRoad(outerA, r, a.distance, 0.0f) ||
                    InsideOtherRoad(outerB, r, b.distance, 0.0f))
                    continue;
                const Vector3 innerA = a.Beside(side * ea) + lift, innerB = b.Beside(side * eb) + lift;
                // The outer edge is the left one on the left side and the right one on the right
                // side; without the swap, one side's curbs would face down.
                if (side < 0)
                    data.Quad(outerA + lift, outerB + lift, innerA, innerB);
                else
                    data.Quad(innerA, innerB, outerA + lift, outerB + lift);
            }
        }
    }
    if (data.empty()) return;
    // Curbs grip like asphalt whatever surface the road beside them has.
    MeshObject("Curbs", parent, RaceLayers::Curbs, data,
               Visual("Curb", {0.85f, 0.15f, 0.12f}, "Quarnvane/TrackShader_Unlit"),
               Physic(TrackBuilder::SurfaceMaterialName("Curb", RoadSurface::asphalt),
                      TrackBuilder::SurfaceFriction(RoadSurface::asphalt)));
}

// Adds a sloping strip along both edges of both roads, which is only needed when there is terrain
// for its foot to go under.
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
                // The inner edge starts at the road's own edge, beneath the curb where there is
                // one. From there to the outer edge the strip falls 1.48 m over 4 m on a level
                // road, a slope of about 20 degrees.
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
    // The names, colour and shader match those in BuildTerrain, so the shoulders and the ground
    // share one visual and one physics material, whichever is built first.
    MeshObject("Shoulders", parent, RaceLayers::Terrain, data,
               Visual("Terrain_" + Engine::EnumToString(d_.terrain.surface),
                      SurfaceColour(d_.terrain.surface), "Quarnvane/Terrain"),
               SurfacePhysic("Terrain", d_.terrain.surface));
}

// Splits each run's offset line into straight pieces and gives each piece a solid box and, on the
// road's side, a trigger strip. The boxes of a run are colliders of their own but are drawn as one
// mesh.
void SceneBuild::BuildBarriers(GameObject* parent) {
    GameObject* group = Child("Barriers", parent, RaceLayers::Barriers);
    auto physic = Physic("Barrier", 0.2f);
    auto visual = Visual("Barrier", look_.barrier);
    for (size_t runIndex = 0; runIndex < d_.barriers.size(); ++runIndex) {
        const BarrierRun& run = d_.barriers[runIndex];
        const Road& r = RoadOf(run.road);
        std::vector<RoadFrame> frames;
        // A run needs both ends to cover a stretch; with either one missing it follows the whole
        // road.
        if (run.from && run.to) {
            frames = r.geometry.Sample(*run.from, *run.to, TrackBuilder::roadStep);
        } else {
            frames = r.samples;
            // Repeating the first frame closes the barrier round the loop.
            if (r.geometry.closed() && !frames.empty()) frames.push_back(frames.front());
        }
        if (frames.size() < 2) continue;
        GameObject* runObject = Child("Run_" + std::to_string(runIndex), group, RaceLayers::Barriers);
        MeshData render;
        // Counts across both sides of the run, so names don't repeat, and a strip carries its
        // box's number.
        int boxes = 0;
        for (float side : {-1.0f, 1.0f}) {
            // A run set to neither left nor right gets both sides.
            if ((run.side == RoadSide::left && side > 0) || (run.side == RoadSide::right && side < 0))
                continue;
            // The middle of the barrier's thickness, so its inner face stands at the run's offset
            // from the curb: a half width of 5, a curb of 1 and an offset of 2 put the line at 8.3
            // m and the face at 8 m.
            auto lineAt = [&](const RoadFrame& f) {
                const float edge = side < 0 ? f.widthLeft : f.widthRight;
                return f.Beside(side * (edge + r.curbWidth + run.offset + kBarrierThickness * 0.5f));
            };
            // Half the thickness is added because the line is the barrier's middle, while the
            // clearance counts from its face.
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
                    // Compares the chord so far with the next step. A piece ends before the line
                    // turns more than 3 degrees from it, so bends get short boxes and straights
                    // long ones.
                    if (Vector3::Angle(lineAt(frames[b]) - pa, next - lineAt(frames[b])) > 3.0f) break;
                    ++b;
                }
                const Vector3 pb = lineAt(frames[b]);
                const Vector3 mid = (pa + pb) * 0.5f;
                // Both ends and the middle are tested, and one hit drops the whole piece, so an
                // opening at a junction is rounded up to whole pieces.
                const bool gap =
                    blocked(frames[a], pa) || blocked(frames[b], pb) || blocked(frames[(a + b) / 2], mid);
                const Vector3 along = pb - pa;
                // A piece with almost no length has no direction to turn the box to.
                if (!gap && along.magnitude() > 0.05f) {
                    const Quaternion rot = Quaternion::LookRotation(along.normalized());
                    // Down past the foot of the shoulder, which the barrier line stands on, and the
                    // road's rise along the box, so no car slides under it.
                    const float sink = kBarrierSink + kShoulderDrop + 1.0f;
                    // With a height of 1 and a sink of 3, the box is 4 tall and its centre lies 1
                    // below the line, so it reaches from 1 above to 3 below. The extra 0.3 m makes
                    // neighbours overlap where the line bends.
                    const Vector3 size{kBarrierThickness, run.height + sink, along.magnitude() + 0.3f};
                    const Vector3 centre = mid + Vector3::up() * ((run.height - sink) * 0.5f);
                    const int index = boxes++;
                    GameObject* box =
                        Child("Barrier_" + std::to_string(index), runObject, RaceLayers::Barriers);
                    box->transform()->SetPositionAndRotation(centre, rot);
                    auto* collider = box->AddComponent<Engine::BoxCollider>();
                    collider->SetSize(size);
                    collider->sharedMaterial = physic;
                    // The drawn box takes the collider's centre, size and rotation, so what is
                    // seen is what is hit.
                    render.Box(centre, size, rot);

                    // The direction to the road is found from the middle frame, so the same code
                    // serves both sides. Height is dropped to keep the strip level with its box.
                    Vector3 toRoad = frames[(a + b) / 2].position - mid;
                    toRoad.y = 0.0f;
                    if (toRoad.sqrMagnitude() > 1e-6f) {
                        GameObject* strip =
                            Child("BarrierTrigger_" + std::to_string(index), runObject, RaceLayers::Barriers);
                        // Half of both depths, 1.05 m, sets the strip's back against the barrier's
                        // inner face.
                        strip->transform()->SetPositionAndRotation(
                            centre +
                                toRoad.normalized() * ((kBarrierThickness + kBarrierTriggerDepth) * 0.5f),
                            rot);
                        auto* trigger = strip->AddComponent<Engine::BoxCollider>();
                        trigger->SetIsTrigger(true);
                        trigger->SetSize({kBarrierTriggerDepth, size.y, size.z});
                    }
                }
                // The next piece starts where this one ended, even after a gap.
                a = b;
            }
        }
        if (!render.empty()) {
            // The mesh already holds the boxes where they stand, so this object is given no
            // position of its own.
            GameObject* visualObject = Child("Visual", runObject, RaceLayers::Barriers);
            visualObject->AddComponent<Engine::MeshFilter>()->SetSharedMesh(render.ToMesh("Barriers"));
            visualObject->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(visual);
        }
    }
}

// Builds a coarse grid under both roads and uses the same heights twice, as fractions for the
// collider and as vertices for the drawn ground. The grid covers the samples' bounds plus the
// margin.
void SceneBuild::BuildTerrain(GameObject* parent) {
    if (!d_.terrain.enabled) return;
    const TerrainDescription& t = d_.terrain;
    // These point into the roads' own samples, which must not change while the heights are worked
    // out.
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
    // Without samples the bounds still hold their inverted starting values.
    if (all.empty()) return;
    minX -= t.margin;
    minZ -= t.margin;
    maxX += t.margin;
    maxZ += t.margin;
    // At most 48 samples a side: the ground is coarse, the road carries the detail.
    constexpr int kMaxSamples = 48;
    const float spanX = std::max(maxX - minX, 1.0f), spanZ = std::max(maxZ - minZ, 1.0f);
    // The longer side can force larger cells on both axes: a span of 940 m with 10 m cells would
    // need 95 samples, so the cell grows to 940 / 47 = 20 m and gives 48.
    const float cell = std::max({t.cellSize, spanX / (kMaxSamples - 1), spanZ / (kMaxSamples - 1)});
    const int nx = std::clamp(static_cast<int>(std::ceil(spanX / cell)) + 1, 2, kMaxSamples);
    const int nz = std::clamp(static_cast<int>(std::ceil(spanZ / cell)) + 1, 2, kMaxSamples);
    // Steps are fitted to the span, so the last sample falls on the far edge; at least two samples
    // a side keep the divisor above zero.
    const float stepX = spanX / (nx - 1), stepZ = spanZ / (nz - 1);

    // Each ground sample lies `depth` below the lowest road that passes within reach of it, so
    // the ground stays under the road across whole cells; elsewhere it follows the nearest road.
    std::vector<float> h(static_cast<size_t>(nx) * nz);
    // The diagonal of a cell. A road point inside a cell is no further than this from any of its
    // four corners, so all four are held below it.
    const float cellReach = std::sqrt(stepX * stepX + stepZ * stepZ);
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            const Vector3 p{minX + x * stepX, 0, minZ + z * stepZ};
            float nearest = std::numeric_limits<float>::max(), nearestY = 0;
            float lowest = std::numeric_limits<float>::max();
            // Every ground sample is checked against every road sample, so the cost grows with the
            // length of the roads.
            for (size_t i = 0; i < all.size(); ++i) {
                const float dist = FlatDistance(p, all[i]->position);
                if (dist < nearest) {
                    nearest = dist;
                    nearestY = all[i]->position.y;
                }
                // With 20 m cells and a reach of 6 m, roads within about 36.3 m count. Where one
                // road passes over another, the lower one decides, so the ground doesn't rise
                // through it.
                if (dist <= reach[i] + cellReach + 2.0f) lowest = std::min(lowest, all[i]->position.y);
            }
            h[static_cast<size_t>(z) * nx + x] =
                (lowest < std::numeric_limits<float>::max() ? lowest : nearestY) - t.depth;
        }
    }
    const auto [lo, hi] = std::minmax_element(h.begin(), h.end());
    // Heights become fractions of a range that starts 1 m below the lowest sample: heights from -3
    // to 9 give base -4, range 13 and fractions from about 0.08 to 1. Flat ground gives a range of
    // 1, so the division holds.
    const float base = *lo - 1.0f;
    const float range = std::max(*hi - base, 1.0f);
    std::vector<float> fractions(h.size());
    for (size_t i = 0; i < h.size(); ++i) fractions[i] = (h[i] - base) / range;

    GameObject* ground = Child("Terrain", parent, RaceLayers::Terrain);
    // The object stands at the grid's low corner, so both the collider and the mesh count from
    // zero.
    ground->transform()->SetPosition({minX, base, minZ});
    auto* field = ground->AddComponent<Engine::HeightFieldCollider>();
    // From here on the builder's other steps can find the ground through terrain_.
    terrain_ = field;
    field->SetSize({spanX, range, spanZ});
    field->SetHeights(nx, nz, fractions);
    field->sharedMaterial = SurfacePhysic("Terrain", t.surface);

    // The visible ground, in the object's own space.
    MeshData mesh;
    // Taking the base off gives the same height as fraction times range, so the drawn ground
    // matches the collider.
    auto at = [&](int x, int z) {
        return Vector3{x * stepX, h[static_cast<size_t>(z) * nx + x] - base, z * stepZ};
    };
    for (int z = 0; z + 1 < nz; ++z)
        for (int x = 0; x + 1 < nx; ++x) mesh.Quad(at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z + 1));
    // Goes into the same mesh after the collider has its heights, so the far ground is seen but
    // can't be driven on.
    AddFarGround(mesh, nx, nz, at);
    ground->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh.ToMesh("Terrain"));
    ground->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
        Visual("Terrain_" + Engine::EnumToString(t.surface), SurfaceColour(t.surface), "Quarnvane/Terrain"));
}

// Makes each jump a wedge of six slices that follows the road's bends and slopes, with its height
// added on top.
void SceneBuild::BuildJumps(GameObject* parent) {
    if (d_.jumps.empty()) return;
    GameObject* group = Child("Jumps", parent, RaceLayers::Track);
    for (size_t i = 0; i < d_.jumps.size(); ++i) {
        const JumpDescription& jump = d_.jumps[i];
        const Road& r = RoadOf(jump.road);
        // The place is given as a knot but the length in metres, so the slices are stepped by
        // distance.
        const float start = r.geometry.KnotToDistance(jump.at);
        constexpr int kSteps = 6;
        MeshData data;
        RoadFrame prev = r.geometry.AtDistance(start);
        // The ramp stays half a metre inside each road edge. The same helper with a negative
        // height gives the foot of the sides, just under the road, so no gap shows below them.
        auto edges = [](const RoadFrame& f, float up, Vector3& left, Vector3& right) {
            left = f.Beside(-(f.widthLeft - 0.5f)) + Vector3::up() * up;
            right = f.Beside(f.widthRight - 0.5f) + Vector3::up() * up;
        };
        for (int k = 1; k <= kSteps; ++k) {
            const RoadFrame f = r.geometry.AtDistance(start + jump.length * k / kSteps);
            // Height grows evenly: a jump 1.2 m high gains 0.2 m a slice, so the third goes from
            // 0.4 to 0.6.
            const float h0 = jump.height * (k - 1) / kSteps, h1 = jump.height * k / kSteps;
            Vector3 l0, r0, l1, r1, gl0, gr0, gl1, gr1;
            edges(prev, h0, l0, r0);
            edges(f, h1, l1, r1);
            edges(prev, -0.2f, gl0, gr0);
            edges(f, -0.2f, gl1, gr1);
            data.Quad(l0, l1, r0, r1);                     // ramp surface
            data.Quad(gl0, gl1, l0, l1);                   // left side
            data.Quad(r0, r1, gr0, gr1);                   // right side
            // Only the last slice gets an end face, from the lip straight down to the foot.
            if (k == kSteps) data.Quad(l1, gl1, r1, gr1);  // the drop at the end
            prev = f;
        }
        // The ramp grips like the road it stands on: the joker lane has one surface, while the
        // main road's depends on the knot.
        const RoadSurface surface = jump.road == RoadId::joker ? d_.joker->surface : SurfaceAt(jump.at);
        MeshObject("Jump_" + std::to_string(i), group, RaceLayers::Track, data,
                   Visual("Jump", {0.5f, 0.4f, 0.3f}), SurfacePhysic("Track", surface));
    }
}

}  // namespace Pellucor::Quarnvane::Content::TrackBuild
