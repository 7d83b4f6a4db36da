// The track's setup with the grid and the intro cameras, the start/finish gate, the podium, and its
// look: the sun, the sky, the fog and the terrain's light on the road. The main camera is the
// persistent rig's.
#include "content/tracks/SceneEffectsSetup.h"
#include "content/tracks/TerrainLightmap.h"
#include "content/tracks/TrackBuild.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "presentation/track/LightDirection.h"
#include "presentation/track/UseTerrainLightmap.h"

namespace Pellucor::Quarnvane::Content::TrackBuild {

void SceneBuild::BuildSetup() {
    GameObject* root = GameObject::Create("TrackSetup");
    setup_ = root->AddComponent<Game::TrackSetup>();
    setup_->Name = d_.name;
    setup_->LapCount = d_.laps;
    setup_->introDuration = d_.introDuration;
    setup_->roadNetwork = track_;
    setup_->NoSpawnZones = noSpawn_;
    setup_->AIObstacles = obstacles_;
    GameObject* grid = Child("StartPositions", root);
    for (size_t i = 0; i < d_.startPositions.size(); ++i) {
        Vector3 position;
        Quaternion rotation;
        Resolve(d_.startPositions[i], position, rotation);
        GameObject* slot = Child("StartPosition_" + std::to_string(i), grid);
        slot->transform()->SetPositionAndRotation(position + Vector3::up() * kStartLift, rotation);
        setup_->StartPositions.push_back(slot->transform());
    }
    GameObject* cameras = Child("IntroCameras", root);
    for (size_t i = 0; i < d_.introCameras.size(); ++i) {
        const RoadPlace& place = d_.introCameras[i];
        Vector3 position;
        Quaternion rotation;
        Resolve(place, position, rotation);
        GameObject* camera = Child("IntroCamera_" + std::to_string(i), cameras);
        camera->transform()->SetPosition(position);
        if (!place.position) {
            // Looks at the road a little ahead of where it stands.
            const RoadFrame target =
                RoadOf(place.road)
                    .geometry.AtDistance(RoadOf(place.road).geometry.KnotToDistance(place.at) + 20.0f);
            const Vector3 look = target.position - position;
            if (look.magnitude() > 0.1f)
                camera->transform()->SetRotation(Quaternion::LookRotation(look.normalized()));
        }
        setup_->introCameraAngles.push_back(camera->transform());
    }

    TrackNavigation* nav = setup_->CreateNavigation();
    nav->DisableBots = d_.disableBots;
    nav->HasJokerLap = d_.joker.has_value();
    nav->MissedJokerPenaltyTime = d_.missedJokerPenaltyTime;
    for (size_t i = 0; i < d_.sections.size(); ++i)
        if (d_.sections[i].name == d_.startSection) nav->StartSection = sections_[i];
    for (size_t i = 0; i < d_.guides.size(); ++i) {
        nav->RaceGuides.push_back(guides_[i]);
        if (d_.guides[i].name == d_.startGuide) nav->StartRaceGuide = guides_[i];
    }
    nav->MeasureLapLengths();
}

void SceneBuild::BuildFinishLine() {
    const SectionDescription* first = nullptr;
    for (const SectionDescription& s : d_.sections)
        if (s.isFirst) {
            first = &s;
            break;
        }
    if (!first) return;
    const Road& r = RoadOf(first->road);
    const RoadFrame f = r.geometry.AtKnot(first->from);
    const Quaternion rot = Quaternion::LookRotation(f.forward);
    GameObject* root = GameObject::Create("FinishLine");
    root->transform()->SetPositionAndRotation(f.position, rot);
    auto* line = root->AddComponent<Game::FinishLine>();
    line->isPracticeTrack = d_.isPracticeTrack;
    GameObject* gate = Child("Gate", root);
    gate->transform()->SetPositionAndRotation(f.position, rot);
    line->finishLine = gate->transform();

    // Two posts beside the road and a banner across it, 5 m up.
    const float postOut = r.curbWidth + 2.5f;
    const Vector3 left = f.Beside(-(f.widthLeft + postOut)), right = f.Beside(f.widthRight + postOut);
    for (const auto& [name, at] : {std::pair{"PostLeft", left}, std::pair{"PostRight", right}}) {
        GameObject* post = Child(name, gate, RaceLayers::StaticProps);
        post->transform()->SetPositionAndRotation(at + Vector3::up() * 3.0f, rot);
        auto* box = post->AddComponent<Engine::BoxCollider>();
        box->SetSize({0.6f, 6.0f, 0.6f});
        MeshData mesh;
        mesh.Box(Vector3::zero(), {0.6f, 6.0f, 0.6f}, Quaternion::identity());
        post->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh.ToMesh("FinishPost"));
        post->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
            Visual("FinishPost", {0.9f, 0.9f, 0.9f}));
    }
    GameObject* banner = Child("Banner", gate);
    banner->transform()->SetPositionAndRotation((left + right) * 0.5f + Vector3::up() * 5.5f, rot);
    MeshData mesh;
    mesh.Box(Vector3::zero(), {(right - left).magnitude(), 1.0f, 0.2f}, Quaternion::identity());
    banner->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh.ToMesh("FinishBanner"));
    line->bannerRend = banner->AddComponent<Engine::MeshRenderer>();
    line->startBannerMat = Visual("BannerStart", {0.1f, 0.3f, 0.8f});
    line->finishBannerMat = Visual("BannerFinish", {0.95f, 0.95f, 0.95f});
    line->bannerRend->SetSharedMaterial(line->startBannerMat);
    line->textMesh = banner->AddComponent<Game::FinishLineText>();

    // Spectators on the right, beyond the barrier, facing the road.
    AddCrowd(root, f.Beside(f.widthRight + r.curbWidth + 10.0f), Quaternion::LookRotation(-f.right));
}

