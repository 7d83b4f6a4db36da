#pragma once
// Draws a track's best racing lines into a RaceLineAsset. A designer tool (tools/track_pictures
// runs it on every track scene); the game only loads the result.
//
// Drawing is done on the CPU into the picture: the pen's "_Color" fills one square per metre of
// the guide, half the local road width across, wherever the road (layer "Track") lies under it.
#include <memory>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "race/pictures/GuideVisualizer.h"
#include "race/pictures/RaceLineAsset.h"

namespace Engine {
class Scene;
}

namespace Pellucor::Quarnvane {

class SplineComponent;

namespace Game {
class TrackSetup;
}

class RaceLineGenerator {
public:
    // The race line of the active scene's track; null, with an error logged, when the scene has no
    // track setup root, the setup no road network, or the track no guide to draw.
    static std::unique_ptr<RaceLineAsset> Generate(const Track::RaceLine::GuideVisualizer& visualizer);
    // The same for a given setup (the tool builds scenes without activating them).
    static std::unique_ptr<RaceLineAsset> Generate(const Track::RaceLine::GuideVisualizer& visualizer,
                                                   const Game::TrackSetup& setup);

    // Box around the world origin and every mesh renderer on the "Track" layer below the road
    // network.
    static Engine::Bounds TrackBounds(const Game::TrackSetup& setup);

    // Draws one guide into `target`; penSize is pixels per metre across (x) and up (y).
    static void DrawSpline(const SplineComponent& spline, Engine::Material& pen, Engine::Vector2 penSize,
                           const Engine::Bounds& trackBounds, const Track::RaceLine::Resolution2D& resolution,
                           Engine::Texture2D& target);

    // Each coordinate from (centre − extents)..(centre + extents) to 0..1, not clamped. A flat axis
    // (extent 0) maps to 0.5.
    static void NormalizeToBounds(Engine::Vector3& position, const Engine::Bounds& bounds);

    static constexpr float groundRayHeight = 5.0f;
    static constexpr float groundRayLength = 6.0f;
};

}  // namespace Pellucor::Quarnvane
