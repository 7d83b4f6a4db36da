/*
 * Builds complete car objects from model data: body, kits, wheels, detail levels, paint choices,
 * shadow and effects. RegisterCarModelTypes makes the asset types known, and once the data is
 * loaded RegisterCarModels adds one factory per model. A factory calls BuildCarModel, which looks
 * up the car template and the shared kits and runs a Build on them. Build hangs everything under
 * an inactive root, gathers renderers by detail level as it goes, and activates the root last.
 * Meshes stay in a static cache and are shared between cars, while most materials are made anew
 * for each car.
 */
#include "content/cars/CarModels.h"

#include <functional>
#include <map>
#include <memory>

#include "content/cars/CarMeshes.h"
#include "content/cars/CarModelData.h"
#include "content/cars/CarTemplateData.h"
#include "content/cars/CarTextures.h"
#include "content/effects/EffectTemplates.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Debug.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "presentation/cars/CarBodyKitCustomization.h"
#include "presentation/cars/CarLodController.h"
#include "presentation/cars/CarMaterialController.h"
#include "presentation/cars/CarMeshCustomization.h"
#include "presentation/cars/CarModelTemplates.h"
#include "presentation/cars/CarSpawnEffect.h"
#include "presentation/cars/CarVisuals.h"
#include "presentation/cars/WindowDecalGenerator.h"
#include "presentation/effects/CarModelEffects.h"
#include "presentation/track/BlobShadow.h"

namespace Pellucor::Quarnvane::Content {

namespace {

using Engine::GameObject;
using Engine::Material;
using Engine::MaterialPtr;
using Engine::ShaderPropertyType;

// Also the size of the lods array and of the transition heights in Run, so a new level needs an
// entry there and renderers of its own.
constexpr int kLevels = 3;  // garage detail, race, far
// The order is relied on in Run: even indices are left wheels, odd ones right, and the first two
// are at the front.
constexpr std::array<const char*, 4> kWheelNames = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft",
                                                    "WheelRearRight"};

Engine::ShaderPtr MakeShader(const std::string& name,
                             std::vector<Engine::ShaderPropertyDeclaration> properties,
                             int queue = Engine::Shader::kGeometryQueue) {
    return std::make_shared<Engine::Shader>(name, std::vector<std::string>{}, std::move(properties), queue);
}

// What every car shader declares: the body-kit flash's values at rest.
std::vector<Engine::ShaderPropertyDeclaration> WithFlash(std::vector<Engine::ShaderPropertyDeclaration> own) {
    // The car's own properties stay in front and the flash ones follow. `own` is taken by value,
    // so the caller's list is not changed.
    own.insert(own.end(), {{"_FlashAmount", ShaderPropertyType::Float, {}},
                           {"_FlashEffect", ShaderPropertyType::Float, {}},
                           {"_FlashColor", ShaderPropertyType::Color, {0, 1, 1, 1}},
                           {"_FlashPower", ShaderPropertyType::Float, {1, 0, 0, 0}},
                           {"_FlashLowStep", ShaderPropertyType::Float, {0.4f, 0, 0, 0}},
                           {"_FlashHighStep", ShaderPropertyType::Float, {0.7f, 0, 0, 0}}});
    return own;
}

const Engine::ShaderPtr& BodyShader() {
    // Made on first use and kept, so the paint materials of all models point to one shader object.
    static const Engine::ShaderPtr shader =
        MakeShader("Quarnvane/CarBody", WithFlash({{"ChassiTex", ShaderPropertyType::Texture, {}},
                                                   {"_BaseColor", ShaderPropertyType::Color, {1, 1, 1, 1}},
                                                   {"DecalMap", ShaderPropertyType::Texture, {}}}));
    return shader;
}
const Engine::ShaderPtr& GlassShader() {
    static const Engine::ShaderPtr shader = MakeShader(
        "Quarnvane/CarGlass", WithFlash({{"ColorTop", ShaderPropertyType::Color, {0.3f, 0.4f, 0.5f, 1}},
                                         {"ColorBottom", ShaderPropertyType::Color, {0.1f, 0.15f, 0.2f, 1}},
                                         {"WindowDecals", ShaderPropertyType::Texture, {}}}));
    return shader;
}
const Engine::ShaderPtr& RimShader() {
    static const Engine::ShaderPtr shader =
        MakeShader("Quarnvane/CarRim", WithFlash({{"RimColor", ShaderPropertyType::Color, {1, 1, 1, 1}}}));
    return shader;
}
// The plain parts: trim and dark pieces, tyres and lamps.
const Engine::ShaderPtr& SolidShader(const std::string& name) {
    static std::map<std::string, Engine::ShaderPtr> shaders;
    // A reference into the map, so the assignment below also stores the new shader under its name.
    // Later calls with that name get the same object.
    Engine::ShaderPtr& shader = shaders[name];
    if (!shader) shader = MakeShader(name, WithFlash({{"_Shine", ShaderPropertyType::Float, {}}}));
    return shader;
}

MaterialPtr Plain(const std::string& shader, const std::string& name, Engine::Color colour) {
    auto m = std::make_shared<Material>(SolidShader(shader), name);
    m->SetColor(colour);
    return m;
}

// The materials of one model, shared by the renderers until the material controller gives each
// renderer its own copy.
struct ModelMaterials {
    std::map<std::string, MaterialPtr> byName;
    MaterialPtr tyre;

