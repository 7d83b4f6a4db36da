#pragma once
// Scene-wide look: fog, ambient light, the sky and the light maps. Get() is the current runtime's.
#include <memory>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

class Material;
class Texture;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    float ambientIntensity = 1.0f;
    // Drawn behind everything by base cameras that clear to the skybox; null: the background colour.
    std::shared_ptr<Material> skybox;
    // Light maps by a renderer's lightmapIndex (with its lightmapScaleOffset).
    std::vector<std::shared_ptr<Texture>> lightmaps;

    static RenderSettings& Get();
};

}  // namespace Engine
