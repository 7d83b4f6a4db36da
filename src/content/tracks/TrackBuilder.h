#pragma once
// Turns a checked track description into the objects of a track scene, inside the scene being
// built:
//   "Track" (the setup's road network): road meshes ("Track" layer, triangle mesh colliders whose
//       physics materials carry the surface word), curbs ("Curbs"), barriers ("Barriers"), the
//       ground ("Terrain"), jumps ("Track"), props ("StaticProps"), the road, joker and guide
//       splines with their road data, the lap sections with their entry triggers, and the
//       respawn, no-spawn and load volumes;
//   "TrackSetup": the track's setup, with the grid and the intro cameras;
//   "FinishLine": the start/finish gate;
//   "Podium": the steps the finishers stand on, and its decoration.
// The garage description builds a floor, walls, the car spot and the garage's setup instead.
#include <string>

#include "content/tracks/TrackDescription.h"
#include "content/tracks/ZoneLook.h"

namespace Pellucor::Quarnvane::Game {
class TrackSetup;
}

namespace Pellucor::Quarnvane::Content {

class TrackBuilder {
public:
    // Builds the description (already checked) in the look given and returns the scene's setup.
    static Game::TrackSetup* Build(const TrackDescription& description, const ZoneLook& look = ZoneLook{});

    // Name of the physics material of a road surface: "Track_dirt", "Track_snow"...; the car
    // controller reads the surface from the word in it.
    static std::string SurfaceMaterialName(const char* prefix, RoadSurface surface);
    // Friction of a surface's physics material.
    static float SurfaceFriction(RoadSurface surface);

    // Spacing of the road mesh and of the samples everything else is placed from.
    static constexpr float roadStep = 3.0f;
    // Spacing of the control points of section and guide splines.
    static constexpr float splineStep = 9.0f;
};

}  // namespace Pellucor::Quarnvane::Content