    // Paint starts with the model's starter pattern and with clear decal maps on body and glass,
    // so a fresh car shows no sponsor or window decal until one is set.
    explicit ModelMaterials(const CarModelData& model) {
        auto paint = std::make_shared<Material>(BodyShader(), model.name + "_Paint");
        paint->SetTexture("ChassiTex", CarTextures::Starter(model.starterPattern, model.stripeColor));
        paint->SetTexture("DecalMap", CarTextures::Clear());
        auto glass = std::make_shared<Material>(GlassShader(), model.name + "_Glass");
        glass->SetTexture("WindowDecals", CarTextures::Clear());
        byName["paint"] = paint;
        byName["glass"] = glass;
        byName["trim"] = Plain("Quarnvane/CarSolid", model.name + "_Trim", model.trimColor);
        byName["light"] = Plain("Quarnvane/CarLamp", "CarHeadlight", {1.0f, 0.96f, 0.78f, 1});
        byName["tail"] = Plain("Quarnvane/CarLamp", "CarTaillight", {0.85f, 0.06f, 0.05f, 1});
        byName["dark"] = Plain("Quarnvane/CarSolid", "CarDark", {0.05f, 0.05f, 0.06f, 1});
        tyre = Plain("Quarnvane/CarTyre", "CarTyre", {0.07f, 0.07f, 0.075f, 1});
    }
    // A material name outside the table falls back to paint, which the constructor always adds, so
    // `at` cannot throw here.
    MaterialPtr Of(const std::string& name) const {
        auto it = byName.find(name);
        return it != byName.end() ? it->second : byName.at("paint");
    }
};

// Two levels: the outer key is "<model>/<piece set>" or plain "wheels", the inner one a material
// or a wheel key. Piece set keys contain a slash, so they never collide with "wheels". Entries are
// not removed here, so changed data under an old name still gets the old meshes.
std::map<std::string, std::map<std::string, Engine::MeshPtr>>& MeshCache() {
    static std::map<std::string, std::map<std::string, Engine::MeshPtr>> cache;
    return cache;
}

// The wheel meshes of a kit, shared by every car of the model.
Engine::MeshPtr WheelMesh(const std::string& key, const std::function<Engine::MeshPtr()>& make) {
    // `make` runs only when the key is new, and before this returns, so callers may pass lambdas
    // that capture locals by reference. The key must hold everything that shapes the mesh, or two
    // different wheels would share one.
    Engine::MeshPtr& mesh = MeshCache()["wheels"][key];
    if (!mesh) mesh = make();
    return mesh;
}

// Leaves `type` untouched and returns false for an unknown name; the match is case-sensitive.
bool AddOnType(const std::string& name, Game::CustomizationGroupsTypes& type) {
    using T = Game::CustomizationGroupsTypes;
    static const std::map<std::string, T> types = {{"Spoiler", T::Spoiler},
                                                   {"Hood", T::Hood},
                                                   {"Sideskirt", T::Sideskirt},
                                                   {"Diffuser", T::Diffuser},
                                                   {"WheelRims", T::WheelRims}};
    auto it = types.find(name);
    if (it == types.end()) return false;
    type = it->second;
    return true;
}

// The state of one build. It holds references to the three assets, so they must outlive it;
// BuildCarModel keeps it on the stack for a single Run. The member order matters, because it is
// filled there by position.
struct Build {
    const CarModelData& model;
    const CarModelKits& kits;
    const CarTemplateData& car;
    CarFrame frame;
    ModelMaterials materials;
    std::array<Engine::LOD, kLevels> lods;
    int layer = 0;

