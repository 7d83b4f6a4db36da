/*
 * Reads a track description from a file or a text and checks it before anyone may build from it.
 * LoadTrackDescription reads the bytes, ParseTrackDescription turns the JSON into a fresh
 * description, and ValidateTrackDescription runs the TrackChecks steps over it. The steps share
 * one Checker, which keeps only the first problem, so their order decides which message is
 * reported. The main road's step sets the knot count that later steps measure against. The
 * caller's description is replaced only when everything has passed.
 */
#include "content/tracks/TrackDescription.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/serialization/Json.h"

namespace Pellucor::Quarnvane::Content {

namespace {

constexpr size_t kMaxControlPoints = 2000;
constexpr double kMaxRoadLength = 20000.0;

bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(const Engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Collects the first problem found; later checks stop adding once one is known.
class Checker {
public:
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Returns false in every case, so a check can report and give its result in one statement.
    bool Fail(const std::string& message) {
        if (error_.empty()) error_ = message;
        return false;
    }
    // Returns this condition's own result, even when an earlier problem is already stored. The
    // message is put together before the call whether or not it is needed.
    bool Require(bool condition, const std::string& message) { return condition || Fail(message); }

private:
    std::string error_;
};

std::string Path(const char* list, size_t index, const char* field = nullptr) {
    // Names the place as it is written in the description: list "surfaces", index 2 and field
    // "from" give "surfaces[2].from". Without a field the text ends at the bracket.
    std::string p = std::string(list) + "[" + std::to_string(index) + "]";
    if (field) p += std::string(".") + field;
    return p;
}

void CheckPoints(Checker& c, const std::vector<RoadPoint>& points, const std::string& where) {
    for (size_t i = 0; i < points.size(); ++i) {
        const RoadPoint& p = points[i];
        // Comes before the range checks so that a NaN or an infinity is reported as such and not
        // as a width out of range.
        c.Require(Finite(p.x) && Finite(p.y) && Finite(p.z) && Finite(p.width) && Finite(p.centerOffset) &&
                      Finite(p.heading),
                  where + "[" + std::to_string(i) + "]: every value must be a finite number");
        // Exactly 0 is allowed because it stands for the road's own width; any other value must be
        // a real width, so 1.5 is refused.
        c.Require(p.width == 0 || (p.width >= 2 && p.width <= 60),
                  where + "[" + std::to_string(i) + "].width: " + std::to_string(p.width) +
                      " m is not a road width (2..60, or 0 for the road's own)");
        c.Require(p.centerOffset >= -1 && p.centerOffset <= 1,
                  where + "[" + std::to_string(i) + "].centerOffset must lie in -1..1");
    }
    // Starts at 1 because each point is compared with the one before it. Points 0.3 m apart are
    // refused, as neighbours must be more than 0.5 m apart, with height counted in the distance.
    for (size_t i = 1; i < points.size(); ++i)
        c.Require((points[i].position() - points[i - 1].position()).magnitude() > 0.5f,
                  where + "[" + std::to_string(i) + "]: control point repeats the one before it");
    // Building samples the road every few metres: keep it to what a track can be.
    c.Require(points.size() <= kMaxControlPoints,
              where + ": more than " + std::to_string(kMaxControlPoints) + " control points");
    // Adds up the straight lines between neighbouring points, which a curve through them can only
    // exceed. The sum is a double, so that thousands of small steps do not lose precision.
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i)
        length += (points[i].position() - points[i - 1].position()).magnitude();
    c.Require(length <= kMaxRoadLength, where + ": the road runs longer than " +
                                            std::to_string(static_cast<int>(kMaxRoadLength)) + " m");
}

// A knot position must lie on the road it names.
bool KnotOnRoad(float knot, int points) {
    // The second argument is the road's last knot, not its number of points. For eight points that
    // is 8 on a closed road, where the last stretch leads back to the start, and 7 on an open one.
    // Both ends count as on the road.
    return Finite(knot) && knot >= 0 && knot <= static_cast<float>(points);
}

// The checks of a race track, in the order their problems are reported; each step adds its first
// problem to the checker, which keeps the first of all.
class TrackChecks {
public:
    // Only a reference is kept, so the description must outlive the checks.
    explicit TrackChecks(const TrackDescription& d) : d(d) {}

