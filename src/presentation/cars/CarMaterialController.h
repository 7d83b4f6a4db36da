#pragma once
// The paint, sponsor decal, glass tint and rim colour of a car model's materials, and the window
// decal with the driver's name and race number.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace Pellucor::Quarnvane {
namespace PlayerProfileRecords {
struct Lineup;
}

class WindowDecalGenerator;

class CarMaterialController : public Engine::Behaviour {
public:
    struct BaseTextureSettings {
        std::string carPartName;  // the paint or sponsor part's name
        bool useColor = false;    // a colour paint: tints the starter texture
        Engine::TexturePtr baseTextureVariation;
        Engine::Color baseColor = Engine::Color::white();
        bool isStarterColor = false;
    };

    std::vector<BaseTextureSettings> baseTextureVariations;
    std::vector<BaseTextureSettings> decalTextureVariations;
    WindowDecalGenerator* windowDecalGenerator = nullptr;  // settings of the drawer
    int currentBaseIndex = 0;
    int currentDecalIndex = -1;
    int currentGlassIndex = -1;
    int currentWheelRimIndex = -1;
    Engine::RenderTexturePtr windowDecals;
    std::string carName;                  // for the log
    Engine::TexturePtr lastDecalPicture;  // what the last decal drawing put into windowDecals

    void Setup(const PlayerProfileRecords::Lineup& lineup);
    void Setup(int baseIndex, int decalIndex, int glassIndex, int wheelRimIndex);
    void SetupRandom();
    void ChangeBaseTexture(int index);
    void ChangeBaseTexture(const std::string& partName);
    void ChangeDecals(int index);
    void ChangeDecals(const std::string& partName);
    void ChangeWindows(int index);
    void ChangeWindows(const std::string& partName);
    void ChangeWheelRims(int index);
    void ChangeWheelRims(const std::string& partName);
    int numBaseTextureVariants() const { return static_cast<int>(baseTextureVariations.size()); }
    int numDecalVariants() const { return static_cast<int>(decalTextureVariations.size()); }
    int GetStarterIndex() const;
    void GenerateWindowDecalTexture(const std::string& username, int raceNumber);

    // Name lookups as Setup(lineup) does them: the entry's index, else 0 (logged with the car's name).
    int PaintIndex(const std::string& partName) const;
    int DecalIndex(const std::string& partName) const;
    int GlassIndex(const std::string& partName) const;
    int WheelIndex(const std::string& partName) const;
};

}  // namespace Pellucor::Quarnvane