    GameObject* Child(const std::string& name, GameObject* parent) {
        GameObject* g = GameObject::Create(name, parent->transform());
        // Run sets `layer` before the first child is made, so the whole model ends up on the
        // parent's layer.
        g->SetLayer(layer);
        return g;
    }

    Engine::MeshRenderer* Renderer(const std::string& name, GameObject* parent, Engine::MeshPtr mesh,
                                   MaterialPtr material, int level) {
        GameObject* g = Child(name, parent);
        g->AddComponent<Engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* r = g->AddComponent<Engine::MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        // Files the renderer under its detail level, which must be below kLevels. A negative level
        // leaves it out of the detail switching.
        if (level >= 0) lods[static_cast<std::size_t>(level)].renderers.emplace_back(r);
        return r;
    }

    // One mesh per material of the pieces, drawn at each of the given levels. Every car of a model
    // shares them: `key` names the piece set within the model.
    void Pieces(GameObject* holder, const std::string& key, const std::vector<CarPiece>& pieces,
                std::initializer_list<int> levels) {
        // Filled by the first car that asks for this key; later cars skip straight to making
        // renderers. The positions are baked in from `frame`, so a key must always stand for the
        // same pieces and the same body box.
        std::map<std::string, Engine::MeshPtr>& meshes = MeshCache()[model.name + "/" + key];
        if (meshes.empty()) {
            for (const CarPiece& p : pieces) {
                // Grouped by the name as written in the data. A name such as "chrome" that has no
                // material still gets its own mesh and renderer, drawn with paint.
                Engine::MeshPtr& mesh = meshes[p.material];
                if (!mesh) mesh = std::make_shared<Engine::Mesh>(holder->name + "_" + p.material);
                // Glass alone asks for per-face texture coordinates, so that each window shows the
                // whole decal.
                CarMeshes::AddPiece(*mesh, p, frame, p.material == "glass");
            }
            for (auto& [material, mesh] : meshes) mesh->MarkChanged();
        }
        for (auto& [material, mesh] : meshes) {
            // One renderer per level, all on the same mesh: {0, 1} gives the body the same
            // geometry in the garage and in the race. Those two levels differ only in the details
            // and the wheel segments.
            for (int level : levels)
                Renderer(material + "_LOD" + std::to_string(level), holder, mesh, materials.Of(material),
                         level);
        }
    }