    const std::string& error() const { return c.error(); }
    bool ok() const { return c.ok(); }

    void CheckNameAndIntro() {
        // This step also runs for a garage, so both kinds of scene need a name.
        c.Require(!d.name.empty(), "name: a track needs the name of its scene");
        c.Require(Finite(d.introDuration) && d.introDuration >= 0,
                  "introDuration must be a non-negative number");
    }

    void CheckGarage() {
        const GarageDescription& g = *d.garage;
        // The floor's y is its thickness and need only be above zero, while x and z must exceed a
        // metre.
        c.Require(Finite(g.floorSize) && g.floorSize.x > 1 && g.floorSize.z > 1 && g.floorSize.y > 0,
                  "garage.floorSize must be a positive size");
        c.Require(Finite(g.carSpot) && Finite(g.carYaw), "garage.carSpot must be finite");
    }

    // The laps and the main road; everything after places things on the road's knots.
    void CheckLapsAndMainRoad() {
        c.Require(d.laps >= 1 && d.laps <= 99,
                  "laps: " + std::to_string(d.laps) + " is not a lap count (1..99)");
        const RoadDescription& road = d.road;
        const int mainPoints = static_cast<int>(road.points.size());
        // A closed road needs four control points where an open one manages with two.
        c.Require(mainPoints >= (road.closed ? 4 : 2),
                  "road.points: a " + std::string(road.closed ? "closed" : "open") + " road needs at least " +
                      (road.closed ? "4" : "2") + " control points, found " + std::to_string(mainPoints));
        c.Require(Finite(road.width) && road.width >= 2 && road.width <= 60,
                  "road.width must lie in 2..60 m");
        c.Require(Finite(road.curbWidth) && road.curbWidth >= 0 && road.curbWidth <= 5,
                  "road.curbWidth must lie in 0..5 m");
        c.Require(Finite(road.curbMaxRadius) && road.curbMaxRadius >= 0, "road.curbMaxRadius must be >= 0");
        CheckPoints(c, road.points, "road.points");
        // Knots: the main road's run 0..points (closed) or 0..points-1 (open).
        mainKnots = road.closed ? mainPoints : mainPoints - 1;
    }

    // The joker lane's ends on the main road and its own road, whose knots run 0..its points + 1.
    void CheckJokerLane() {
        // Without a lane jokerKnots stays at -1, and OnRoad refuses any knot that names the lane.
        if (!d.joker) return;
        const JokerLaneDescription& j = *d.joker;
        // Relies on mainKnots, so CheckLapsAndMainRoad has to run first.
        c.Require(KnotOnRoad(j.leaveAt, mainKnots) && KnotOnRoad(j.rejoinAt, mainKnots),
                  "joker: leaveAt and rejoinAt must be knots of the main road");
        c.Require(j.leaveAt != j.rejoinAt, "joker: the lane must rejoin somewhere else than it leaves");
        c.Require(Finite(j.width) && j.width >= 2 && j.width <= 60, "joker.width must lie in 2..60 m");
        CheckPoints(c, j.points, "joker.points");
        // BuildTrack puts the leaving and rejoining points around these, so three points become
        // five and the last knot is 4, which is the three points plus one.
        jokerKnots = static_cast<int>(j.points.size()) + 1;
    }

    void CheckSurfaces() {
        for (size_t i = 0; i < d.surfaces.size(); ++i) {
            // Each end is checked on its own and no order is asked for, so from may be the greater
            // of the two.
            OnRoad(RoadId::main, d.surfaces[i].from, Path("surfaces", i, "from"));
            OnRoad(RoadId::main, d.surfaces[i].to, Path("surfaces", i, "to"));
        }
    }

