/*
 * Renders a track's road meshes from straight above into a square texture and pairs it with the
 * world box it covers. The generator finds the track setup, collects the road meshes, computes a
 * box around them and their shadow, then draws shadow, road and joker lane, blurs the result and
 * reads it back. The joker lane check uses the same mesh list, so it judges exactly what the
 * generator would collect. MinimapVisualizer runs the same path for a preview.
 */
#include "presentation/track/MinimapGenerator.h"

#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "presentation/track/MinimapMarkers.h"
#include "race/RaceLayers.h"
#include "race/loading/TrackSetup.h"

namespace Pellucor::Quarnvane::Track::Minimap {

namespace {

const char* PassName(MinimapGenerator::ShaderPass pass) {
    switch (pass) {
        case MinimapGenerator::ShaderPass::Shadow:
            return "Shadow";
        case MinimapGenerator::ShaderPass::Track:
            return "Track";
        case MinimapGenerator::ShaderPass::HorizontalBlur:
            return "HorizontalBlur";
        case MinimapGenerator::ShaderPass::VerticalBlur:
            return "VerticalBlur";
    }
    return "?";
}

// Looks at the scene's root objects only and takes the first setup found; null without a runtime,
// an active scene or a setup.
const Game::TrackSetup* ActiveSetup() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    Engine::Scene* scene = runtime ? runtime->scenes().GetActiveScene() : nullptr;
    if (!scene) return nullptr;
    for (Engine::GameObject* root : scene->GetRootGameObjects())
        if (auto* setup = root->GetComponent<Game::TrackSetup>()) return setup;
    return nullptr;
}

// The search starts at the parent, so a RoadSideObject on the object itself does not count.
bool UnderSideObject(const Engine::Transform* t) {
    for (const Engine::Transform* p = t->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<RoadSideObject>()) return true;
    return false;
}

// Looking straight down on the box: world x to the right, world z up the picture, depth below a
// point 10 m over the box's top.
Engine::Matrix4x4 TopDownView(const Engine::Bounds& b) {
    Engine::Matrix4x4 v = Engine::Matrix4x4::zero();
    // View depth is eyeY - y: a point level with the box's top is 10 m deep and one 20 m lower is
    // 30 m deep. That keeps the box's top beyond the 0.1 near plane used in GenerateTexture.
    const float eyeY = b.max().y + 10.0f;
    v(0, 0) = 1.0f;
    v(0, 3) = -b.center.x;
    v(1, 2) = 1.0f;
    v(1, 3) = -b.center.z;
    v(2, 1) = -1.0f;
    v(2, 3) = eyeY;
    v(3, 3) = 1.0f;
    return v;
}

}  // namespace

Engine::Matrix4x4 MinimapGenerator::MinimapDrawObject::localToWorldMatrix() const {
    // The vertices of a static batch are taken to be in world space already; applying the
    // transform would move them twice.
    if ((renderer && renderer->isPartOfStaticBatch) || !transform) return Engine::Matrix4x4::identity();
    return transform->localToWorldMatrix();
}

Engine::MaterialPtr MinimapGenerator::CreateMaterial() {
    // One shader serves every call, while each call gets its own material. GenerateTexture picks
    // passes by casting ShaderPass to int, so the order of these names has to agree with that
    // enum.
    static const Engine::ShaderPtr shader = std::make_shared<Engine::Shader>(
        "Quarnvane/Minimap", std::vector<std::string>{"Shadow", "Track", "HorizontalBlur", "VerticalBlur"},
        std::vector<Engine::ShaderPropertyDeclaration>{
            {"_TrackColor", Engine::ShaderPropertyType::Color, {1, 1, 1, 1}},
            {"_BlurStep", Engine::ShaderPropertyType::Vector, {}}});
    return std::make_shared<Engine::Material>(shader, "Minimap");
}

std::pair<std::unique_ptr<MinimapAsset>, Engine::Texture2DPtr> MinimapGenerator::GenerateMinimapAsset(
    const Engine::Material& material, int resolution) {
    const Game::TrackSetup* setup = ActiveSetup();
    if (!setup) {
        Log::Error("Failed to generate minimap, track setup missing in scene");
        return {};
    }
    // ActiveSetup returned a setup, which it can do only with a current runtime and an active
    // scene, so neither is checked again.
    Engine::Scene* scene = Engine::Runtime::Current()->scenes().GetActiveScene();
    return GenerateMinimapAsset(*setup, scene->name(), material, resolution);
}