// The podium: a stage beside the finish gate, behind the barrier on the left, with the three
// places in a row along the road (first in the middle), and the decoration shown once the player
// has finished. The stage is one box to stand on, its top at the road's height at the line: the
// computer drivers still racing measure their gap to a finished car along the road, so the places
// stay where a race's results were first measured. It is drawn as a plinth reaching down into
// the ground, with a pad for each place (the winner's in the zone's accent), and the decoration
// is a low board along the far side and a flag post at each corner.
void SceneBuild::BuildPodium() {
    const SectionDescription* first = nullptr;
    for (const SectionDescription& s : d_.sections)
        if (s.isFirst) {
            first = &s;
            break;
        }
    if (!first) return;
    const Road& r = RoadOf(first->road);
    const RoadFrame f = r.geometry.AtKnot(first->from);
    const Quaternion rot = Quaternion::LookRotation(-f.right);
    const Vector3 centre = f.Beside(-(f.widthLeft + r.curbWidth + 14.0f));
    const Vector3 stage{18.0f, 0.5f, 8.0f};
    GameObject* root = GameObject::Create("Podium");
    root->transform()->SetPositionAndRotation(centre, rot);
    GameObject* floor = Child("Platform", root, RaceLayers::Track);
    floor->transform()->SetPositionAndRotation(centre - Vector3::up() * (stage.y * 0.5f), rot);
    auto* box = floor->AddComponent<Engine::BoxCollider>();
    box->SetSize(stage);
    box->sharedMaterial = Physic(TrackBuilder::SurfaceMaterialName("Podium", RoadSurface::asphalt),
                                 TrackBuilder::SurfaceFriction(RoadSurface::asphalt));
    // The plinth goes down to the ground wherever the ground lies lower under the stage.
    float depth = stage.y;
    for (float u : {-0.5f, 0.5f})
        for (float v : {-0.5f, 0.5f})
            if (float ground = 0; GroundHeight(centre + rot * Vector3{u * stage.x, 0, v * stage.z}, ground))
                depth = std::max(depth, centre.y - ground + 0.3f);
    depth = std::min(depth, 6.0f);
    MeshData plinth, pads, winner;
    plinth.Box(Vector3::down() * (depth * 0.5f), {stage.x, depth, stage.z}, Quaternion::identity());
    MeshObject("Stage", floor, 0, plinth, Visual("PodiumStage", Shade(look_.accent, 0.55f)), nullptr)
        ->transform()
        ->SetPositionAndRotation(centre, rot);

    auto* podium = root->AddComponent<Podium>();
    const float offsets[] = {0.0f, -5.5f, 5.5f};  // first place in the middle
    for (int i = 0; i < 3; ++i) {
        GameObject* spot = Child("Spot" + std::to_string(i + 1), root);
        spot->transform()->SetPositionAndRotation(centre + f.forward * offsets[i] + Vector3::up() * 0.6f,
                                                  rot);
        podium->carPositions.push_back(spot->transform());
        // A pad a centimetre proud of the stage under each place; the wheels stand on the box.
        const Vector3 local = Quaternion::Inverse(rot) * (f.forward * offsets[i]);
        (i == 0 ? winner : pads)
            .Box(local + Vector3::up() * 0.006f, {4.8f, 0.012f, 6.6f}, Quaternion::identity());
    }
    GameObject* padsObject =
        MeshObject("Pads", floor, 0, pads, Visual("PodiumPads", {0.88f, 0.88f, 0.86f}), nullptr);
    padsObject->transform()->SetPositionAndRotation(centre, rot);
    GameObject* winnerObject =
        MeshObject("WinnerPad", floor, 0, winner, Visual("PodiumWinner", look_.accent), nullptr);
    winnerObject->transform()->SetPositionAndRotation(centre, rot);

    GameObject* decoration = Child("Decoration", root);
    decoration->transform()->SetPositionAndRotation(centre, rot);
    const float halfWidth = stage.x * 0.5f;
    const float kBack = stage.z * 0.5f + 0.4f;  // beyond the stage's far edge, away from the road
    MeshData posts, banner, flags, flagsLight;
    // Low enough everywhere that the podium camera, circling high above the winner, never looks
    // through it at the cars: a board along the far edge and a flag post at each corner.
    for (float u : {-1.0f, 1.0f})
        for (float v : {-1.0f, 1.0f}) {
            const Vector3 foot{u * (halfWidth + 0.5f), 0, v * (stage.z * 0.5f + 0.5f)};
            posts.Box(foot + Vector3::up() * 1.6f, {0.2f, 3.2f, 0.2f}, Quaternion::identity());
            (v > 0 ? flags : flagsLight)
                .Box(foot + Vector3{-u * 0.55f, 2.8f, 0}, {0.9f, 0.6f, 0.04f}, Quaternion::identity());
        }
    banner.Box({0, 0.55f, kBack}, {stage.x, 1.1f, 0.15f}, Quaternion::identity());
    for (int k = 0; k < 9; ++k)
        flagsLight.Box({halfWidth * (k / 4.0f - 1.0f), 0.55f, kBack - 0.09f}, {0.6f, 0.6f, 0.03f},
                       Quaternion::Euler(0, 0, 45));
    auto draw = [&](const char* name, const MeshData& mesh, Engine::Color colour) {
        MeshObject(name, decoration, 0, mesh, Visual(std::string("Podium") + name, colour), nullptr)
            ->transform()
            ->SetPositionAndRotation(centre, rot);
    };
    draw("Posts", posts, {0.92f, 0.92f, 0.92f});
    draw("Banner", banner, look_.accent);
    draw("Flags", flags, Shade(look_.accent, 0.85f));
    draw("FlagsLight", flagsLight, {0.97f, 0.97f, 0.95f});
    podium->visualObjects = decoration;
    podium->ResetPodium();
}