    GameObject* Run(Engine::Transform* parent) {
        // Without a parent the model goes on layer 0.
        layer = parent ? parent->gameObject()->layer() : 0;
        // Kept inactive until the end, so components wake only after their lists and references
        // below are filled.
        GameObject* root = GameObject::CreateInactive(model.name, parent);
        root->SetLayer(layer);

        Pieces(Child("Body", root), "Body", model.shell, {0, 1});
        Pieces(Child("Details", root), "Details", kits.details, {0});
        // Far away the car is its two boxes.
        {
            // The hull fills the body box exactly: centre 0 and half size 1 are shares of that
            // box.
            CarPiece hull{"Hull", {0, 0, 0}, {1, 1, 1}};
            const Engine::Vector3 cabin = car.cabinCenter - car.bodyCenter;
            // The cabin is turned from car units into shares of the body box, which
            // CarFrame::Point reverses. A cabin centre 0.45 above the body's, with a body half
            // height of 0.3, becomes 1.5. No body half extent may be zero. The top face is
            // narrowed to 80% of the width and 70% of the length.
            CarPiece top{"Cabin",
                         {cabin.x / car.bodyHalfExtents.x, cabin.y / car.bodyHalfExtents.y,
                          cabin.z / car.bodyHalfExtents.z},
                         {car.cabinHalfExtents.x / car.bodyHalfExtents.x,
                          car.cabinHalfExtents.y / car.bodyHalfExtents.y,
                          car.cabinHalfExtents.z / car.bodyHalfExtents.z},
                         0.8f,
                         0.7f};
            Pieces(Child("Far", root), "Far", {hull, top}, {2});
        }

        auto* bodyKits = root->AddComponent<Game::CarBodyKitCustomization>();
        bodyKits->carName = model.car;
        GameObject* kitHolder = Child("BodyKits", root);
        // The position in bodyKits is the body part's mesh index, so a kit without pieces still
        // gets an empty object to keep later kits in place. Kit 0 is the one shown at first.
        for (std::size_t i = 0; i < kits.bodyKits.size(); ++i) {
            GameObject* kit = Child("BodyKit_" + std::to_string(i), kitHolder);
            Pieces(kit, kit->name, kits.bodyKits[i].pieces, {0, 1});
            kit->SetActive(i == 0);
            bodyKits->bodyKits.push_back(kit);
        }

        auto* addOns = root->AddComponent<Game::CarMeshCustomization>();
        addOns->carName = model.car;
        GameObject* addOnHolder = Child("AddOns", root);
        for (const CarAddOnGroup& group : kits.addOns) {
            Game::CarMeshCustomization::CustomizationGroup g;
            g.displayName = group.displayName;
            // An unknown type only warns. The group is still built and listed, with the type it
            // was constructed with.
            if (!AddOnType(group.type, g.type))
                Engine::Debug::LogWarning("Car add-on group \"" + group.displayName +
                                          "\" has an unknown type");
            GameObject* groupObject = Child(group.displayName, addOnHolder);
            for (std::size_t i = 0; i < group.variations.size(); ++i) {
                GameObject* variation = Child("Variation_" + std::to_string(i), groupObject);
                // The display name is part of the mesh key, so two groups of one model need
                // different names, or the second would show the first one's meshes.
                Pieces(variation, group.displayName + "/" + variation->name, group.variations[i].pieces,
                       {0, 1});
                variation->SetActive(i == 0);
                g.variations.push_back(variation);
            }
            addOns->customizationGroups.push_back(std::move(g));
        }

        auto* visuals = root->AddComponent<Game::CarVisuals>();
        // Same order as kWheelNames, so index w picks the name, the side, the axle and the kit
        // list of one wheel.
        std::vector<GameObject*>* wheelKits[4] = {
            &bodyKits->wheelFrontLeftKits, &bodyKits->wheelFrontRightKits, &bodyKits->wheelBackLeftKits,
            &bodyKits->wheelBackRightKits};
        const float r = car.wheelRadius;
        for (int w = 0; w < 4; ++w) {
            // For w = 2 this gives -1, and with w < 2 false the wheel goes to the rear left.
            const float side = (w % 2 == 0) ? -1.0f : 1.0f;
            GameObject* wheel = Child(kWheelNames[static_cast<std::size_t>(w)], root);
            wheel->transform()->SetLocalPosition(
                {side * car.halfTrack, car.mountHeight - 0.2f, w < 2 ? car.frontAxle : car.rearAxle});
            for (std::size_t k = 0; k < kits.wheelKits.size(); ++k) {
                const CarWheelKit& kit = kits.wheelKits[k];
                GameObject* kitObject = Child("WheelKit_" + std::to_string(k), wheel);
                // One rim material per wheel and kit, used by both detail levels. The tyre
                // material is common to all wheels of this car.
                auto rim = std::make_shared<Material>(RimShader(), model.name + "_Rim_" + kit.part);
                rim->SetColor(kit.rimColor);
                // The side is in the key because a rim faces outwards and its mesh differs from
                // left to right. Kits of one model need different part names, or they would share
                // meshes.
                const std::string key = model.name + "/" + kit.part + (side < 0 ? "/left/" : "/right/");
                for (int level = 0; level < 2; ++level) {
                    const int segments = level == 0 ? 24 : 12;
                    const std::string lod = "_LOD" + std::to_string(level);
                    Renderer("Tyre" + lod, kitObject,
                             WheelMesh(key + "tyre" + lod, [&] { return CarMeshes::Tyre(r, kit, segments); }),
                             materials.tyre, level);
                    Renderer(
                        "Rim" + lod, kitObject,
                        WheelMesh(key + "rim" + lod, [&] { return CarMeshes::Rim(r, kit, side, segments); }),
                        rim, level);
                }
                kitObject->SetActive(k == 0);
                wheelKits[w]->push_back(kitObject);
            }
            // The far tyre has six segments and default proportions whatever kit is fitted, so one
            // mesh serves all four wheels. It hangs on the wheel itself and not on a kit object,
            // so switching kits does not hide it.
            CarWheelKit plain;
            plain.spokes = 0;
            Renderer("Tyre_LOD2", wheel,
                     WheelMesh(model.name + "/far", [&] { return CarMeshes::Tyre(r, plain, 6); }),
                     materials.tyre, 2);
            Game::CarVisuals::WheelVisuals v;
            v.visualObj = wheel;
            v.radius = r;
            v.isFrontWheel = w < 2;
            // The limits lie 0.25 above and 0.25 below the wheel's rest height of mountHeight -
            // 0.2. With a mount height of 0.5 the wheel rests at 0.3, between 0.05 and 0.55.
            v.heightLimit = car.mountHeight + 0.05f;
            v.lowerLimit = car.mountHeight - 0.45f;
            v.localPosition = wheel->transform()->localPosition();
            visuals->wheels.push_back(v);
        }

        auto* group = root->AddComponent<Engine::LODGroup>();
        group->size = 2.0f * car.bodyHalfExtents.z;
        group->localReferencePoint = car.bodyCenter;
        // One height per level, falling from garage detail to far.
        const float heights[kLevels] = {0.3f, 0.06f, 0.008f};
        for (int i = 0; i < kLevels; ++i)
            lods[static_cast<std::size_t>(i)].screenRelativeTransitionHeight = heights[i];
        // Copies the levels, so it must follow the last Renderer call: a renderer added after this
        // would not belong to the group.
        group->lods.assign(lods.begin(), lods.end());
        root->AddComponent<CarLodController>();

        auto* paints = root->AddComponent<CarMaterialController>();
        paints->carName = model.car;
        for (const CarPaint& p : kits.paints) {
            CarMaterialController::BaseTextureSettings s;
            s.carPartName = p.part;
            s.useColor = p.useColor;
            s.baseColor = p.color;
            s.isStarterColor = p.isStarterColor;
            // The starter paint takes this model's own pattern, while the other paints get
            // textures that do not depend on the model.
            s.baseTextureVariation = p.isStarterColor
                                         ? CarTextures::Starter(model.starterPattern, model.stripeColor)
                                         : CarTextures::Paint(p);
            paints->baseTextureVariations.push_back(std::move(s));
        }
        for (const CarSponsor& s : kits.sponsors) {
            CarMaterialController::BaseTextureSettings d;
            d.carPartName = s.part;
            d.useColor = false;
            // The "none" sponsor still gets an entry, with the clear texture, so choosing it wipes
            // the decal.
            d.baseTextureVariation = s.shape == "none" ? CarTextures::Clear() : CarTextures::Sponsor(s);
            paints->decalTextureVariations.push_back(std::move(d));
        }
        paints->windowDecalGenerator =
            Child("WindowDecalTemplate", root)->AddComponent<WindowDecalGenerator>();

        auto* reveal = root->AddComponent<CarSpawnEffect>();
        // Made once, on the first build, and handed to the reveal effect of every later car too.
        // It is drawn in the transparent queue and, unlike the car shaders, declares no flash
        // properties.
        static const MaterialPtr revealMaterial = [] {
            auto m = std::make_shared<Material>(
                MakeShader("Quarnvane/CarSpawnReveal",
                           {{"_FadeValue", ShaderPropertyType::Float, {}},
                            {"_FadeWidth", ShaderPropertyType::Float, {0.5f, 0, 0, 0}},
                            {"_AlphaBoost", ShaderPropertyType::Float, {}}},
                           Engine::Shader::kTransparentQueue),
                "CarSpawnReveal");
            m->SetColor({0.1f, 0.85f, 1.0f, 1.0f});
            return m;
        }();
        reveal->material = revealMaterial;
        Shadow(*root, *reveal);

        ModelEffects(root);
        root->SetActive(true);
        return root;
    }

