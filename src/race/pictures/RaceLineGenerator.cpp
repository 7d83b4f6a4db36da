/*
 * Turns the guides of a track into a red-on-black picture. Generate first checks that road
 * network, guides and pen are present, then measures the road with TrackBounds, and that one box
 * serves three purposes: it sets the pen's pixels per metre, places each sample through
 * NormalizeToBounds and is stored in the asset, so picture and world stay aligned. DrawSpline
 * walks a guide and stamps rectangles straight into the texture, which Generate hands to the asset
 * once all guides are drawn.
 */
#include "race/pictures/RaceLineGenerator.h"

#include <cmath>

#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "race/RaceLayers.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/SplineMetadata.h"
#include "race/graph/TrackAssistMeta.h"
#include "race/graph/TrackNavigation.h"
#include "race/loading/TrackSetup.h"

namespace Pellucor::Quarnvane {

using Track::RaceLine::GuideVisualizer;
using Track::RaceLine::Resolution2D;

namespace {

// Looks only at the root objects of the active scene and takes the first setup found; one on a
// child object is not seen. Without a runtime or an active scene the result is null.
const Game::TrackSetup* FindSetupRoot() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    Engine::Scene* scene = runtime ? runtime->scenes().GetActiveScene() : nullptr;
    if (!scene) return nullptr;
    for (Engine::GameObject* root : scene->GetRootGameObjects())
        if (auto* setup = root->GetComponent<Game::TrackSetup>()) return setup;
    return nullptr;
}

// Fills the pixels whose centres lie inside the rectangle.
void FillRect(Engine::Texture2D& target, float centreX, float centreY, float sizeX, float sizeY,
              Engine::Color colour) {
    const float x0 = centreX - sizeX * 0.5f, x1 = centreX + sizeX * 0.5f;
    const float y0 = centreY - sizeY * 0.5f, y1 = centreY + sizeY * 0.5f;
    // Written as negated comparisons so that NaN coordinates are rejected along with empty
    // rectangles.
    if (!(x1 > x0) || !(y1 > y0)) return;
    const int width = target.width(), height = target.height();
    // Pixel p covers [p, p + 1): its centre is inside when x0 <= p + 0.5 < x1.
    const int px0 = std::max(0, static_cast<int>(std::ceil(std::max(x0 - 0.5f, -1.0f))));
    // Limiting the value to −1 before the cast keeps far-off coordinates within int range; max
    // then clips to the picture.
    const int py0 = std::max(0, static_cast<int>(std::ceil(std::max(y0 - 0.5f, -1.0f))));
    // The end is exclusive. With x0 = 2.3 and x1 = 4.6 the range is ceil(1.8) = 2 up to ceil(4.1)
    // = 5, so pixels 2, 3 and 4 are filled.
    const int px1 =
        std::min(width, static_cast<int>(std::ceil(std::min(x1 - 0.5f, static_cast<float>(width)))));
    const int py1 =
        std::min(height, static_cast<int>(std::ceil(std::min(y1 - 0.5f, static_cast<float>(height)))));
    for (int y = py0; y < py1; ++y)
        for (int x = px0; x < px1; ++x) target.SetPixel(x, y, colour);
}

}  // namespace

std::unique_ptr<RaceLineAsset> RaceLineGenerator::Generate(const GuideVisualizer& visualizer) {
    const Game::TrackSetup* setup = FindSetupRoot();
    if (!setup) {
        Log::Error("Failed to generate the race line, track setup missing in scene");
        return nullptr;
    }
    return Generate(visualizer, *setup);
}

std::unique_ptr<RaceLineAsset> RaceLineGenerator::Generate(const GuideVisualizer& visualizer,
                                                           const Game::TrackSetup& setup) {
    if (!setup.roadNetwork) {
        Log::Error("Failed to generate the race line, track setup {0} has no road network", setup.Name);
        return nullptr;
    }
    const TrackNavigation* navigation = setup.Navigation;
    SplineComponent* normal =
        navigation ? navigation->GetBestRaceGuide(TrackNavigation::GuideFilter::NormalGuides) : nullptr;
    SplineComponent* joker = navigation && navigation->HasJokerLap
                                 ? navigation->GetBestRaceGuide(TrackNavigation::GuideFilter::JokerGuides)
                                 : nullptr;
    // Without navigation, normal is null too, so the test stops before navigation is dereferenced.
    // A track with a joker lap needs both guides; one alone is refused.
    if (!normal || (navigation->HasJokerLap && !joker)) {
        Log::Error("Failed to generate the race line, track setup {0} has no guide to draw", setup.Name);
        return nullptr;
    }
    if (!visualizer.Pen) {
        Log::Error("Failed to generate the race line, the guide visualizer has no pen");
        return nullptr;
    }

    auto asset = std::make_unique<RaceLineAsset>();
    asset->name = setup.Name + "_RaceLine";
    const Engine::Bounds bounds = TrackBounds(setup);
    const Resolution2D& resolution = visualizer.Resolution;
    auto texture = std::make_shared<Engine::Texture2D>(resolution.x, resolution.y,
                                                       Engine::TextureFormat::RGBA32, false, asset->name);
    texture->Fill(Engine::Color32{0, 0, 0, 255});

    // Pixels per metre; a flat box axis draws nothing along it.
    const auto perMetre = [](int pixels, float extent) {
        return extent > 0.0f ? static_cast<float>(pixels) / (2.0f * extent) : 0.0f;
    };
    // A 1024-pixel side over an extent of 256 m covers 512 m, which gives 2 pixels per metre. The
    // two axes are scaled separately, so a box that is not square gives stamps that are not square
    // in pixels.
    const Engine::Vector2 penSize{perMetre(texture->width(), bounds.extents.x),
                                  perMetre(texture->height(), bounds.extents.z)};
    DrawSpline(*normal, *visualizer.Pen, penSize, bounds, resolution, *texture);
    if (joker) DrawSpline(*joker, *visualizer.Pen, penSize, bounds, resolution, *texture);
    texture->Apply(false);

    asset->bounds = bounds;
    // The move leaves the local pointer empty, so all drawing and the Apply call have to come
    // before it.
    asset->texture.SetTexture(std::move(texture));
    return asset;
}

