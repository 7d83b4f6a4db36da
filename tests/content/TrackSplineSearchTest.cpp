// The nearest point of every spline of every shipped track (road, joker lane, sections, guides) is
// the one a search of every segment finds: same segment, same parameter, same distance, with or
// without a guessed segment to start from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/tracks/TrackScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/time/Clock.h"
#include "race/RaceLayers.h"
#include "race/graph/SplineComponent.h"
#include "support/ShippedData.h"

namespace {

namespace fs = std::filesystem;
using namespace Pellucor::Quarnvane;
using Engine::Spline;
using Engine::Vector3;

struct Nearest {
    int segment = -1;
    float s = 0.0f, t = 0.0f, distanceSq = Engine::Mathf::Infinity;
};

// Every segment's own nearest point; the closest wins, the lowest segment among equals. Compared
// squared, as the search does: near a joint two segments can differ below the rounding of a root.
Nearest SearchEverySegment(const Spline& spline, Vector3 p) {
    Nearest best;
    for (int i = 0; i < spline.GetSegmentCount(); ++i) {
        float s = 0.0f;
        spline.GetNearestPointOnSegment(i, p, s);
        const float sq = (spline.EvaluateSegmentPosition(i, s) - p).sqrMagnitude();
        if (sq < best.distanceSq) best = {i, s, 0.0f, sq};
    }
    best.t = spline.SegmentToParameter(best.segment, best.s);
    if (spline.IsClosed() && best.t >= 1.0f) best.t = 0.0f;
    return best;
}

std::vector<std::string> RaceTracks() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(TestSupport::DataDir()) / "tracks"))
        if (entry.path().extension() == ".json" && entry.path().stem() != "GarageScene")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TrackSplineSearchTest, NearestPointOfEveryShippedSplineEqualsTheSearchOfEverySegment) {
    Engine::Runtime rt(std::make_unique<Engine::VirtualClock>());
    Game::RaceLayers::SetUp();
    ASSERT_TRUE(Content::RegisterTrackScenes(rt.scenes(), TestSupport::DataDir()).errors.empty());
    const std::vector<std::string> tracks = RaceTracks();
    ASSERT_GE(tracks.size(), 17u);

    uint32_t state = 2024;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    int splinesSeen = 0;
    for (const std::string& name : tracks) {
        SCOPED_TRACE(name);
        Engine::Scene* scene = rt.scenes().LoadScene(name);
        ASSERT_NE(scene, nullptr);
        std::vector<SplineComponent*> splines;
        for (Engine::GameObject* root : scene->GetRootGameObjects())
            for (SplineComponent* c : root->GetComponentsInChildren<SplineComponent>(true))
                splines.push_back(c);
        ASSERT_GE(splines.size(), 4u);
        for (const SplineComponent* component : splines) {
            const Spline& spline = component->spline;
            if (spline.GetSegmentCount() == 0) continue;
            ++splinesSeen;
            Vector3 lo = spline.GetPoint(0), hi = lo;
            for (Vector3 p : spline.GetPoints()) {
                lo = Vector3::Min(lo, p);
                hi = Vector3::Max(hi, p);
            }
            for (int k = 0; k < 200; ++k) {
                // Half the queries where cars drive, half anywhere over the track and around it.
                const Vector3 p = k % 2 ? spline.EvaluatePosition(next()) +
                                              Vector3(next() - 0.5f, next() - 0.3f, next() - 0.5f) * 30
                                        : Vector3(Engine::Mathf::Lerp(lo.x - 150, hi.x + 150, next()),
                                                  Engine::Mathf::Lerp(lo.y - 20, hi.y + 20, next()),
                                                  Engine::Mathf::Lerp(lo.z - 150, hi.z + 150, next()));
                const Nearest expected = SearchEverySegment(spline, p);
                // Without a guess, with a wrong one, with the right one and with one out of range.
                const int count = spline.GetSegmentCount();
                for (int guess :
                     {-1, static_cast<int>(next() * count) % count, expected.segment, count + 3}) {
                    float t = -1.0f, distance = -1.0f;
                    int segment = guess;
                    const Vector3 at = spline.GetNearestPoint(p, t, distance, segment);
                    ASSERT_EQ(segment, expected.segment)
                        << component->gameObject()->name << " guess " << guess;
                    ASSERT_EQ(t, expected.t);
                    ASSERT_EQ(distance, std::sqrt(expected.distanceSq));
                    ASSERT_EQ(at, spline.EvaluateSegmentPosition(expected.segment, expected.s));
                }
            }
        }
    }
    EXPECT_GE(splinesSeen, 17 * 6);
}

}  // namespace
