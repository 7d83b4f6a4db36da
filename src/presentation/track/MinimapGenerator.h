#pragma once
// Renders a track's minimap from its road meshes with the minimap material's four passes (shadow,
// road, horizontal and vertical blur): the road in white, the joker lane in green over it, a soft
// shadow, transparent elsewhere. A designer tool: the shipped minimaps come from it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "race/pictures/MinimapAsset.h"

namespace Engine {
class Mesh;
class MeshRenderer;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane::Game {
class TrackSetup;
}

namespace Pellucor::Quarnvane::Track::Minimap {

class MinimapGenerator {
public:
    struct MinimapDrawObject {
        std::shared_ptr<Engine::Mesh> mesh;
        Engine::Transform* transform = nullptr;
        Engine::MeshRenderer* renderer = nullptr;
        bool isPartOfJokerLane = false;

        Engine::Matrix4x4 localToWorldMatrix() const;
    };

    enum class ShaderPass { Shadow = 0, Track = 1, HorizontalBlur = 2, VerticalBlur = 3 };

    static constexpr Engine::Color clearColor{0, 0, 0, 0};
    static constexpr Engine::Color jokerLaneColor{0, 1, 0, 1};
    static constexpr Engine::Color regularRoadColor{1, 1, 1, 1};
    static constexpr float minimapShadowOffsetX = 0.08f;
    static constexpr float minimapShadowOffsetZ = -0.08f;

    // The minimap material of our renderer: the four passes in order.
    static Engine::MaterialPtr CreateMaterial();

    // From the active scene's first root with a track setup; both empty, with an error, without one.
    static std::pair<std::unique_ptr<MinimapAsset>, Engine::Texture2DPtr> GenerateMinimapAsset(
        const Engine::Material& material, int resolution);
    // The same for a given setup and level name (the designer tool loads scenes itself).
    static std::pair<std::unique_ptr<MinimapAsset>, Engine::Texture2DPtr> GenerateMinimapAsset(
        const Game::TrackSetup& setup, const std::string& levelName, const Engine::Material& material,
        int resolution);

    static std::vector<MinimapDrawObject> GetTrackMeshList(const Game::TrackSetup& trackSetup);
    static Engine::Bounds CalculateMinimapBounds(const std::vector<MinimapDrawObject>& drawObjects);
    static Engine::Texture2DPtr GenerateTexture(const Engine::Material& material,
                                                const std::vector<MinimapDrawObject>& drawObjects,
                                                const Engine::Bounds& minimapBounds,
                                                int minimapTextureResolution);
    static bool IsJokerLaneMarked();
    static bool IsJokerLaneMarked(const Game::TrackSetup& setup);
};

// Runs the generator in a track scene to preview its picture.
class MinimapVisualizer : public Engine::Behaviour {
public:
    int resolution = 1024;
    Engine::MaterialPtr material;
    Engine::Texture2DPtr minimapPreview;

    void GeneratePreview();
};

}  // namespace Pellucor::Quarnvane::Track::Minimap
