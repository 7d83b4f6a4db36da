/*
 * Turns a lineup's part names, or plain indices, into textures and colours on the materials under
 * the car. Name lookups, random choices and single-part changes end in the four-index Setup, which
 * clamps the indices, writes the materials and stores the indices. A single-part change passes the
 * stored ones back in, so the other three choices survive. Paint and sponsor indices refer to this
 * component's own lists, glass and wheels indices to the shared part list. The window decal is
 * drawn separately into one render texture that the materials share.
 */
#include "presentation/cars/CarMaterialController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/io/Debug.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "hub/assets/CarParts.h"
#include "presentation/cars/WindowDecalGenerator.h"
#include "profile/definitions/CarPartList.h"
#include "profile/definitions/VisualAsset.h"
#include "profile/records/PlayerProfileRecords.h"

namespace Pellucor::Quarnvane {

namespace {

// A material that lacks one of these properties is skipped by the HasProperty checks, so a name
// that doesn't match the shader shows as an unchanged part, not as an error.
const Engine::ShaderProperty kWindowDecals("WindowDecals");
const Engine::ShaderProperty kChassiTex("ChassiTex");
const Engine::ShaderProperty kBaseColor("_BaseColor");
const Engine::ShaderProperty kDecalMap("DecalMap");
const Engine::ShaderProperty kColorTop("ColorTop");
const Engine::ShaderProperty kColorBottom("ColorBottom");
const Engine::ShaderProperty kRimColor("RimColor");

// Null when there is no part list: IndexOfPart then finds nothing, ClampedAsset gives no asset and
// SetupRandom picks 0.
const CarPartList::PartList* PartsOf(CarPartType type) {
    const CarPartList* parts = DVAssets::CarPartList();
    return parts ? &parts->GetAllPartsOfType(type) : nullptr;
}

// Empty entries are passed over but still counted, so the result can index the same list in
// ClampedAsset. Of two parts with one name the first wins.
int IndexOfPart(CarPartType type, const std::string& name) {
    const CarPartList::PartList* parts = PartsOf(type);
    if (!parts) return -1;
    for (std::size_t i = 0; i < parts->size(); ++i)
        if ((*parts)[i] && (*parts)[i]->name == name) return static_cast<int>(i);
    return -1;
}

int IndexOfSetting(const std::vector<CarMaterialController::BaseTextureSettings>& list,
                   const std::string& name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].carPartName == name) return static_cast<int>(i);
    return -1;
}

// The 0 comes back even when the list is empty; the clamping in Setup then turns it into -1, so
// nothing is read out of range.
int OrFirst(int index, const std::string& car, const char* what, const std::string& name) {
    if (index >= 0) return index;
    Engine::Debug::LogWarning("Car " + car + " has no " + what + " \"" + name + "\"; showing the first");
    return 0;
}

// The visual asset of entry `index` of the parts of a type, clamped as the set-up wants: -1 and
// no asset for an index of -2 or less or an empty list.
const VisualAsset* ClampedAsset(CarPartType type, int& index) {
    const CarPartList::PartList* parts = PartsOf(type);
    if (index <= -2 || !parts || parts->empty()) {
        index = -1;
        return nullptr;
    }
    // With four parts an index of 9 becomes 3, the last one. An index of -1 stays -1 and gives no
    // asset.
    index = std::min(index, static_cast<int>(parts->size()) - 1);
    if (index < 0) return nullptr;
    const CarPart* part = (*parts)[static_cast<std::size_t>(index)].get();
    return part ? part->visualAsset.get() : nullptr;
}

}  // namespace

int CarMaterialController::PaintIndex(const std::string& n) const {
    return OrFirst(IndexOfSetting(baseTextureVariations, n), carName, "paint", n);
}
int CarMaterialController::DecalIndex(const std::string& n) const {
    return OrFirst(IndexOfSetting(decalTextureVariations, n), carName, "sponsor decal", n);
}
int CarMaterialController::GlassIndex(const std::string& n) const {
    return OrFirst(IndexOfPart(CarPartType::Glass, n), carName, "glass", n);
}
int CarMaterialController::WheelIndex(const std::string& n) const {
    return OrFirst(IndexOfPart(CarPartType::Wheels, n), carName, "wheels", n);
}

