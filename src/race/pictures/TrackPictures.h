#pragma once
// Makes a track's pictures seen from above and writes them into the data folder: the minimap (the
// road in white, the joker lane in green over it, a soft shadow, transparent elsewhere) and the
// race line. The designer tool tools/track_pictures runs it on every track scene; the game loads
// the files it writes.
//
// Written per track "<level>" into the output folder: <level>_minimap.png, <level>_raceline.png
// and <level>_pictures.json with the assets MinimapAsset "<level>_Minimap" (textureAsset
// "<level>_MinimapTexture"), TrackPicture "<level>_MinimapTexture" and RaceLineAsset
// "<level>_RaceLine".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/math/Bounds.h"
#include "engine/render/Texture2D.h"
#include "race/pictures/GuideVisualizer.h"
#include "race/pictures/MinimapAsset.h"
#include "race/pictures/RaceLineAsset.h"
#include "race/pictures/TrackPicture.h"

namespace Engine {
class SceneManager;
}

namespace Pellucor::Quarnvane {

namespace Game {
class TrackSetup;
}

struct TrackPictureOptions {
    int minimapResolution = 512;  // square picture
    Track::RaceLine::Resolution2D raceLineResolution{1024, 1024};
    std::string outputFolder = "tracks/pictures";  // below the data folder
    // Draws the minimap and gives its box, in place of the drawing from the road splines below (the
    // designer tool passes the renderer's minimap generator); nothing on failure.
    std::function<std::optional<std::pair<Engine::Bounds, Engine::Texture2DPtr>>(const Game::TrackSetup&,
                                                                                 int)>
        drawMinimap;
};

struct TrackPictureSet {
    std::unique_ptr<MinimapAsset> minimap;
    std::unique_ptr<TrackPicture> minimapPicture;
    std::unique_ptr<RaceLineAsset> raceLine;
};

class TrackPictures {
public:
    // Colours and shadow of the minimap; the shadow offset is a share of the box's x and z size.
    static constexpr Engine::Color32 clearColor{0, 0, 0, 0};
    static constexpr Engine::Color32 regularRoadColor{255, 255, 255, 255};
    static constexpr Engine::Color32 jokerLaneColor{0, 255, 0, 255};
    static constexpr Engine::Color32 shadowColor{0, 0, 0, 128};
    static constexpr float shadowOffsetX = 0.08f;
    static constexpr float shadowOffsetZ = -0.08f;
    // Metres added to the box's size on every axis, and the spacing of the road samples.
    static constexpr float boundsMargin = 5.0f;
    static constexpr float sampleSpacing = 0.5f;

    // The minimap's box: the road's edges, grown to make room for the shadow and by the margin.
    // Null when the track has no road section with a spline.
    static std::optional<Engine::Bounds> MinimapBounds(const Game::TrackSetup& setup);
    // The minimap picture of the box, resolution × resolution pixels.
    static Engine::Texture2DPtr DrawMinimap(const Game::TrackSetup& setup, const Engine::Bounds& bounds,
                                            int resolution);

    // Both pictures and their assets for the track; null, with an error logged, when either fails.
    static std::optional<TrackPictureSet> Make(const Game::TrackSetup& setup, const std::string& levelName,
                                               const TrackPictureOptions& options);
    // Writes the set's files below the data folder. False, with the reason, when a write fails.
    static bool Write(const TrackPictureSet& set, const std::string& levelName,
                      const TrackPictureOptions& options, std::string& error);

    enum class SceneResult { Written, Skipped, Failed };
    // Loads the scene (alone, replacing the loaded ones), makes and writes its pictures. The garage and
    // scenes without a track setup root are skipped; a failure gives the reason in `error`.
    static SceneResult MakeForScene(Engine::SceneManager& scenes, const std::string& sceneName,
                                    const TrackPictureOptions& options, std::string& error);
};

}  // namespace Pellucor::Quarnvane