    // The sections with unique names on their roads, their follow-ups, the start, and the joker lane's
    // own section.
    void CheckLapGraph() {
        // Filled completely in the first loop, so that a follow-up can name a section listed
        // further down.
        std::set<std::string> names;
        bool anyFirst = false;
        for (size_t i = 0; i < d.sections.size(); ++i) {
            const SectionDescription& s = d.sections[i];
            c.Require(!s.name.empty(), Path("sections", i, "name") + ": a section needs a name");
            // The insert reports false when the name is already in the set, which is how a repeat
            // is found.
            c.Require(names.insert(s.name).second,
                      Path("sections", i, "name") + ": \"" + s.name + "\" is used twice");
            OnRoad(s.road, s.from, Path("sections", i, "from"));
            OnRoad(s.road, s.to, Path("sections", i, "to"));
            c.Require(Finite(s.triggerOffset) && s.triggerOffset >= 0,
                      Path("sections", i, "triggerOffset") + " must be >= 0");
            // Several sections may be marked first without a complaint here; the finish gate and
            // the podium take the first one in the list.
            anyFirst = anyFirst || s.isFirst;
        }
        c.Require(!d.sections.empty(), "sections: a track needs its lap graph");
        c.Require(anyFirst, "sections: no section has isFirst set, so no lap could ever be completed");
        for (size_t i = 0; i < d.sections.size(); ++i) {
            const SectionDescription& s = d.sections[i];
            // A section may name itself, since its own name is in the set too. That lets a lap
            // consist of a single section.
            for (size_t k = 0; k < s.followUps.size(); ++k)
                c.Require(names.count(s.followUps[k]) > 0, Path("sections", i, "followUps") + "[" +
                                                               std::to_string(k) + "]: no section named \"" +
                                                               s.followUps[k] + "\"");
            c.Require(!s.followUps.empty(),
                      Path("sections", i, "followUps") + ": section \"" + s.name + "\" leads nowhere");
        }
        // An empty start section fails here, because no valid section has an empty name. The start
        // guide is treated differently and may be left out.
        c.Require(names.count(d.startSection) > 0,
                  "startSection: no section named \"" + d.startSection + "\"");
        if (d.joker) {
            bool jokerSection = false;
            // One section on the lane is enough. The opposite case, a section on a lane the track
            // lacks, is already caught by OnRoad above.
            for (const SectionDescription& s : d.sections)
                jokerSection = jokerSection || s.road == RoadId::joker;
            c.Require(jokerSection, "sections: the joker lane has no section of its own");
        }
        c.Require(Finite(d.missedJokerPenaltyTime) && d.missedJokerPenaltyTime >= 0,
                  "missedJokerPenaltyTime must be >= 0");
    }

    void CheckGuides() {
        std::set<std::string> guideNames;
        for (size_t i = 0; i < d.guides.size(); ++i) {
            const GuideDescription& g = d.guides[i];
            // The empty test comes first, so an empty name never enters the set. Otherwise an
            // empty start guide could match it.
            c.Require(!g.name.empty() && guideNames.insert(g.name).second,
                      Path("guides", i, "name") + ": each guide needs a name of its own");
            // Equal limits are accepted, giving a guide for exactly one skill value.
            c.Require(Finite(g.minSkill) && Finite(g.maxSkill) && g.minSkill <= g.maxSkill,
                      Path("guides", i) + ": minSkill must not exceed maxSkill");
            c.Require(Finite(g.amount) && g.amount >= 0 && g.amount <= 1,
                      Path("guides", i, "amount") + " must lie in 0..1");
            c.Require(Finite(g.lateral), Path("guides", i, "lateral") + " must be finite");
            c.Require(!g.joker || d.joker.has_value(),
                      Path("guides", i, "joker") + ": the track has no joker lane");
        }
        // With no start guide named, BuildSetup finds no match and leaves the navigation's start
        // guide as it was.
        c.Require(d.startGuide.empty() || guideNames.count(d.startGuide) > 0,
                  "startGuide: no guide named \"" + d.startGuide + "\"");
    }