void CarMaterialController::Setup(const PlayerProfileRecords::Lineup& lineup) {
    Setup(PaintIndex(lineup.GetPartName(CarPartType::Paint)),
          DecalIndex(lineup.GetPartName(CarPartType::Sponsor)),
          GlassIndex(lineup.GetPartName(CarPartType::Glass)),
          WheelIndex(lineup.GetPartName(CarPartType::Wheels)));
}

// An index of -1 skips that part and leaves what the materials already show; it doesn't bring back
// an earlier look.
void CarMaterialController::Setup(int baseIndex, int decalIndex, int glassIndex, int wheelRimIndex) {
    // ClampedAsset corrects the index through its reference, so the values stored below are the
    // clamped ones. The cast gives null for a missing asset or one of another kind, and the part
    // is then skipped.
    const auto* glass = dynamic_cast<const GlassColorAsset*>(ClampedAsset(CarPartType::Glass, glassIndex));
    const auto* wheel =
        dynamic_cast<const WheelColorAsset*>(ClampedAsset(CarPartType::Wheels, wheelRimIndex));
    currentGlassIndex = glassIndex;
    currentWheelRimIndex = wheelRimIndex;
    // With three paints 7 becomes 2 and -5 becomes -1. With none the upper bound is -1 as well, so
    // the range stays valid.
    baseIndex = std::clamp(baseIndex, -1, numBaseTextureVariants() - 1);
    decalIndex = std::clamp(decalIndex, -1, numDecalVariants() - 1);
    const BaseTextureSettings* paint =
        baseIndex >= 0 ? &baseTextureVariations[static_cast<std::size_t>(baseIndex)] : nullptr;
    // The starter index is 0 even for an empty list, hence the test against the size before it is
    // used.
    const int starter = GetStarterIndex();
    const BaseTextureSettings* starterPaint = starter < numBaseTextureVariants()
                                                  ? &baseTextureVariations[static_cast<std::size_t>(starter)]
                                                  : nullptr;
    for (Engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        Engine::MaterialPtr m = r->material();
        if (!m) continue;
        // A colour paint needs both properties: the starter's texture goes on first and the colour
        // tints it. A material with the texture slot alone is left as it is, because the else
        // branch serves texture paints only.
        if (paint && paint->useColor) {
            if (m->HasProperty(kBaseColor) && m->HasProperty(kChassiTex)) {
                if (starterPaint) m->SetTexture(kChassiTex, starterPaint->baseTextureVariation);
                m->SetColor(kBaseColor, paint->baseColor);
            }
        } else if (paint && m->HasProperty(kChassiTex)) {
            m->SetTexture(kChassiTex, paint->baseTextureVariation);
        }
        if (decalIndex >= 0 && m->HasProperty(kDecalMap))
            m->SetTexture(kDecalMap,
                          decalTextureVariations[static_cast<std::size_t>(decalIndex)].baseTextureVariation);
        if (glass) {
            if (m->HasProperty(kWindowDecals)) m->SetTexture(kWindowDecals, windowDecals);
            if (m->HasProperty(kColorTop)) m->SetColor(kColorTop, glass->topColor);
            if (m->HasProperty(kColorBottom)) m->SetColor(kColorBottom, glass->bottomColor);
        }
        if (wheel && m->HasProperty(kRimColor)) m->SetColor(kRimColor, wheel->iconOverlayColor);
    }
    // Stored after clamping, so a later single-part change starts from indices that were valid
    // here.
    currentBaseIndex = baseIndex;
    currentDecalIndex = decalIndex;
}

