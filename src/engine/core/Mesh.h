#pragma once
// Triangle mesh data shared by rendering and physics.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Mesh : public Object {
public:
    explicit Mesh(std::string meshName = "Mesh") : Object(std::move(meshName)) {}

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> triangles;  // three indices per triangle

    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // Bumped by MarkChanged so colliders and renderers rebuild their copies.
    unsigned version() const { return version_; }
    void MarkChanged() {
        ++version_;
        ++editEpoch_;
    }
    // Counts the edits of every mesh, so a user of many meshes can tell in one read that none changed.
    static unsigned editEpoch() { return editEpoch_; }

    // Axis-aligned bounds of the vertices (zero when empty). Kept until the mesh is marked changed
    // or its vertex array is replaced or resized, as culling asks for them every frame.
    void GetBounds(Vector3& min, Vector3& max) const {
        if (boundsVersion_ != version_ || boundsData_ != vertices.data() || boundsCount_ != vertices.size()) {
            boundsMin_ = boundsMax_ = vertices.empty() ? Vector3::zero() : vertices[0];
            for (const Vector3& v : vertices) {
                boundsMin_ = Vector3::Min(boundsMin_, v);
                boundsMax_ = Vector3::Max(boundsMax_, v);
            }
            boundsVersion_ = version_;
            boundsData_ = vertices.data();
            boundsCount_ = vertices.size();
        }
        min = boundsMin_;
        max = boundsMax_;
    }
    // Flat normals per vertex from the triangles.
    void RecalculateNormals() {
        normals.assign(vertices.size(), Vector3::zero());
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            auto a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
        for (auto& n : normals) n = n.normalized();
        MarkChanged();
    }

private:
    unsigned version_ = 0;
    mutable unsigned boundsVersion_ = ~0u;
    mutable const Vector3* boundsData_ = nullptr;
    mutable std::size_t boundsCount_ = 0;
    mutable Vector3 boundsMin_, boundsMax_;
    static inline unsigned editEpoch_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace Engine