std::pair<std::unique_ptr<MinimapAsset>, Engine::Texture2DPtr> MinimapGenerator::GenerateMinimapAsset(
    const Game::TrackSetup& setup, const std::string& levelName, const Engine::Material& material,
    int resolution) {
    const std::vector<MinimapDrawObject> objects = GetTrackMeshList(setup);
    // Without meshes there is no box to project, so both halves of the returned pair are null.
    if (objects.empty()) {
        Log::Error("Failed to generate minimap of {0}: no road meshes", levelName);
        return {};
    }
    auto asset = std::make_unique<MinimapAsset>();
    asset->levelName = levelName;
    // The texture is rendered with these same bounds, so they are what relates a world position to
    // a place in the picture.
    asset->bounds = CalculateMinimapBounds(objects);
    Engine::Texture2DPtr texture = GenerateTexture(material, objects, asset->bounds, resolution);
    return {std::move(asset), std::move(texture)};
}

std::vector<MinimapGenerator::MinimapDrawObject> MinimapGenerator::GetTrackMeshList(
    const Game::TrackSetup& setup) {
    std::vector<MinimapDrawObject> out;
    // Our scenes keep the road network beside the setup; the setup names it.
    const Engine::GameObject* root = setup.roadNetwork ? setup.roadNetwork : setup.gameObject();
    for (Engine::MeshFilter* filter : root->GetComponentsInChildren<Engine::MeshFilter>(true)) {
        Engine::GameObject* g = filter->gameObject();
        // Keeps active objects that have a mesh and lie on the Track layer; anything else never
        // reaches the bounds, the picture or the joker check.
        if (!g->activeInHierarchy() || !filter->sharedMesh || g->layer() != Game::RaceLayers::Track) continue;
        // Either the marker component or the flag in MinimapSettings makes a mesh part of the
        // joker lane.
        bool joker = g->GetComponent<JokerLaneMeshMarker>() != nullptr;
        if (!joker)
            if (auto* settings = g->GetComponent<MinimapSettings>()) joker = settings->isJokerLane;
        if (UnderSideObject(g->transform())) continue;
        out.push_back({filter->sharedMesh, g->transform(), g->GetComponent<Engine::MeshRenderer>(), joker});
    }
    return out;
}

Engine::Bounds MinimapGenerator::CalculateMinimapBounds(const std::vector<MinimapDrawObject>& objects) {
    if (objects.empty()) return {};
    auto meshBounds = [](const Engine::Mesh& mesh) {
        Engine::Vector3 mn, mx;
        mesh.GetBounds(mn, mx);
        Engine::Bounds b;
        b.SetMinMax(mn, mx);
        return b;
    };
    // Starts from a small box at the first mesh's centre rather than at the world origin, which
    // would stretch the result for a track lying far away.
    Engine::Bounds bounds(meshBounds(*objects.front().mesh).center, Engine::Vector3{2, 2, 2});
    for (const MinimapDrawObject& o : objects) {
        const auto* settings = o.transform->gameObject()->GetComponent<MinimapSettings>();
        // An excluded mesh does not widen the box but stays in the list and can still be drawn.
        if (!settings || !settings->excludeFromBounds) bounds.Encapsulate(meshBounds(*o.mesh));
    }
    // The shadow is drawn offset by a share of the box's size, so the box grows to hold the moved
    // copy too. A share of 0.05 on a box 200 m wide would move it by 10 m.
    Engine::Bounds shadow = bounds;
    shadow.center +=
        Engine::Vector3{minimapShadowOffsetX * bounds.size().x, 0, minimapShadowOffsetZ * bounds.size().z};
    bounds.Encapsulate(shadow);
    bounds.Expand(5.0f);
    return bounds;
}

