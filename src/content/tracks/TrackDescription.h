#pragma once
// A track as designer data (data/tracks/<SceneName>.json), read through the Fields lists below.
//
// Positions along a road are given in control-point units ("knots"): 3 is control point 3, 3.5 is
// halfway to the next one; on a closed road they wrap. Lateral offsets are metres from the road's
// centre line, positive to the right when looking along the road. Every other length is in metres.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/serialization/Enum.h"
#include "enums/GameEnums.h"
#include "race/graph/SplineResetZone.h"

namespace Pellucor::Quarnvane::Content {

// The surface words the car controller reads from a physics material's name.
enum class RoadSurface { asphalt, dirt, gravel, snow, offroad, water };
ENGINE_ENUM(RoadSurface, asphalt, dirt, gravel, snow, offroad, water)

// Which road a knot position refers to.
enum class RoadId { main, joker };
ENGINE_ENUM(RoadId, main, joker)

enum class RoadSide { both, left, right };
ENGINE_ENUM(RoadSide, both, left, right)

// A guide's shape: on the centre line, towards the inside of curves (the quick line), or towards
// their outside (a wide, forgiving line).
enum class GuideLine { centre, inside, outside };
ENGINE_ENUM(GuideLine, centre, inside, outside)

enum class PropKind { rock, crate, tree, tyres, hut };
ENGINE_ENUM(PropKind, rock, crate, tree, tyres, hut)

struct RoadPoint {
    float x = 0, y = 0, z = 0;
    float width = 0;         // full road width here; 0 takes the road's width
    float centerOffset = 0;  // -1..1: where the centre line lies across the road (spline metadata)
    float heading = 0;       // heading hint in degrees for the computer drivers

    Engine::Vector3 position() const { return {x, y, z}; }

    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
        v("z", z);
        v("width", width);
        v("centerOffset", centerOffset);
        v("heading", heading);
    }
};

struct RoadDescription {
    std::vector<RoadPoint> points;
    bool closed = true;
    float width = 12;
    RoadSurface surface = RoadSurface::dirt;
    float curbWidth = 1.0f;
    // Curbs line the edges where the road bends tighter than this radius.
    float curbMaxRadius = 70.0f;
    SplineResetZone resetZone = SplineResetZone::Default();

    template <class V>
    void Fields(V& v) {
        v("points", points);
        v("closed", closed);
        v("width", width);
        v("surface", surface);
        v("curbWidth", curbWidth);
        v("curbMaxRadius", curbMaxRadius);
        v("resetZone", resetZone);
    }
};

// A stretch of the main road with a surface other than the road's own.
struct SurfaceStretch {
    float from = 0, to = 0;
    RoadSurface surface = RoadSurface::asphalt;

    template <class V>
    void Fields(V& v) {
        v("from", from);
        v("to", to);
        v("surface", surface);
    }
};

// A road that leaves the main road at `leaveAt` and rejoins it at `rejoinAt`, through `points`.
// Its knots: 0 is where it leaves, points.size() + 1 where it rejoins.
struct JokerLaneDescription {
    float leaveAt = 0, rejoinAt = 0;
    std::vector<RoadPoint> points;
    float width = 10;
    RoadSurface surface = RoadSurface::gravel;

    template <class V>
    void Fields(V& v) {
        v("leaveAt", leaveAt);
        v("rejoinAt", rejoinAt);
        v("points", points);
        v("width", width);
        v("surface", surface);
    }
};

// A section of the lap graph: a knot range of one road. Its entry trigger stands `triggerOffset`
// metres after `from`.
struct SectionDescription {
    std::string name;
    RoadId road = RoadId::main;
    float from = 0, to = 0;
    bool isFirst = false;
    std::vector<std::string> followUps;
    float triggerOffset = 0;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("road", road);
        v("from", from);
        v("to", to);
        v("isFirst", isFirst);
        v("followUps", followUps);
        v("triggerOffset", triggerOffset);
    }
};

// A guide line for a band of driver skill. A joker guide runs through the joker lane.
struct GuideDescription {
    std::string name;
    float minSkill = 0, maxSkill = 1;
    bool joker = false;
    GuideLine line = GuideLine::centre;
    float amount = 0.6f;  // share of the half width the line may use
    float lateral = 0;    // constant shift, metres to the right

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("minSkill", minSkill);
        v("maxSkill", maxSkill);
        v("joker", joker);
        v("line", line);
        v("amount", amount);
        v("lateral", lateral);
    }
};

// A place beside or on a road, facing along it; or an absolute position when `position` is set.
struct RoadPlace {
    RoadId road = RoadId::main;
    float at = 0;
    float lateral = 0;
    float height = 0;
    std::optional<Engine::Vector3> position;

    template <class V>
    void Fields(V& v) {
        v("road", road);
        v("at", at);
        v("lateral", lateral);
        v("height", height);
        v("position", position);
    }
};

