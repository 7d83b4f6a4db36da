/*
 * Loads the car data and assembles complete cars from it. RegisterCarTemplates has to run first:
 * it fills the asset store, then registers the model builders and the chassis meshes that
 * CreateCar looks up later. CreateCar finds the data by the car's enum name, puts body, chassis,
 * wheels and controller on an inactive object, adds the driver components its kind asks for, wakes
 * the object and only then attaches the visual model. Chassis materials live in one map shared by
 * the cars built from the same data.
 */
#include "content/cars/CarTemplates.h"

#include <array>
#include <map>
#include <memory>

#include "content/cars/CarModels.h"
#include "content/cars/CarTemplateData.h"
#include "core/physics/ColliderEventSpawner.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/io/Debug.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/serialization/Enum.h"
#include "presentation/cars/CarModelTemplates.h"
#include "presentation/cars/CarVisuals.h"
#include "race/RaceLayers.h"
#include "race/ai/AutoPilot.h"
#include "race/ai/CarAssist.h"
#include "race/bots/BotBehaviour.h"
#include "race/car/CarColliderMeshes.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"
#include "race/input/PlayerInput.h"

namespace Pellucor::Quarnvane::Content {

namespace {

// The chassis material of each model, shared by all cars of that model.
std::map<const CarTemplateData*, Engine::PhysicMaterialPtr>& ChassisMaterials() {
    // The key is the address of the loaded data, so two cars share a material only when
    // FindCarTemplate gives both the same object.
    static std::map<const CarTemplateData*, Engine::PhysicMaterialPtr> materials;
    return materials;
}

// Appends a box with centre c and half extents h. Bits 0, 1 and 2 of the corner number pick the
// plus side in x, y and z: the default body box has corner 0 at (-0.95, -0.25, -2.2) and corner 7
// at (0.95, 0.45, 2.2).
void AddBox(Engine::Mesh& mesh, Engine::Vector3 c, Engine::Vector3 h) {
    // Taken before the corners are added, so the indices of a second box start at 8 instead of
    // pointing back into the first.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int i = 0; i < 8; ++i)
        mesh.vertices.push_back(
            {c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)});
    // Two triangles a side. For corners a, b, c in this order, (b - a) x (c - a) points out of the
    // box on each triangle; an edit has to keep that winding.
    static constexpr std::array<std::uint32_t, 36> faces = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6,
                                                            0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7,
                                                            0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (std::uint32_t i : faces) mesh.triangles.push_back(base + i);
}

Engine::MeshPtr BuildChassisMesh(const CarTemplateData& data) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = data.colliderMesh;
    AddBox(*mesh, data.bodyCenter, data.bodyHalfExtents);
    // With the default sizes the cabin's floor (0.7 - 0.25 = 0.45) meets the body's roof (0.1 +
    // 0.35 = 0.45).
    AddBox(*mesh, data.cabinCenter, data.cabinHalfExtents);
    return mesh;
}

}  // namespace

bool RegisterCarTemplates(Engine::AssetStore& store, const std::string& carsFolder) {
    store.RegisterType<CarTemplateData>("CarTemplateData");
    RegisterCarModelTypes(store);
    // A failed load returns here, before any model builder or chassis mesh is registered.
    if (Engine::AssetLoadError error = store.LoadFolder(carsFolder)) {
        Engine::Debug::LogError("Car templates: " + error.ToString());
        return false;
    }
    RegisterCarModels(store);
    // A car whose data names no mesh is skipped here, because there is no address to register it
    // under.
    for (const CarTemplateData* data : store.All<CarTemplateData>())
        if (!data->colliderMesh.empty())
            Game::CarColliderMeshes::Register(data->colliderMesh, BuildChassisMesh(*data));
    return true;
}

// The asset's name must equal the enum name exactly. The search is in the current store, so the
// store filled by RegisterCarTemplates has to be the current one by then.
const CarTemplateData* FindCarTemplate(CarName car) {
    return Engine::AssetStore::Current().Find<CarTemplateData>(std::string(Engine::EnumName(car)));
}

namespace {

std::string DefaultModelAddress(CarName car) {
    return "Cars/" + std::string(Engine::EnumName(car)) + "/Model";
}

// Tries the wanted address first and the car's own model second. An empty visualsModel goes
// straight to the car's own model.
void AddCarModel(Game::CarController& controller, CarName car, const std::string& visualsModel) {
    const std::string fallback = DefaultModelAddress(car);
    std::string address = visualsModel.empty() ? fallback : visualsModel;
    if (!CarModelTemplates::Has(address)) {
        Engine::Debug::LogError("Car " + std::string(Engine::EnumName(car)) + " names the missing model \"" +
                                address + "\"; it shows its default model");
        address = fallback;
    }
    // Checked again because the default may be missing too; the car then stays without a model,
    // and CreateCar still returns it.
    if (CarModelTemplates::Has(address)) Game::CarVisuals::AddVisualsToCarController(address, controller);
}

}  // namespace