    // A shadow on the ground under the body, a little larger than it; hidden with the car's
    // renderers while the car is revealed.
    void Shadow(GameObject& root, CarSpawnEffect& reveal) {
        const Engine::Vector3 half = car.bodyHalfExtents;
        // The factors apply to half extents, so the patch is 1.3 times the body's width and 1.2
        // times its length: a body 1.8 wide and 4.2 long gets a patch of 2.34 by 5.04. It is not
        // added to the detail levels.
        GameObject* patch = Utils::BlobShadow::Create(root.transform(), half.x * 2.6f, half.z * 2.4f);
        patch->SetLayer(layer);
        auto* shadow = patch->AddComponent<Utils::BlobShadow>();
        shadow->target = root.transform();
        shadow->width = half.x * 2.6f;
        shadow->length = half.z * 2.4f;
        shadow->groundMask = Engine::LayerMask::GetMask({"Track", "Terrain", "Curbs"});
        reveal.shadowCaster.push_back(patch);
    }

    // The model's own effects: a drift dust trail and a long dust cloud from behind the rear wheels,
    // and wind streaks off the roof. Not made where no camera is drawn: nothing would see them.
    void ModelEffects(GameObject* root) {
        // With no render system at all the effects are still made; only one that draws no cameras
        // skips them.
        if (const auto* render = Engine::RenderSystem::Find(); render && !render->drawsCameras()) return;
        GameObject* holder = Child("Effects", root);
        // Returns null when the template is missing or makes nothing. The effect component is
        // added all the same, with a null particle system.
        auto place = [&](const char* effect, Engine::Vector3 at, float pitch) -> Engine::ParticleSystem* {
            ParticleTemplatePtr t = EffectTemplate(effect);
            Engine::ParticleSystem* system = t ? t->Instantiate(holder->transform()) : nullptr;
            if (!system) return nullptr;
            system->transform()->SetLocalPosition(at);
            // Pointing backwards, a little up.
            system->transform()->SetLocalRotation(Engine::Quaternion::Euler(pitch, 180.0f, 0.0f));
            return system;
        };
        // The rearmost point of the rear wheels: an axle at -1.3 with radius 0.35 gives -1.65. The
        // long cloud starts another 0.4 behind that.
        const float tail = car.rearAxle - car.wheelRadius;
        auto* dust = holder->AddComponent<DustTrail>();
        dust->ParticleSystem = place("model_dust", {0.0f, 0.15f, tail}, -15.0f);
        auto* cloud = holder->AddComponent<DustTrailLong>();
        cloud->ParticleSystem = place("model_dust_long", {0.0f, 0.3f, tail - 0.4f}, -25.0f);
        // Set while the root is still inactive, so both dust systems have it when they wake. The
        // wind streaks keep their template's setting.
        for (Engine::ParticleSystem* system : {dust->ParticleSystem, cloud->ParticleSystem})
            if (system) system->main.playOnAwake = true;
        const Engine::Vector3 roof = car.cabinCenter + Engine::Vector3::up() * car.cabinHalfExtents.y;
        holder->AddComponent<WindEffect>()->ParticleSystem = place("wind_streaks", roof, 0.0f);
    }
};

}  // namespace