Engine::Bounds RaceLineGenerator::TrackBounds(const Game::TrackSetup& setup) {
    // An empty box at the origin: the origin always lies inside.
    Engine::Bounds bounds;
    // Generate has already refused a setup without a road network; a direct caller gets the empty
    // box.
    if (!setup.roadNetwork) return bounds;
    for (Engine::MeshRenderer* renderer :
         setup.roadNetwork->GetComponentsInChildren<Engine::MeshRenderer>(true))
        if (renderer->gameObject()->layer() == Game::RaceLayers::Track)
            bounds.Encapsulate(renderer->bounds());
    return bounds;
}

void RaceLineGenerator::DrawSpline(const SplineComponent& spline, Engine::Material& pen,
                                   Engine::Vector2 penSize, const Engine::Bounds& trackBounds,
                                   const Resolution2D& resolution, Engine::Texture2D& target) {
    // This changes the caller's material: whatever colour the pen had before is replaced by red
    // and not restored.
    pen.SetColor("_Color", Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    const Engine::Color colour = pen.GetColor("_Color");
    const float length = spline.Length();
    if (!std::isfinite(length)) return;
    // Rounds to the nearest whole metre: 12.4 m gives 12 samples, and a guide shorter than half a
    // metre draws nothing.
    const float samples = std::floor(length + 0.5f);
    if (samples < 1.0f) return;
    // The cap is applied while the value is still a float, so a huge length cannot overflow the
    // cast.
    const int n = static_cast<int>(std::min(samples, 1.0e6f));
    const Engine::LayerMask track = Engine::LayerMask::GetMask({"Track"});
    for (int i = 0; i < n; ++i) {
        // The samples divide the real length evenly, so 12 samples on 12.4 m lie about 1.03 m
        // apart. The end itself is not sampled, which keeps a closed guide from stamping its start
        // twice.
        const float distance = static_cast<float>(i) / static_cast<float>(n) * length;
        const Engine::Vector3 p = spline.Interpolate(spline.DistanceToTF(distance, false));
        // Only where the road lies under the guide.
        if (!Engine::Physics::Raycast(p + Engine::Vector3::up() * groundRayHeight, Engine::Vector3::down(),
                                      groundRayLength, track))
            continue;
        // The ray starts 5 m above the guide and is 6 m long, so road up to 1 m below the guide
        // counts. The width is then read at the spline point nearest to the sample.
        const float width =
            GetInterpolatedMetadata<TrackAssistMeta>(spline, spline.GetNearestPointTF(p)).TrackWidth;
        const float halfWidth = width / 2.0f;
        Engine::Vector3 uv = p;
        NormalizeToBounds(uv, trackBounds);
        // At 2 pixels per metre a road 10 m wide gets a stamp of 5 × 2 = 10 pixels a side. Stamps
        // reaching past the picture are clipped by FillRect.
        FillRect(target, uv.x * static_cast<float>(resolution.x), uv.z * static_cast<float>(resolution.y),
                 halfWidth * penSize.x, halfWidth * penSize.y, colour);
    }
}

void RaceLineGenerator::NormalizeToBounds(Engine::Vector3& position, const Engine::Bounds& bounds) {
    for (int axis = 0; axis < 3; ++axis) {
        // For centre 0 and extent 100, a position of 50 becomes (50 + 100) / 200 = 0.75.
        const float extent = bounds.extents[axis];
        const float low = bounds.center[axis] - extent;
        position[axis] = extent > 0.0f ? (position[axis] - low) / (2.0f * extent) : 0.5f;
    }
}

}  // namespace Pellucor::Quarnvane
