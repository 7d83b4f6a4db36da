#pragma once
// A terrain: a regular grid of heights. The grid spans `size.x` by `size.z` metres from the
// object's origin along its local +X and +Z; heights are 0..1 fractions scaled by `size.y`.
// Sample (x, z) is heights[z * samplesX + x].
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

class HeightFieldCollider : public Collider {
public:
    // Needs at least 2 x 2 samples and exactly samplesX * samplesZ values; returns false (and
    // keeps the old grid) otherwise. Non-finite heights count as 0.
    bool SetHeights(int samplesX, int samplesZ, std::vector<float> heights);
    int samplesX() const { return samplesX_; }
    int samplesZ() const { return samplesZ_; }
    const std::vector<float>& heights() const { return heights_; }
    // Surface height in local metres at a local (x, z) point, clamped to the grid; 0 without a
    // grid. Matches the collision surface: each cell is two triangles split along the diagonal
    // from sample (x + 1, z) to sample (x, z + 1).
    float SampleHeight(float localX, float localZ) const;

    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);

private:
    int samplesX_ = 0;
    int samplesZ_ = 0;
    std::vector<float> heights_;
    Vector3 size_{100, 10, 100};
};

}  // namespace Engine