    // The grid and the intro cameras.
    void CheckStartAndCameras() {
        // At least one grid place is required, while the list of intro cameras may be empty.
        c.Require(!d.startPositions.empty(), "startPositions: a track needs its grid");
        for (size_t i = 0; i < d.startPositions.size(); ++i)
            PlaceOk(d.startPositions[i], Path("startPositions", i));
        for (size_t i = 0; i < d.introCameras.size(); ++i)
            PlaceOk(d.introCameras[i], Path("introCameras", i));
    }

    void CheckBarriers() {
        for (size_t i = 0; i < d.barriers.size(); ++i) {
            const BarrierRun& b = d.barriers[i];
            // Tested only when given, as both ends are optional. A run with a single end is
            // refused just below, even if that knot is a good one.
            if (b.from) OnRoad(b.road, *b.from, Path("barriers", i, "from"));
            if (b.to) OnRoad(b.road, *b.to, Path("barriers", i, "to"));
            c.Require(b.from.has_value() == b.to.has_value(),
                      Path("barriers", i) + ": give both from and to, or neither");
            c.Require(Finite(b.offset) && b.offset >= 0 && Finite(b.height) && b.height > 0 && b.height < 20,
                      Path("barriers", i) + ": offset must be >= 0 and height in 0..20 m");
            // A run without knots never reaches OnRoad, so the missing lane has to be caught here.
            if (b.road == RoadId::joker && !d.joker)
                c.Fail(Path("barriers", i, "road") + ": the track has no joker lane");
        }
    }

    void CheckJumps() {
        for (size_t i = 0; i < d.jumps.size(); ++i) {
            const JumpDescription& j = d.jumps[i];
            OnRoad(j.road, j.at, Path("jumps", i, "at"));
            // The height must be above zero, while a length of exactly 2 m or 60 m still passes.
            c.Require(Finite(j.length) && j.length >= 2 && j.length <= 60 && Finite(j.height) &&
                          j.height > 0 && j.height <= 6,
                      Path("jumps", i) + ": length must lie in 2..60 m and height in 0..6 m");
        }
    }

    void CheckProps() {
        for (size_t i = 0; i < d.props.size(); ++i) {
            PlaceOk(d.props[i].place, Path("props", i, "place"));
            const Engine::Vector3& s = d.props[i].size;
            c.Require(Finite(s) && s.x > 0 && s.y > 0 && s.z > 0 && Finite(d.props[i].yaw),
                      Path("props", i, "size") + " must be a positive size");
        }
    }

    // The respawn and no-spawn zones and the load triggers.
    void CheckVolumes() {
        for (size_t i = 0; i < d.respawnZones.size(); ++i)
            VolumeOk(d.respawnZones[i], Path("respawnZones", i));
        for (size_t i = 0; i < d.noSpawnZones.size(); ++i)
            VolumeOk(d.noSpawnZones[i], Path("noSpawnZones", i));
        for (size_t i = 0; i < d.loadTriggers.size(); ++i) {
            VolumeOk(d.loadTriggers[i].volume, Path("loadTriggers", i, "volume"));
            // Only an empty name is refused; whether such a track exists is not looked up here.
            c.Require(!d.loadTriggers[i].track.empty(),
                      Path("loadTriggers", i, "track") + ": names no track");
        }
    }

    void CheckTerrain() {
        const TerrainDescription& t = d.terrain;
        // The margin and depth may be zero, but a cell must measure at least a metre, which rules
        // out a zero step across the ground.
        c.Require(Finite(t.margin) && t.margin >= 0 && t.margin <= 1000 && Finite(t.depth) && t.depth >= 0 &&
                      t.depth <= 20 && Finite(t.cellSize) && t.cellSize >= 1 && t.cellSize <= 200,
                  "terrain: margin 0..1000 m, depth 0..20 m and cellSize 1..200 m");
    }

private:
    int KnotsOf(RoadId id) const { return id == RoadId::joker ? jokerKnots : mainKnots; }