Game::CarController* CreateCar(CarName car, CarTemplateKind kind, Engine::Transform* parent,
                               Engine::PhysicMaterialPtr asphalt, const std::string& visualsModel) {
    const CarTemplateData* data = FindCarTemplate(car);
    if (!data) return nullptr;
    const CarPhysicsSettings* settings = data->physicsSettings.get();
    const int chassisLayer = Game::RaceLayers::Chassis;

    // Inactive until every component has its values, so that nothing wakes half set up.
    Engine::GameObject* root = Engine::GameObject::CreateInactive(std::string(Engine::EnumName(car)), parent);
    root->SetLayer(chassisLayer);
    auto* body = root->AddComponent<Engine::Rigidbody>();
    // The mass is set before the car takes the body's inertia, so the inertia fits the car.
    body->SetMass(settings ? settings->Weight : 1500.0f);

    auto* chassis = root->AddComponent<Engine::MeshCollider>();
    chassis->SetConvex(true);
    Engine::MeshPtr mesh = Game::CarColliderMeshes::Find(data->colliderMesh);
    // When no mesh is registered under the address, this car gets one built from the same two
    // boxes.
    chassis->SetSharedMesh(mesh ? mesh : BuildChassisMesh(*data));
    // A reference into the map: the first car of a model fills the entry, and later ones find it
    // set and reuse it. Friction is therefore read from the data only once per model.
    Engine::PhysicMaterialPtr& material = ChassisMaterials()[data];
    if (!material) {
        material = std::make_shared<Engine::PhysicMaterial>("Chassis");
        material->dynamicFriction = data->chassisFriction;
        material->staticFriction = data->chassisFriction;
    }
    chassis->sharedMaterial = material;

    auto* controller = root->AddComponent<Game::CarController>();
    static constexpr std::array<const char*, 4> wheelNames = {"WheelFrontLeft", "WheelFrontRight",
                                                              "WheelRearLeft", "WheelRearRight"};
    // Even indices are left and the first two are front, matching the order of wheelNames. With
    // the default data, wheel 0 stands at (-0.8, 0, 1.35) and wheel 3 at (0.8, 0, -1.3).
    for (int i = 0; i < Game::CarController::numWheels; ++i) {
        Engine::GameObject* wheelObject = Engine::GameObject::Create(wheelNames[i], root->transform());
        wheelObject->SetLayer(chassisLayer);
        const float x = (i % 2 == 0) ? -data->halfTrack : data->halfTrack;
        const float z = i < 2 ? data->frontAxle : data->rearAxle;
        wheelObject->transform()->SetLocalPosition({x, data->mountHeight, z});
        auto* wheel = wheelObject->AddComponent<Engine::WheelCollider>();
        wheel->radius = data->wheelRadius;
        wheel->mass = data->wheelMass;
        controller->wheels[i] = wheel;
    }
    controller->rigidbody = body;
    controller->chassisCollider = chassis;
    controller->groundMask = Engine::LayerMask::Of(Game::RaceLayers::Track) |
                             Engine::LayerMask::Of(Game::RaceLayers::Terrain) |
                             Engine::LayerMask::Of(Game::RaceLayers::Curbs);
    controller->steeringPid = Pellucor::Math::PidController::Copy(data->steeringPid);
    controller->selfRightPid = Pellucor::Math::PidController::Copy(data->selfRightPid);
    controller->steeringCurve = data->steeringCurve;
    controller->startOfJumpAngularVelocityMultiplier = data->startOfJumpAngularVelocityMultiplier;
    controller->inAirTorqueFactor = data->inAirTorqueFactor;
    controller->inAirDampingFactor = data->inAirDampingFactor;
    controller->defaultChassisFriction = data->chassisFriction;
    controller->asphaltMaterial = std::move(asphalt);

    // The controller takes its own copy of this at wake.
    RuntimeCarPhysicsSettings initial;
    if (settings) {
        initial.CopyFrom(*settings);
        // Level 0 means each range stands at its minimum. This changes the copy, so the loaded
        // asset keeps its values for the next car.
        for (CarPhysicsSettings::MinMax* range : initial.AllRanges()) range->current = range->min;
    }
    // Points at a local variable, so the car must wake, and take its copy, before this function
    // returns.
    controller->runtimeCarPhysicsSettings = &initial;

    // The race hears through it which track triggers the car drives through.
    root->AddComponent<Pellucor::Utils::ColliderEventSpawner>();
    if (kind != CarTemplateKind::Bare) {
        root->AddComponent<CarAssist>();
        root->AddComponent<DriftBoost>();
        // Stays enabled for a bot's car; only the local player's is switched off below.
        controller->autoPilot = root->AddComponent<AutoPilot>();
        if (kind == CarTemplateKind::LocalPlayer) {
            root->AddComponent<PlayerInput>();
            // The player drives; the autopilot takes over only after the finish.
            controller->autoPilot->SetEnabled(false);
        } else
            root->AddComponent<Race::BotBehaviour>();
    }
    // Has to come after all the controller's fields are set and while `initial` still exists.
    root->SetActive(true);
    // The model goes on once the car is awake, so its visuals find the car's wheel colliders.
    AddCarModel(*controller, car, visualsModel);
    return controller;
}

}  // namespace Pellucor::Quarnvane::Content
