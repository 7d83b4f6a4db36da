// Builds the Bullet shape of each kind of collider, with the object's scale baked in.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

namespace {

// Floor for half extents, radii and height field sides, so a collider scaled to zero on an axis
// still gives Bullet a shape with some size.
constexpr float kMinExtent = 1e-4f;
constexpr float kPi = 3.14159265358979323846f;

// Gives a magnitude: -2 becomes 2, and NaN or infinity becomes 0. Used for sizes and radii, where
// a mirrored scale must not turn a length negative.
float Clean(float v) {
    return std::isfinite(v) ? std::fabs(v) : 0.0f;
}
Vector3 Clean(Vector3 v) {
    return {Clean(v.x), Clean(v.y), Clean(v.z)};
}
// Unlike Clean, keeps the sign, so a negative scale still mirrors centres and mesh vertices to the
// other side.
Vector3 Finite(Vector3 v) {
    return {std::isfinite(v.x) ? v.x : 0.0f, std::isfinite(v.y) ? v.y : 0.0f,
            std::isfinite(v.z) ? v.z : 0.0f};
}

// Volume of the shape's bounding box in its own frame, margin included. For a hull this is an
// estimate from above rather than its true volume.
float AabbVolume(const btCollisionShape& shape) {
    btVector3 mn, mx;
    shape.getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 d = mx - mn;
    return std::max(0.0f, d.x()) * std::max(0.0f, d.y()) * std::max(0.0f, d.z());
}

void BuildMesh(ColliderState& s, const MeshCollider& mc, Vector3 scale, bool onDynamicBody) {
    const Mesh* mesh = mc.sharedMesh().get();
    // Recorded before the early return below, so an empty or oversized mesh is also remembered as
    // the one last built from.
    s.builtMesh = mesh;
    s.builtMeshVersion = mesh ? mesh->version() : 0;
    s.isMesh = true;
    // The limit keeps three floats per vertex within int range. Returning without a shape is
    // allowed here: BuildShape then puts in the empty placeholder.
    if (!mesh || mesh->vertices.empty() || mesh->vertices.size() > static_cast<size_t>(INT_MAX / 3)) return;

    const bool asHull = mc.convex() || onDynamicBody;
    if (!mc.convex() && onDynamicBody)
        Debug::LogWarning("MeshCollider on '" + mc.gameObject()->name +
                          "': a dynamic body needs a convex mesh; using its convex hull");
    if (asHull) {
        std::vector<btScalar> points;
        points.reserve(mesh->vertices.size() * 3);
        for (const Vector3& v : mesh->vertices) {
            Vector3 p = Finite(Vector3::Scale(v, scale));
            points.insert(points.end(), {p.x, p.y, p.z});
        }
        // Bullet's hull copies the points, so the local vector may go out of scope, unlike the
        // triangle mesh storage further down.
        auto hull = std::make_unique<btConvexHullShape>(
            points.data(), static_cast<int>(mesh->vertices.size()), static_cast<int>(3 * sizeof(btScalar)));
        hull->setMargin(0.01f);
        s.volume = AabbVolume(*hull);
        s.shape = std::move(hull);
        return;
    }

    // Triangle mesh: copy the data (Bullet keeps pointers into it) and drop triangles whose indices
    // point outside the vertex list.
    const size_t vertexCount = mesh->vertices.size();
    s.meshVertices.reserve(vertexCount * 3);
    for (const Vector3& v : mesh->vertices) {
        Vector3 p = Finite(Vector3::Scale(v, scale));
        s.meshVertices.insert(s.meshVertices.end(), {p.x, p.y, p.z});
    }
    // Whole triangles only: 7 indices give 2 triangles and the last index is ignored.
    const size_t triangleCount = std::min(mesh->triangles.size() / 3, static_cast<size_t>(INT_MAX / 3));
    bool dropped = false;
    std::vector<int> map;
    for (size_t t = 0; t < triangleCount; ++t) {
        std::uint32_t i0 = mesh->triangles[3 * t], i1 = mesh->triangles[3 * t + 1],
                      i2 = mesh->triangles[3 * t + 2];
        // The indices are unsigned, so this one upper bound check is enough, and indices that pass
        // it also fit the int casts below.
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) {
            dropped = true;
            continue;
        }
        s.meshIndices.insert(s.meshIndices.end(),
                             {static_cast<int>(i0), static_cast<int>(i1), static_cast<int>(i2)});
        // Position is the kept triangle's number and value its number in the source mesh: if
        // triangle 1 of 0, 1, 2 is dropped, the map is {0, 2}.
        map.push_back(static_cast<int>(t));
    }
    if (s.meshIndices.empty()) return;
    // Kept only when numbering shifted; an empty map means Bullet's triangle numbers are already
    // the mesh's own.
    if (dropped) s.triangleMap = std::move(map);
    // Takes raw pointers into both vectors, so this must come after the last insert, and neither
    // may grow while the shape lives.
    s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertexCount), s.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true, true);
    s.concave = true;
}