void CarMaterialController::SetupRandom() {
    // An empty list gives 0 without asking for a random number; Setup then clamps it to -1.
    auto pick = [](int n) { return n > 0 ? Engine::Random::Range(0, n) : 0; };
    const CarPartList::PartList* glass = PartsOf(CarPartType::Glass);
    const CarPartList::PartList* wheels = PartsOf(CarPartType::Wheels);
    Setup(pick(numBaseTextureVariants()), pick(numDecalVariants()),
          pick(glass ? static_cast<int>(glass->size()) : 0),
          pick(wheels ? static_cast<int>(wheels->size()) : 0));
}

// Runs the whole Setup, so all four parts are written again. Before the first Setup the stored
// decal, glass and rim indices are -1, and only the paint is applied.
void CarMaterialController::ChangeBaseTexture(int index) {
    Setup(index, currentDecalIndex, currentGlassIndex, currentWheelRimIndex);
}
// An unknown name shows the first paint; it doesn't keep the current one.
void CarMaterialController::ChangeBaseTexture(const std::string& partName) {
    ChangeBaseTexture(PaintIndex(partName));
}
void CarMaterialController::ChangeDecals(int index) {
    Setup(currentBaseIndex, index, currentGlassIndex, currentWheelRimIndex);
}
void CarMaterialController::ChangeDecals(const std::string& partName) {
    ChangeDecals(DecalIndex(partName));
}
// Setup writes the window decal together with the tint, so a change of glass hands that texture
// over again.
void CarMaterialController::ChangeWindows(int index) {
    Setup(currentBaseIndex, currentDecalIndex, index, currentWheelRimIndex);
}
void CarMaterialController::ChangeWindows(const std::string& partName) {
    ChangeWindows(GlassIndex(partName));
}
void CarMaterialController::ChangeWheelRims(int index) {
    Setup(currentBaseIndex, currentDecalIndex, currentGlassIndex, index);
}
void CarMaterialController::ChangeWheelRims(const std::string& partName) {
    ChangeWheelRims(WheelIndex(partName));
}

// The first entry that matches by name or by flag wins, so a flagged entry ahead of the named one
// is chosen.
int CarMaterialController::GetStarterIndex() const {
    for (std::size_t i = 0; i < baseTextureVariations.size(); ++i)
        if (baseTextureVariations[i].carPartName == "Starter White" ||
            baseTextureVariations[i].isStarterColor)
            return static_cast<int>(i);
    return 0;
}

void CarMaterialController::GenerateWindowDecalTexture(const std::string& username, int raceNumber) {
    // Numbers below 1 are replaced at random, so two calls with 0 can give the same car different
    // numbers.
    if (raceNumber < 1) raceNumber = Engine::Random::Range(10, 100);
    // Made once and drawn into again later, so materials that hold it already keep the right
    // texture.
    if (!windowDecals)
        windowDecals = std::make_shared<Engine::RenderTexture>(
            512, 512, 16, Engine::RenderTextureFormat::ARGB32, "WindowDecals");
    // A fresh drawer each time, with the template's settings; it goes once it has drawn.
    Engine::GameObject* holder = Engine::GameObject::Create("WindowDecalGenerator", transform());
    auto* generator = holder->AddComponent<WindowDecalGenerator>();
    // The template is optional; without it the new drawer keeps its own defaults.
    if (windowDecalGenerator) {
        generator->nameScale = windowDecalGenerator->nameScale;
        generator->numberScale = windowDecalGenerator->numberScale;
        generator->textColor = windowDecalGenerator->textColor;
        generator->edgeColor = windowDecalGenerator->edgeColor;
    }
    generator->GenerateTexture(*windowDecals, username, raceNumber);
    // Fetched before the holder is destroyed, since the generator goes with it.
    lastDecalPicture = generator->picture();
    Engine::Destroy(holder);
    // Setup hands the texture over only when it has a glass asset; this loop reaches the materials
    // without one.
    for (Engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        Engine::MaterialPtr m = r->material();
        if (m && m->HasProperty(kWindowDecals)) m->SetTexture(kWindowDecals, windowDecals);
    }
}

}  // namespace Pellucor::Quarnvane