// Returns null, after logging an error, when the template named by model.car or the kits asset is
// not in the current store. Nothing has been created by then, so there is nothing to undo.
GameObject* BuildCarModel(const CarModelData& model, Engine::Transform* parent) {
    Engine::AssetStore& store = Engine::AssetStore::Current();
    const CarTemplateData* car = store.Find<CarTemplateData>(model.car);
    const CarModelKits* kits = store.Find<CarModelKits>("CarModelKits");
    if (!car || !kits) {
        Engine::Debug::LogError("Car model " + model.name +
                                (car ? " has no kits" : " names no car template: " + model.car));
        return nullptr;
    }
    Build build{model, *kits, *car, CarFrame{car->bodyCenter, car->bodyHalfExtents}, ModelMaterials(model),
                {},    0};
    return build.Run(parent);
}

void RegisterCarModelTypes(Engine::AssetStore& store) {
    store.RegisterType<CarModelData>("CarModelData");
    store.RegisterType<CarModelKits>("CarModelKits");
}

// Walks the models already in the store, so it has to run after the data is loaded; models added
// later get no factory.
void RegisterCarModels(const Engine::AssetStore& store) {
    for (const CarModelData* model : store.All<CarModelData>()) {
        const std::string address = model->name;
        // The factory keeps the name and not the pointer, and looks the model up in the current
        // store on every build. If the model is gone by then, it returns null.
        CarModelTemplates::Register(address, [address](Engine::Transform* parent) -> GameObject* {
            const CarModelData* data = Engine::AssetStore::Current().Find<CarModelData>(address);
            return data ? BuildCarModel(*data, parent) : nullptr;
        });
    }
}

}  // namespace Pellucor::Quarnvane::Content
