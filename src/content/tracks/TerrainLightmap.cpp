/*
 * Samples a height field on a square grid, then works out for each texel how much of the light on
 * open ground of that slope still arrives. A blurred copy of the grid shows how far a point lies
 * below its surroundings, which dims the sky's part, and a march across the grid towards the sun
 * dims the sun's part. Both meet in one ratio per colour channel, so the shading of the slope
 * itself is left to the live light.
 */
#include "content/tracks/TerrainLightmap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/HeightFieldCollider.h"

namespace Pellucor::Quarnvane::Content {

namespace {

constexpr float kSkyReach = 16.0f;     // metres around a point whose mean height it is held against
constexpr float kHollowShade = 0.06f;  // sky lost per metre below that mean
constexpr float kMaxHollowShade = 0.35f;
constexpr float kPenumbra = 0.12f;  // spread of the shadow's edge, as a slope
// At two texels a step, shadows are looked for at most 96 texels away.
constexpr int kMaxSunSteps = 48;

// Mean over a square of (2r + 1)² texels, clamped at the edges: two passes of running sums.
std::vector<float> BoxMean(const std::vector<float>& v, int n, int r) {
    std::vector<float> rows(v.size()), out(v.size());
    auto pass = [n, r](const std::vector<float>& in, std::vector<float>& to, bool alongX) {
        for (int line = 0; line < n; ++line) {
            auto at = [&](int i) {
                i = std::clamp(i, 0, n - 1);
                return in[alongX ? static_cast<size_t>(line) * n + i : static_cast<size_t>(i) * n + line];
            };
            float sum = 0;
            // The first window is summed in full and then slid, so the cost doesn't grow with the
            // radius.
            for (int i = -r; i <= r; ++i) sum += at(i);
            for (int i = 0; i < n; ++i) {
                to[alongX ? static_cast<size_t>(line) * n + i : static_cast<size_t>(i) * n + line] =
                    sum / static_cast<float>(2 * r + 1);
                // Adds the entry that comes into the window and drops the one that leaves: with r
                // = 1 at i = 0, at(2) comes in and at(-1), clamped to the first texel, goes out.
                sum += at(i + r + 1) - at(i - r);
            }
        }
    };
    pass(v, rows, true);
    pass(rows, out, false);
    return out;
}

}  // namespace

Engine::Texture2DPtr BakeTerrainLightmap(const Engine::HeightFieldCollider& field, const TerrainLight& light,
                                         int size) {
    const int n = std::clamp(size, 2, 1024);
    const Engine::Vector3 extent = field.size();
    const float dx = extent.x / static_cast<float>(n), dz = extent.z / static_cast<float>(n);
    std::vector<float> h(static_cast<size_t>(n) * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            h[static_cast<size_t>(z) * n + x] = field.SampleHeight((x + 0.5f) * dx, (z + 0.5f) * dz);
    auto at = [&](int x, int z) {
        return h[static_cast<size_t>(std::clamp(z, 0, n - 1)) * n + std::clamp(x, 0, n - 1)];
    };
    // Once a sun ray is higher than this, no ground can block it, so the march stops early.
    const float top = *std::max_element(h.begin(), h.end());
    // The radius in texels, taken from the finer axis: 16 when the finer step is 1 m. The floor of
    // 1e-3 avoids a division by zero.
    const int reach =
        std::clamp(static_cast<int>(std::lround(kSkyReach / std::max(std::min(dx, dz), 1e-3f))), 1, n);
    const std::vector<float> mean = BoxMean(h, n, reach);

    // The way to the sun across the ground, in texels per step, and the ray's rise per metre.
    const Engine::Vector3 s = light.towardsSun;
    // The sun's horizontal length. A sun straight overhead has no direction across the ground to
    // march in, and one at or below the horizon starts no march.
    const float flat = std::sqrt(s.x * s.x + s.z * s.z);
    const bool shadows = s.y > 0 && flat > 1e-4f;
    const float rise = shadows ? s.y / flat : 0.0f;
    const float stepLength = 2.0f * std::min(dx, dz);  // two texels: the shadow is soft anyway
    const float stepX = shadows ? s.x / flat * stepLength / dx : 0.0f;
    const float stepZ = shadows ? s.z / flat * stepLength / dz : 0.0f;
    std::vector<float> penumbra(kMaxSunSteps + 1, 0.0f);  // 1 / the shadow edge's width k steps away
    for (int k = 1; k <= kMaxSunSteps; ++k) penumbra[k] = 1.0f / (kPenumbra * k * stepLength);

    std::vector<Engine::Color32> pixels(h.size());
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const size_t i = static_cast<size_t>(z) * n + x;
            const float h0 = h[i];
            Engine::Vector3 normal{-(at(x + 1, z) - at(x - 1, z)) / (2 * dx), 1.0f,
                                   -(at(x, z + 1) - at(x, z - 1)) / (2 * dz)};
            normal = normal.normalized();
            const float facing = std::max(0.0f, Engine::Vector3::Dot(normal, s));
            // Soft shadow: how far the steepest ground towards the sun rises above the sun's slope.
            float lit = facing > 0 ? 1.0f : 0.0f;
            // Ground turned away from the sun starts at 0 and skips the march.
            for (int k = 1; shadows && lit > 0 && k <= kMaxSunSteps; ++k) {
                const float d = k * stepLength;
                if (h0 + d * rise > top) break;
                const float fx = x + 0.5f + k * stepX, fz = z + 0.5f + k * stepZ;
                if (fx < 0 || fz < 0 || fx >= n || fz >= n) break;
                const float above = h[static_cast<size_t>(fz) * n + static_cast<size_t>(fx)] - h0;
                // A ray that just grazes the ground gives one half. With rise 1, d = 10 and an
                // edge 1.2 m wide, ground 10.6 m up gives 0 and 9.4 m gives 1. The minimum keeps
                // the darkest step.
                lit = std::min(lit, std::clamp(0.5f + (rise * d - above) * penumbra[k], 0.0f, 1.0f));
            }
            // A point 2 m below the mean keeps 0.88 of the sky; one above the mean isn't
            // brightened.
            const float sky = 1.0f - std::clamp((mean[i] - h0) * kHollowShade, 0.0f, kMaxHollowShade);
            // With ambient 0.3, sun 1, facing 0.5, full shadow and an open sky, this is 0.3 / 0.8
            // = 0.375, stored as 96. Where there is next to no light to divide by, the sky's share
            // stands in.
            auto share = [&](float ambient, float sun) {
                const float open = ambient + sun * facing;
                const float here = ambient * sky + sun * facing * lit;
                const float v = open > 1e-4f ? here / open : sky;
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            };
            pixels[i] = {share(light.ambient.r, light.sun.r), share(light.ambient.g, light.sun.g),
                         share(light.ambient.b, light.sun.b), 255};
        }
    }
    auto map =
        std::make_shared<Engine::Texture2D>(n, n, Engine::TextureFormat::RGBA32, false, "TerrainLightmap");
    map->wrapMode = Engine::TextureWrapMode::Clamp;
    map->filterMode = Engine::FilterMode::Bilinear;
    map->SetPixels32(pixels);
    map->Apply(false, false);
    return map;
}

}  // namespace Pellucor::Quarnvane::Content