void BuildHeightField(ColliderState& s, const HeightFieldCollider& hf, Vector3 scale) {
    const int nx = hf.samplesX(), nz = hf.samplesZ();
    if (nx < 2 || nz < 2 || hf.heights().size() != static_cast<size_t>(nx) * static_cast<size_t>(nz)) return;
    const Vector3 size = Vector3::Scale(Clean(hf.size()), scale);
    s.heightData.resize(hf.heights().size());
    float minH = 0.0f, maxH = 0.0f;
    for (size_t i = 0; i < s.heightData.size(); ++i) {
        float h = hf.heights()[i];
        h = std::isfinite(h) ? h * size.y : 0.0f;
        s.heightData[i] = h;
        // The first sample seeds both limits. Starting from 0 would stretch a field of heights 3
        // to 7 down to 0 and shift its centre.
        minH = i == 0 ? h : std::min(minH, h);
        maxH = i == 0 ? h : std::max(maxH, h);
    }
    // The shape reads heightData in place, so it must stay unresized while the shape exists.
    // Heights already include the vertical scale, hence the 1.0 for y in the local scaling.
    auto shape =
        std::make_unique<btHeightfieldTerrainShape>(nx, nz, s.heightData.data(), minH, maxH, 1, false);
    // Samples sit on cell corners: 101 samples over a side of 100 make 100 cells of width 1.
    const float dx = std::max(size.x, kMinExtent) / static_cast<float>(nx - 1);
    const float dz = std::max(size.z, kMinExtent) / static_cast<float>(nz - 1);
    shape->setLocalScaling(btVector3(dx, 1.0f, dz));
    shape->buildAccelerator();
    s.heightSamplesX = nx;
    s.heightSamplesZ = nz;
    // Heights from 2 to 10 give 6, so the sample at 10 lies at 4 in the shape's frame.
    // HeightFieldClearOf adds this back before comparing with stored samples.
    s.heightOriginY = 0.5f * (minH + maxH);
    // Bullet centres the grid on its bounds; our origin is the corner at height 0.
    s.offset.setOrigin(btVector3(0.5f * dx * static_cast<float>(nx - 1), 0.5f * (minH + maxH),
                                 0.5f * dz * static_cast<float>(nz - 1)));
    s.shape = std::move(shape);
    s.concave = true;
}

}  // namespace

void PhysicsWorldImpl::BuildShape(ColliderState& s, bool onDynamicBody) {
    // The shape goes before the storage it points into.
    s.shape.reset();
    // Both grids are derived from the old geometry, and MeshClearOf builds its grid only when
    // there is none, so a leftover one would answer for the wrong triangles.
    s.rayGrid.reset();
    s.boundsGrid.reset();
    // A new shape can be allocated at the old one's address; without this, WorldBox could take its
    // kept box as still valid.
    s.worldBox.shape = nullptr;
    s.meshArray.reset();
    s.meshIndices.clear();
    s.meshVertices.clear();
    s.triangleMap.clear();
    s.heightData.clear();
    s.heightSamplesX = s.heightSamplesZ = 0;
    s.offset.setIdentity();
    s.volume = 0.0f;
    s.concave = false;

    Collider& c = *s.collider;
    const Vector3 lossy = c.transform()->lossyScale();
    // The raw scale is stored, before any cleaning or clamping.
    s.builtScale = lossy;
    const Vector3 scale = Clean(lossy);
    const Vector3 signedScale = Finite(lossy);

    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        // Bullet takes half extents: size 2 at scale 3 gives 3.
        Vector3 h = Vector3::Scale(Clean(box->size()), scale) * 0.5f;
        btVector3 half(std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent));
        auto shape = std::make_unique<btBoxShape>(half);
        // Bullet keeps the margin inside the box; thin boxes need a thinner one.
        shape->setMargin(std::min(0.04f, 0.5f * std::min({half.x(), half.y(), half.z()})));
        s.offset.setOrigin(ToBt(Vector3::Scale(Finite(box->center()), signedScale)));
        s.volume = 8.0f * half.x() * half.y() * half.z();
        s.shape = std::move(shape);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
        // A sphere can't stretch, so the largest axis scale wins: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        float r = std::max(Clean(sphere->radius()) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
        s.shape = std::make_unique<btSphereShape>(r);
        s.offset.setOrigin(ToBt(Vector3::Scale(Finite(sphere->center()), signedScale)));
        s.volume = 4.0f / 3.0f * kPi * r * r * r;
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
        const int axis = capsule->direction();
        // The two axes across the capsule; for direction 1 these are 2 and 0. The larger one
        // scales the radius.
        const float a = scale[(axis + 1) % 3], b = scale[(axis + 2) % 3];
        float r = std::max(Clean(capsule->radius()) * std::max(a, b), kMinExtent);
        float length = Clean(capsule->height()) * scale[axis];
        // The collider's height includes both caps, while Bullet wants only the part between them:
        // height 2 with radius 0.5 leaves 1. A height below the diameter leaves 0, which is a
        // sphere.
        float cylinder = std::max(0.0f, length - 2.0f * r);
        if (axis == 0)
            s.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 2)
            s.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else
            s.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        s.offset.setOrigin(ToBt(Vector3::Scale(Finite(capsule->center()), signedScale)));
        s.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
        // Gets the signed scale because it is applied to vertex positions; the height field below
        // scales only sizes and takes the magnitudes.
        BuildMesh(s, *mesh, signedScale, onDynamicBody);
    } else if (auto* field = dynamic_cast<HeightFieldCollider*>(&c)) {
        BuildHeightField(s, *field, scale);
    }
    if (!s.shape) {
        // Nothing to collide with (an empty mesh, no height grid): a placeholder that touches nothing.
        s.shape = std::make_unique<btEmptyShape>();
        s.concave = true;
    }
    // The shape points back at its state, so the state must stay at this address for as long as
    // the shape is in use.
    s.shape->setUserPointer(&s);
    s.shape->setUserIndex(kTagCollider);
    s.needsShape = false;
}

}  // namespace Engine