void SceneBuild::BuildLook() {
    // The track's materials find the sun by this name.
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetRotation(Quaternion::Euler(look_.sunPitch, look_.sunYaw, 0.0f));
    auto* light = sun->AddComponent<Engine::Light>();
    light->type = Engine::LightType::Directional;
    light->color = look_.sun;
    light->intensity = look_.sunIntensity;

    // The ground fades into the horizon's haze long before it ends, so no edge of it shows.
    const Engine::Color haze = look_.horizon;
    Engine::RenderSettings& look = Engine::RenderSettings::Get();
    look.fog = true;
    look.fogMode = Engine::FogMode::Linear;
    look.fogColor = haze;
    look.fogStartDistance = look_.fogStart;
    look.fogEndDistance = look_.fogEnd;
    look.ambientLight = look_.ambient;
    look.ambientIntensity = 1.0f;
    auto sky = std::make_shared<Engine::Material>(std::string("Skybox/Procedural"), "Sky");
    sky->SetColor("_SkyTint", look_.sky);
    sky->SetColor("_HorizonColor", haze);
    sky->SetColor("_GroundColor", look_.skyGround);
    sky->SetFloat("_Rotation", 0.0f);
    look.skybox = sky;
    BuildTrackLighting(*light, look);
}

void SceneBuild::BuildTrackLighting(const Engine::Light& sun, Engine::RenderSettings& look) {
    // The road and the curbs take the sun's values from it rather than from the engine's light.
    for (const char* name : {"Road", "Curbs"})
        if (Transform* t = track_->transform()->Find(name))
            t->gameObject()->AddComponent<Utils::LightDirection>();
    // Every road and curb mesh samples the terrain's light map, once the terrain has one.
    auto* feed = Child("TerrainLightmap", track_)->AddComponent<Utils::UseTerrainLightmap>();
    feed->setGlobalTracks = true;
    feed->setGlobalCurbs = true;

    // Baked only where pictures are drawn: headless runs never look at it.
    const Engine::RenderSystem* render = Engine::RenderSystem::Find();
    Transform* ground = track_->transform()->Find("Terrain");
    auto* field = ground ? ground->gameObject()->GetComponent<Engine::HeightFieldCollider>() : nullptr;
    auto* renderer = ground ? ground->gameObject()->GetComponent<Engine::MeshRenderer>() : nullptr;
    if (!field || !renderer || !render || !render->drawsCameras()) return;
    TerrainLight light;
    light.towardsSun = -sun.transform()->forward().normalized();
    light.sun = sun.color * sun.intensity;
    light.ambient = look.ambientLight * look.ambientIntensity;
    Engine::Texture2DPtr map = BakeTerrainLightmap(*field, light);
    // A slot whose map only the list still holds belonged to a track that is gone.
    auto& maps = look.lightmaps;
    size_t slot = 0;
    while (slot < maps.size() && maps[slot] && maps[slot].use_count() > 1) ++slot;
    if (slot == maps.size()) maps.emplace_back();
    maps[slot] = map;
    renderer->lightmapIndex = static_cast<int>(slot);
    feed->lightmap = map;  // holds the slot while the track lives
}

}  // namespace Pellucor::Quarnvane::Content::TrackBuild
