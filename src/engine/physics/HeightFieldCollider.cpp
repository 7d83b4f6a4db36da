/*
 * Holds a validated height grid and interpolates heights on it. SetHeights replaces the grid only
 * after its checks pass, so SampleHeight can index it without further range tests.
 */
#include "engine/physics/HeightFieldCollider.h"

#include <algorithm>
#include <cmath>

namespace Engine {

bool HeightFieldCollider::SetHeights(int samplesX, int samplesZ, std::vector<float> heights) {
    if (samplesX < 2 || samplesZ < 2 || samplesX > 65536 || samplesZ > 65536) return false;
    // Widened before multiplying, because 65536 * 65536 does not fit in a 32-bit int.
    if (heights.size() != static_cast<size_t>(samplesX) * static_cast<size_t>(samplesZ)) return false;
    for (float& h : heights)
        if (!std::isfinite(h)) h = 0.0f;
    samplesX_ = samplesX;
    samplesZ_ = samplesZ;
    heights_ = std::move(heights);
    ShapeChanged();
    return true;
}

void HeightFieldCollider::SetSize(Vector3 s) {
    size_ = s;
    ShapeChanged();
}

float HeightFieldCollider::SampleHeight(float localX, float localZ) const {
    // The negated comparisons also reject a NaN size, which would otherwise reach the divisions.
    if (samplesX_ < 2 || samplesZ_ < 2 || !(size_.x > 0.0f) || !(size_.z > 0.0f)) return 0.0f;
    if (!std::isfinite(localX) || !std::isfinite(localZ)) return 0.0f;
    const float gx = std::clamp(localX / size_.x, 0.0f, 1.0f) * static_cast<float>(samplesX_ - 1);
    const float gz = std::clamp(localZ / size_.z, 0.0f, 1.0f) * static_cast<float>(samplesZ_ - 1);
    // The far edge belongs to the last cell: with 5 samples, gx = 4 gives x = 3 and u = 1, so x +
    // 1 stays inside the grid.
    const int x = std::min(static_cast<int>(gx), samplesX_ - 2);
    const int z = std::min(static_cast<int>(gz), samplesZ_ - 2);
    const float u = gx - static_cast<float>(x), v = gz - static_cast<float>(z);
    auto at = [this](int ix, int iz) {
        return heights_[static_cast<size_t>(iz) * static_cast<size_t>(samplesX_) + static_cast<size_t>(ix)];
    };
    const float h00 = at(x, z), h10 = at(x + 1, z), h01 = at(x, z + 1), h11 = at(x + 1, z + 1);
    float h;
    // At or below the diagonal, heights are measured from h00, beyond it from h11. At u = v = 0.75
    // the weights are 0.5 for h11 and 0.25 each for h01 and h10.
    if (u + v <= 1.0f)
        h = h00 + u * (h10 - h00) + v * (h01 - h00);
    else
        h = h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
    return h * size_.y;
}

}  // namespace Engine
