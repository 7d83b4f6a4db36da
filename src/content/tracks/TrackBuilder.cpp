/*
 * Turns a track description into scene objects, for a race track or a garage, and returns the
 * scene's setup component. Build makes one SceneBuild per call, and its members carry the work
 * from step to step: BuildTrack makes the roads and the track object first, because later steps
 * place things on the roads and look for objects under the track. The helpers answer for one
 * place, knot or point at a time. BuildGarage goes without roads and fills the setup itself.
 */
#include "content/tracks/TrackBuilder.h"

#include "content/effects/EffectTemplates.h"
#include "content/tracks/SceneEffectsSetup.h"
#include "content/tracks/TrackBuild.h"
#include "presentation/cars/CarInMenuSpawner.h"

namespace Pellucor::Quarnvane::Content {

namespace TrackBuild {

// Asphalt, snow and water look alike everywhere; dirt, gravel and the open ground take the zone's
// colours.
Engine::Color SceneBuild::SurfaceColour(RoadSurface s) const {
    switch (s) {
        case RoadSurface::asphalt:
            return {0.25f, 0.25f, 0.27f};
        case RoadSurface::dirt:
            return look_.dirt;
        case RoadSurface::gravel:
            return look_.gravel;
        case RoadSurface::snow:
            return {0.92f, 0.94f, 0.97f};
        case RoadSurface::water:
            return {0.2f, 0.35f, 0.55f};
        // Offroad leaves the switch to share the last return, which also catches a value outside
        // the enum.
        case RoadSurface::offroad:
            break;
    }
    return look_.ground;
}

// Draws and, if asked, collides with one and the same mesh, so what is seen and what is hit cannot
// differ. A null physic means a picture only: the podium's pads and flags pass nullptr and get no
// collider.
GameObject* SceneBuild::MeshObject(const std::string& name, GameObject* parent, int layer,
                                   const MeshData& data, Engine::MaterialPtr visual,
                                   Engine::PhysicMaterialPtr physic) {
    GameObject* g = Child(name, parent, layer);
    Engine::MeshPtr mesh = data.ToMesh(name);
    g->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
    g->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(std::move(visual));
    if (physic) {
        auto* collider = g->AddComponent<Engine::MeshCollider>();
        collider->SetSharedMesh(mesh);
        collider->sharedMaterial = std::move(physic);
    }
    return g;
}

void SceneBuild::Resolve(const RoadPlace& place, Vector3& position, Quaternion& rotation) const {
    // A fixed position wins over the road: road, knot, lateral and height are then ignored and the
    // rotation is identity. BuildSetup relies on this when it turns only those intro cameras that
    // have no fixed position.
    if (place.position) {
        position = *place.position;
        rotation = Quaternion::identity();
        return;
    }
    const RoadFrame f = RoadOf(place.road).geometry.AtKnot(place.at);
    position = f.Beside(place.lateral) + Vector3::up() * place.height;
    rotation = Quaternion::LookRotation(f.forward);
}

// Tells whether a point lies on the main road or the joker lane, widened by the margin. The
// caller's own road counts too, except for its samples closer than kOwnRoadReach along the road,
// because a point beside a road is naturally near that stretch of it.
bool SceneBuild::InsideOtherRoad(Vector3 p, const Road* own, float ownDistance, float margin) const {
    for (const Road* r : {main_.get(), joker_.get()}) {
        if (!r) continue;
        const float len = r->geometry.length();
        auto inside = [&](const RoadFrame& q) {
            // The wider side is used for both sides, so on a road with an offset centre the narrow
            // side is judged generously. With 4 m left, 6 m right, a 1 m curb and a margin of 2 m,
            // a point counts within 9 m of a sample.
            const float half = std::max(q.widthLeft, q.widthRight) + r->curbWidth + margin;
            if (FlatDistance(p, q.position) >= half) return false;
            if (r == own) {
                float gap = std::fabs(q.distance - ownDistance);
                // On a closed road the gap is the shorter way round. On a 1000 m lap, a sample at
                // 990 m and a point at 10 m are 20 m apart, not 980 m; without this, the road just
                // across the lap's start would count as another road.
                if (r->geometry.closed()) gap = std::min(gap, len - gap);
                if (gap < kOwnRoadReach) return false;
            }
            // Road far below or above (a bridge) does not count.
            return !(std::fabs(p.y - q.position.y) > 4.0f);
        };
        // Only the cells within the widest reach of any sample can hold one the point lies on.
        const float reach = r->widestReach + std::max(0.0f, margin) + 1.0f;
        // The cell loops need finite bounds and a modest range, as a huge reach would visit a vast
        // number of cells. When a value falls outside the limits, the scan goes over every sample
        // instead, which is slower but asks the same question.
        const bool cellsWork = std::isfinite(p.x) && std::isfinite(p.z) && std::isfinite(reach) &&
                               reach < 1e5f && std::fabs(p.x) < 1e7f && std::fabs(p.z) < 1e7f;
        if (!cellsWork) {
            for (const RoadFrame& q : r->samples)
                if (inside(q)) return true;
            continue;
        }
        // These samples are tested for every point, wherever it lies, so they do not depend on
        // being found through a cell.
        for (int i : r->unplaced)
            if (inside(r->samples[static_cast<size_t>(i)])) return true;
        // Both ends are included, so the square of cells covers the whole reach on either side of
        // the point. The inside test then decides by true distance, since the square's corners
        // hold samples that are too far away.
        for (long long ix = Road::CellOf(p.x - reach); ix <= Road::CellOf(p.x + reach); ++ix)
            for (long long iz = Road::CellOf(p.z - reach); iz <= Road::CellOf(p.z + reach); ++iz) {
                auto cell = r->cells.find(Road::CellKey(ix, iz));
                // A cell with no entry has no samples to test and is passed over.
                if (cell == r->cells.end()) continue;
                for (int i : cell->second)
                    if (inside(r->samples[static_cast<size_t>(i)])) return true;
            }
    }
    return false;
}

RoadSurface SceneBuild::SurfaceAt(float knot) const {
    RoadSurface s = road().surface;
    // There is no early exit, so where stretches overlap the last one listed wins. With gravel on
    // 2..6 followed by snow on 4..5, knot 4.5 is snow; a knot in no stretch keeps the road's own
    // surface.
    for (const SurfaceStretch& stretch : d_.surfaces)
        if (main_->geometry.KnotInRange(knot, stretch.from, stretch.to)) s = stretch.surface;
    return s;
}

Game::TrackSetup* SceneBuild::BuildTrack() {
    main_ = std::make_unique<Road>(RoadId::main, RoadGeometry(road().points, road().closed, road().width),
                                   road().curbWidth);
    if (d_.joker) {
        // The lane starts and ends on the main road's centre line.
        const JokerLaneDescription& j = *d_.joker;
        std::vector<RoadPoint> points;
        // Copies only the position of the main road's centre; the point's width, offset and
        // heading keep their defaults.
        auto onMain = [&](float knot) {
            const RoadFrame f = main_->geometry.AtKnot(knot);
            RoadPoint p;
            p.x = f.position.x;
            p.y = f.position.y;
            p.z = f.position.z;
            return p;
        };
        // The two ends are added around the described points, so three points make a lane of five
        // with knots 0..4. CheckJokerLane counts its knots the same way, and both must change
        // together.
        points.push_back(onMain(j.leaveAt));
        points.insert(points.end(), j.points.begin(), j.points.end());
        points.push_back(onMain(j.rejoinAt));
        // The lane is always an open road, even when the main road is closed, and it shares the
        // main road's curb width.
        joker_ = std::make_unique<Road>(RoadId::joker, RoadGeometry(std::move(points), false, j.width),
                                        road().curbWidth);
    }
    // Geometry first: the finish gate looks for the road under it when it wakes.
    track_ = GameObject::Create("Track");
    BuildRoads(track_);
    BuildCurbs(track_);
    BuildShoulders(track_);
    BuildBarriers(track_);
    BuildTerrain(track_);
    BuildJumps(track_);
    BuildProps(track_);
    BuildSplines(track_);
    BuildSections(track_);
    BuildGuides(track_);
    BuildVolumes(track_);
    // Must follow BuildSections and BuildGuides, as it reads sections_ and guides_ by the
    // description's indices. BuildLook likewise searches the track object for its Road, Curbs and
    // Terrain children, so those have to be there by then.
    BuildSetup();
    BuildFinishLine();
    BuildPodium();
    BuildLook();
    return setup_;
}

Game::TrackSetup* SceneBuild::BuildGarage() {
    // The description must hold a garage, as it is read here without a test.
    const GarageDescription& g = *d_.garage;
    GameObject* garage = GameObject::Create("Garage");
    GameObject* floor = Child("Floor", garage, RaceLayers::Track);
    // The box is centred half its thickness below the car spot, so its top is level with the spot.
    // A floor 0.4 m thick under a spot at height 0 has its centre at -0.2. The spot is also the
    // middle of the floor.
    floor->transform()->SetPosition(g.carSpot - Vector3::up() * (g.floorSize.y * 0.5f));
    auto* floorBox = floor->AddComponent<Engine::BoxCollider>();
    floorBox->SetSize(g.floorSize);
    floorBox->sharedMaterial = Physic(TrackBuilder::SurfaceMaterialName("Garage", RoadSurface::asphalt),
                                      TrackBuilder::SurfaceFriction(RoadSurface::asphalt));
    MeshData floorMesh;
    floorMesh.Box(Vector3::zero(), g.floorSize, Quaternion::identity());
    floor->AddComponent<Engine::MeshFilter>()->SetSharedMesh(floorMesh.ToMesh("GarageFloor"));
    floor->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
        Visual("GarageFloor", {0.35f, 0.35f, 0.38f}));
    // Walls on three sides; the open side faces the door.
    const float wallHeight = 6.0f;
    const Vector3 half = g.floorSize * 0.5f;
    struct Wall {
        const char* name;
        Vector3 offset, size;
    };
    GarageParts parts{garage, floor, {}, g.carSpot, half.z, wallHeight};
    // Offsets are measured from the car spot. A centre 3 m up puts the foot of a 6 m wall at the
    // floor's top, and the 0.4 m thickness straddles the floor's edge, reaching 0.2 m inwards.
    for (const Wall& w :
         {Wall{"WallBack", {0, wallHeight * 0.5f, half.z}, {g.floorSize.x, wallHeight, 0.4f}},
          Wall{"WallLeft", {-half.x, wallHeight * 0.5f, 0}, {0.4f, wallHeight, g.floorSize.z}},
          Wall{"WallRight", {half.x, wallHeight * 0.5f, 0}, {0.4f, wallHeight, g.floorSize.z}}}) {
        GameObject* wall = Child(w.name, garage, RaceLayers::Barriers);
        parts.walls.push_back(wall);
        wall->transform()->SetPosition(g.carSpot + w.offset);
        wall->AddComponent<Engine::BoxCollider>()->SetSize(w.size);
        MeshData mesh;
        mesh.Box(Vector3::zero(), w.size, Quaternion::identity());
        wall->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh.ToMesh(w.name));
        wall->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
            Visual("GarageWall", {0.7f, 0.7f, 0.72f}));
    }

    GameObject* root = GameObject::Create("TrackSetup");
    setup_ = root->AddComponent<Game::TrackSetup>();
    setup_->Name = d_.name;
    setup_->isGarageScene = true;
    setup_->gameMode = GameMode::Garage;
    setup_->introDuration = d_.introDuration;
    // With no track object here, the garage object takes the place of the road network.
    setup_->roadNetwork = garage;
    GameObject* spot = Child("CarSpot", root);
    spot->transform()->SetPositionAndRotation(g.carSpot + Vector3::up() * kStartLift,
                                              Quaternion::Euler(0, g.carYaw, 0));
    setup_->StartPositions.push_back(spot->transform());
    // The player's current car stands on the spot, dressed in the current lineup, on the turntable:
    // held by a child of it that faces the spot's way, so the car turns with the turntable from there.
    auto* menuCar = Child("MenuCarSpawner", garage)->AddComponent<Cars::CarInMenuSpawner>();
    menuCar->spawnPosition = spot->transform();
    GameObject* holder = Child("CarHolder", AddGarageEffects(parts)->gameObject());
    holder->transform()->SetLocalRotation(Quaternion::Euler(0, g.carYaw, 0));
    menuCar->carHolder = holder->transform();
    menuCar->bodyKitFlashParticle = EffectTemplate("bodykit_flash");
    // No race runs here: no sections for the car assist to follow, no bots.
    TrackNavigation* nav = setup_->CreateNavigation();
    nav->DisableSections = true;
    nav->DisableBots = true;
    return setup_;
}

}  // namespace TrackBuild

std::string TrackBuilder::SurfaceMaterialName(const char* prefix, RoadSurface surface) {
    // The part after the underscore is the enum's own text, so renaming a surface there also
    // changes the word the car controller reads.
    return std::string(prefix) + "_" + Engine::EnumToString(surface);
}

float TrackBuilder::SurfaceFriction(RoadSurface surface) {
    // Asphalt grips best and snow least, a little below water. Offroad, like any value outside the
    // enum, gets the 0.6 after the switch.
    switch (surface) {
        case RoadSurface::asphalt:
            return 1.0f;
        case RoadSurface::dirt:
            return 0.8f;
        case RoadSurface::gravel:
            return 0.7f;
        case RoadSurface::snow:
            return 0.45f;
        case RoadSurface::water:
            return 0.5f;
        case RoadSurface::offroad:
            break;
    }
    return 0.6f;
}

Game::TrackSetup* TrackBuilder::Build(const TrackDescription& description, const ZoneLook& look) {
    // The builder and the roads it owns last only for this call; the setup returned is a component
    // of an object in the scene.
    TrackBuild::SceneBuild build(description, look);
    return description.isGarage() ? build.BuildGarage() : build.BuildTrack();
}

}  // namespace Pellucor::Quarnvane::Content
