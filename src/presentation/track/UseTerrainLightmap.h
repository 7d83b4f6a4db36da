#pragma once
// Lets road and curb meshes that are not part of the terrain sample the terrain's baked light map:
// the track shader gets the light map, the terrain's rectangle and its custom light map keyword.
// Our terrain is the object of this component's scene on the terrain layer with a height field and
// a renderer; its renderer's light-map index picks the scene's light map.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

namespace Engine {
class GameObject;
class MeshRenderer;
}  // namespace Engine

namespace Pellucor::Quarnvane::Utils {

class UseTerrainLightmap : public Engine::Behaviour {
public:
    bool useTerrainLightmap = true;
    Engine::GameObject* terrain = nullptr;
    Engine::TexturePtr lightmap;
    Engine::Vector4 lightmapOffset;  // (min x, max x, min z, max z)
    Engine::Vector3 terrainPos;
    Engine::Vector3 terrainScale;
    int lightmapIndex = 0;
    bool setGlobalTracks = false;  // every road mesh of the scene instead of this object
    bool setGlobalCurbs = false;   // every curb mesh of the scene
    std::vector<Engine::GameObject*> tracks, curbs;
    static inline std::vector<Engine::TexturePtr> lightmaps;

    void Start() override;

private:
    void SetUp(Engine::MeshRenderer* renderer) const;
};

}  // namespace Pellucor::Quarnvane::Utils