    // A knot on the road it names (the joker lane only where the track has one).
    bool OnRoad(RoadId id, float knot, const std::string& where) {
        // Tested before the range, since the lane's knot count is -1 here and the range message
        // would read 0..-1.
        if (id == RoadId::joker && !d.joker)
            return c.Fail(where + ": names the joker lane, but the track has none");
        return c.Require(KnotOnRoad(knot, KnotsOf(id)), where + ": knot " + std::to_string(knot) +
                                                            " is not on its road (0.." +
                                                            std::to_string(KnotsOf(id)) + ")");
    }

    // A place at a finite position, or at a knot of its road with a finite lateral offset and height.
    bool PlaceOk(const RoadPlace& p, const std::string& where) {
        // With a fixed position the road, knot, lateral and height go unchecked, matching
        // SceneBuild::Resolve, which ignores them in that case.
        if (p.position) return c.Require(Finite(*p.position), where + ".position must be finite");
        // The knot is looked at only once both offsets are finite, and the result is true only
        // when all of it holds.
        return c.Require(Finite(p.lateral) && Finite(p.height),
                         where + ": lateral and height must be finite") &&
               OnRoad(p.road, p.at, where + ".at");
    }

    void VolumeOk(const VolumeDescription& v, const std::string& where) {
        PlaceOk(v.place, where + ".place");
        c.Require(Finite(v.size) && v.size.x > 0 && v.size.y > 0 && v.size.z > 0,
                  where + ".size must be a positive size");
    }

    const TrackDescription& d;
    Checker c;
    // Both counts hold the last valid knot. They are set by the road and lane steps, so every step
    // that calls OnRoad has to come after those two.
    int mainKnots = 0;
    int jokerKnots = -1;  // no joker lane
};

}  // namespace

// Returns an empty string for a good description, otherwise the first problem found.
std::string ValidateTrackDescription(const TrackDescription& d) {
    TrackChecks checks(d);
    checks.CheckNameAndIntro();
    // A garage has no laps or roads, so the checks end here for it.
    if (d.isGarage()) {
        checks.CheckGarage();
        return checks.error();
    }
    checks.CheckLapsAndMainRoad();
    // Without a sound main road its knot range means nothing; an open road with no points would
    // give -1. No later message could replace the first one anyway, so going on would be wasted
    // work.
    if (!checks.ok()) return checks.error();
    checks.CheckJokerLane();
    checks.CheckSurfaces();
    checks.CheckLapGraph();
    checks.CheckGuides();
    checks.CheckStartAndCameras();
    checks.CheckBarriers();
    checks.CheckJumps();
    checks.CheckProps();
    checks.CheckVolumes();
    checks.CheckTerrain();
    return checks.error();
}

bool ParseTrackDescription(const std::string& text, const std::string& fileName, TrackDescription& out,
                           std::string& error) {
    // Reading goes into a separate object, so a failure halfway leaves the caller's description as
    // it was.
    TrackDescription fresh;
    // This catches text that cannot be read into a description; the checks below judge whether its
    // values make sense. Both kinds of message begin with the file's name.
    Engine::JsonReadResult read = Engine::Json::FromString(text, fresh);
    if (!read) {
        error = fileName + ": " + read.error;
        return false;
    }
    if (std::string problem = ValidateTrackDescription(fresh); !problem.empty()) {
        error = fileName + ": " + problem;
        return false;
    }
    out = std::move(fresh);
    // Clears what an earlier failed call may have left, so an empty error goes with success.
    error.clear();
    return true;
}

bool LoadTrackDescription(const std::string& path, TrackDescription& out, std::string& error) {
    // Binary mode passes the bytes on unchanged, without translating line endings.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    // An empty file puts nothing into the stream and sets its fail flag, but str() still returns
    // an empty text, which goes on to the parser.
    text << file.rdbuf();
    return ParseTrackDescription(text.str(), path, out, error);
}

}  // namespace Pellucor::Quarnvane::Content