struct BarrierRun {
    RoadId road = RoadId::main;
    RoadSide side = RoadSide::both;
    // Knot range; both unset runs the whole road.
    std::optional<float> from, to;
    float offset = 2.0f;  // beyond the road edge (and its curb)
    float height = 1.2f;

    template <class V>
    void Fields(V& v) {
        v("road", road);
        v("side", side);
        v("from", from);
        v("to", to);
        v("offset", offset);
        v("height", height);
    }
};

// A kicker ramp on the road: it rises over `length` to `height` and drops back at its end.
struct JumpDescription {
    RoadId road = RoadId::main;
    float at = 0;
    float length = 10;
    float height = 1.2f;

    template <class V>
    void Fields(V& v) {
        v("road", road);
        v("at", at);
        v("length", length);
        v("height", height);
    }
};

struct PropDescription {
    PropKind kind = PropKind::rock;
    RoadPlace place;
    Engine::Vector3 size{2, 2, 2};
    float yaw = 0;
    bool aiObstacle = true;  // the computer drivers steer around it

    template <class V>
    void Fields(V& v) {
        v("kind", kind);
        v("place", place);
        v("size", size);
        v("yaw", yaw);
        v("aiObstacle", aiObstacle);
    }
};

// A box volume at a place.
struct VolumeDescription {
    RoadPlace place;
    Engine::Vector3 size{20, 6, 20};

    template <class V>
    void Fields(V& v) {
        v("place", place);
        v("size", size);
    }
};

// A volume that takes the player's car to another track.
struct LoadTriggerDescription {
    VolumeDescription volume;
    std::string track;
    GameMode gameMode = GameMode::Racing;

    template <class V>
    void Fields(V& v) {
        v("volume", volume);
        v("track", track);
        v("gameMode", gameMode);
    }
};

struct TerrainDescription {
    bool enabled = true;
    RoadSurface surface = RoadSurface::offroad;
    float margin = 60;    // how far the ground reaches beyond the roads
    float depth = 0.35f;  // below the lowest road surface nearby
    float cellSize = 10;

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("surface", surface);
        v("margin", margin);
        v("depth", depth);
        v("cellSize", cellSize);
    }
};

// The garage: a floor and the spot where the car stands.
struct GarageDescription {
    Engine::Vector3 floorSize{30, 0.5f, 30};
    Engine::Vector3 carSpot{0, 0, 0};
    float carYaw = 0;

    template <class V>
    void Fields(V& v) {
        v("floorSize", floorSize);
        v("carSpot", carSpot);
        v("carYaw", carYaw);
    }
};

struct TrackDescription {
    std::string name;  // the scene name and the setup's name
    Zone zone = Zone::NewZealand;
    int laps = 3;
    float introDuration = 4;
    bool isPracticeTrack = false;
    bool disableBots = false;
    std::optional<GarageDescription> garage;  // set only for the garage scene
    RoadDescription road;
    std::vector<SurfaceStretch> surfaces;
    std::optional<JokerLaneDescription> joker;
    float missedJokerPenaltyTime = 15;
    std::vector<SectionDescription> sections;
    std::string startSection;
    std::vector<GuideDescription> guides;
    std::string startGuide;
    std::vector<RoadPlace> startPositions;
    std::vector<RoadPlace> introCameras;
    std::vector<BarrierRun> barriers;
    std::vector<JumpDescription> jumps;
    std::vector<PropDescription> props;
    std::vector<VolumeDescription> respawnZones;
    std::vector<VolumeDescription> noSpawnZones;
    std::vector<LoadTriggerDescription> loadTriggers;
    TerrainDescription terrain;

    bool isGarage() const { return garage.has_value(); }

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("zone", zone);
        v("laps", laps);
        v("introDuration", introDuration);
        v("isPracticeTrack", isPracticeTrack);
        v("disableBots", disableBots);
        v("garage", garage);
        v("road", road);
        v("surfaces", surfaces);
        v("joker", joker);
        v("missedJokerPenaltyTime", missedJokerPenaltyTime);
        v("sections", sections);
        v("startSection", startSection);
        v("guides", guides);
        v("startGuide", startGuide);
        v("startPositions", startPositions);
        v("introCameras", introCameras);
        v("barriers", barriers);
        v("jumps", jumps);
        v("props", props);
        v("respawnZones", respawnZones);
        v("noSpawnZones", noSpawnZones);
        v("loadTriggers", loadTriggers);
        v("terrain", terrain);
    }
};

// Reads and checks a description file. False with `error` naming the file and what is wrong; the
// description is then not to be built.
bool LoadTrackDescription(const std::string& path, TrackDescription& out, std::string& error);
bool ParseTrackDescription(const std::string& text, const std::string& fileName, TrackDescription& out,
                           std::string& error);
// The checks a read description must pass: "" when it can be built, else what is wrong.
std::string ValidateTrackDescription(const TrackDescription& description);

}  // namespace Pellucor::Quarnvane::Content