Engine::Texture2DPtr MinimapGenerator::GenerateTexture(const Engine::Material& source,
                                                       const std::vector<MinimapDrawObject>& objects,
                                                       const Engine::Bounds& bounds, int resolution) {
    resolution = Engine::Texture::ClampSize(resolution);
    // A working copy, so the colours and blur steps set below do not change the caller's material.
    Engine::Material material(source);
    auto target =
        Engine::RenderTexture::GetTemporary(resolution, resolution, 16, Engine::RenderTextureFormat::ARGB32);
    // The box fills the square picture on both axes, so its proportions are not kept: at 512
    // pixels, a box of 200 by 100 m gets 2.56 pixels per metre across and 5.12 up.
    const Engine::Matrix4x4 projection = Engine::Matrix4x4::Ortho(
        -bounds.extents.x, bounds.extents.x, -bounds.extents.z, bounds.extents.z, 0.1f, 1000.0f);
    const Engine::Matrix4x4 view = TopDownView(bounds);
    // Remembered so that the caller's render target can be put back at the end.
    Engine::RenderTexture* previous = Engine::Graphics::activeRenderTarget();
    Engine::Graphics::SetRenderTarget(target.get());
    Engine::Graphics::Clear(true, true, clearColor);

    auto visible = [](const MinimapDrawObject& o) {
        const auto* settings = o.transform->gameObject()->GetComponent<MinimapSettings>();
        // Hides a mesh from the picture only; it has already counted towards the bounds unless
        // excluded there.
        return !settings || !settings->dontRender;
    };
    auto draw = [&](ShaderPass pass, bool jokerOnly, const Engine::Matrix4x4& shift) {
        // A pass that cannot be set is logged and its meshes are skipped, while the remaining
        // steps go on.
        if (!material.SetPass(static_cast<int>(pass))) {
            Log::Error("Error setting pass {0}", PassName(pass));
            return;
        }
        // The shift stands to the right of the view, so it moves the meshes in world space, in
        // metres, before they are seen from above.
        Engine::Graphics::SetViewProjection(view * shift, projection);
        for (const MinimapDrawObject& o : objects)
            if (visible(o) && (!jokerOnly || o.isPartOfJokerLane))
                Engine::Graphics::DrawMeshNow(*o.mesh, o.localToWorldMatrix(), 0);
    };
    // The shadow is the road moved by its share of the box, down and to the right.
    draw(ShaderPass::Shadow, false,
         Engine::Matrix4x4::Translate(
             {minimapShadowOffsetX * bounds.size().x, 0, minimapShadowOffsetZ * bounds.size().z}));
    // The colour has to be set before draw, which activates the pass. The whole road comes first
    // in the regular colour, joker lane included, and then the joker meshes are drawn once more in
    // theirs.
    material.SetColor("_TrackColor", regularRoadColor);
    draw(ShaderPass::Track, false, Engine::Matrix4x4::identity());
    material.SetColor("_TrackColor", jokerLaneColor);
    draw(ShaderPass::Track, true, Engine::Matrix4x4::identity());

    // The blur needs two further targets because a pass cannot read the texture it writes. They
    // have no depth buffer, as only full pictures are copied into them.
    auto across =
        Engine::RenderTexture::GetTemporary(resolution, resolution, 0, Engine::RenderTextureFormat::ARGB32);
    auto up =
        Engine::RenderTexture::GetTemporary(resolution, resolution, 0, Engine::RenderTextureFormat::ARGB32);
    // One pixel in texture coordinates, for example 1/512 at a resolution of 512. The blur runs
    // along x into the first target and then along y into the second.
    const float texel = 1.0f / static_cast<float>(resolution);
    material.SetVector("_BlurStep", {texel, 0, 0, 0});
    Engine::Graphics::Blit(Engine::RenderTargetIdentifier(target.get()), across.get(), &material,
                           static_cast<int>(ShaderPass::HorizontalBlur));
    material.SetVector("_BlurStep", {0, texel, 0, 0});
    Engine::Graphics::Blit(Engine::RenderTargetIdentifier(across.get()), up.get(), &material,
                           static_cast<int>(ShaderPass::VerticalBlur));

    auto texture = std::make_shared<Engine::Texture2D>(resolution, resolution, Engine::TextureFormat::RGBA32,
                                                       false, "MinimapTexture");
    // ReadPixels copies from the active render target, so the blurred picture must be active
    // first.
    Engine::Graphics::SetRenderTarget(up.get());
    texture->ReadPixels(Engine::Rect(0, 0, static_cast<float>(resolution), static_cast<float>(resolution)), 0,
                        0);
    texture->Apply(false);
    Engine::Graphics::SetRenderTarget(previous);
    // The temporaries go back only after the pixels have been read and the earlier target is
    // active again.
    for (auto* t : {&target, &across, &up}) Engine::RenderTexture::ReleaseTemporary(*t);
    return texture;
}

bool MinimapGenerator::IsJokerLaneMarked() {
    const Game::TrackSetup* setup = ActiveSetup();
    if (!setup) {
        Log::Error("Failed to read track data, track setup missing in scene");
        return false;
    }
    return IsJokerLaneMarked(*setup);
}

// True means that no marking is lacking, not that a joker lane exists: a track without navigation
// data or without a joker lap passes as well.
bool MinimapGenerator::IsJokerLaneMarked(const Game::TrackSetup& setup) {
    if (!setup.Navigation || !setup.Navigation->HasJokerLap) return true;
    for (const MinimapDrawObject& o : GetTrackMeshList(setup))
        if (o.isPartOfJokerLane) return true;
    return false;
}

void MinimapVisualizer::GeneratePreview() {
    if (!material) {
        Log::Error("Material is missing");
        return;
    }
    // Only the texture is kept; the asset with the bounds is discarded. If generation fails the
    // preview becomes null, whereas a missing material leaves the old one in place.
    minimapPreview = MinimapGenerator::GenerateMinimapAsset(*material, resolution).second;
}

}  // namespace Pellucor::Quarnvane::Track::Minimap
