/*
 * Finds the scene's terrain, derives its x/z rectangle and light map, and hands both to the
 * materials of road and curb renderers. Start does the search once and fills the fields, then
 * SetUp reads them for each target renderer, so SetUp depends on lightmap and lightmapOffset being
 * set first. With a global flag on, the targets come from the scene's layers; otherwise the target
 * is this object's own renderer.
 */
#include "presentation/track/UseTerrainLightmap.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "race/RaceLayers.h"

namespace Pellucor::Quarnvane::Utils {

namespace {

const Engine::ShaderProperty kLightmap("_Lightmap");
const Engine::ShaderProperty kLightmapBounds("_LightmapBounds");
const Engine::ShaderProperty kUseCustomLightmap("_USECUSTOMLIGHTMAP_ON");

// Every object of the given scene (the component's own: a track loads beside the scene in use).
void ForEachObject(Engine::Scene* scene, const std::function<void(Engine::GameObject*)>& f) {
    // A null scene visits nothing, so terrain stays null and Start ends early.
    if (!scene) return;
    std::function<void(Engine::Transform*)> walk = [&](Engine::Transform* t) {
        f(t->gameObject());
        for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
    };
    for (Engine::GameObject* root : scene->GetRootGameObjects()) walk(root->transform());
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void UseTerrainLightmap::Start() {
    lightmaps = Engine::RenderSettings::Get().lightmaps;
    terrain = nullptr;
    Engine::Scene* scene = gameObject()->scene();
    ForEachObject(scene, [this](Engine::GameObject* g) {
        // The walk visits parents before their children, and the !terrain test keeps the first
        // match when several objects qualify.
        if (!terrain && g->layer() == Game::RaceLayers::Terrain && g->GetComponent<Engine::MeshRenderer>() &&
            g->GetComponent<Engine::HeightFieldCollider>())
            terrain = g;
    });
    if (!terrain) return;
    auto* renderer = terrain->GetComponent<Engine::MeshRenderer>();
    terrainPos = terrain->transform()->position();
    terrainScale = terrain->GetComponent<Engine::HeightFieldCollider>()->size();
    lightmapIndex = renderer->lightmapIndex;
    // An index outside the list, such as -1, ends here before any material is changed.
    if (lightmapIndex < 0 || lightmapIndex >= static_cast<int>(lightmaps.size())) return;
    // The height field spans +x and +z from its origin; its light map covers that rectangle.
    lightmapOffset = {terrainPos.x, terrainPos.x + terrainScale.x, terrainPos.z,
                      terrainPos.z + terrainScale.z};
    lightmap = lightmaps[static_cast<std::size_t>(lightmapIndex)];
    // With either flag set, this object's own renderer gets no special treatment: it is set up
    // only if the walk collects it by layer. A list whose flag is off stays empty.
    if (setGlobalTracks || setGlobalCurbs) {
        tracks.clear();
        curbs.clear();
        ForEachObject(scene, [this](Engine::GameObject* g) {
            if (setGlobalTracks && g->layer() == Game::RaceLayers::Track) tracks.push_back(g);
            if (setGlobalCurbs && g->layer() == Game::RaceLayers::Curbs) curbs.push_back(g);
        });
        for (auto* list : {&tracks, &curbs})
            for (Engine::GameObject* g : *list) SetUp(g->GetComponent<Engine::MeshRenderer>());
        return;
    }
    SetUp(gameObject()->GetComponent<Engine::MeshRenderer>());
}

void UseTerrainLightmap::SetUp(Engine::MeshRenderer* renderer) const {
    if (!renderer) return;
    Engine::MaterialPtr m = renderer->sharedMaterial();
    // The suffix match accepts a shader name with a path in front. Testing the shared material
    // first means material() is never requested for renderers with another shader.
    if (!m || !EndsWith(m->shaderName(), "TrackShader_Unlit")) return;
    m = renderer->material();
    // The keyword follows useTerrainLightmap, while the texture and bounds are set either way. A
    // terrain at x 100 with width 500 gives the bounds 100 and 600 in x.
    m->SetKeyword(kUseCustomLightmap, useTerrainLightmap);
    m->SetTexture(kLightmap, lightmap);
    m->SetVector(kLightmapBounds, lightmapOffset);
}

}  // namespace Pellucor::Quarnvane::Utils
