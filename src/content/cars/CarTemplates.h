#pragma once
// The car templates: a car of any model built from its template data, as the player's car, a
// bot's car or a bare car (body, wheels and controller only, for tools and tests).
#include <string>

#include "engine/physics/PhysicMaterial.h"
#include "enums/DefinitionEnums.h"

namespace Engine {
class AssetStore;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane::Content {

class CarTemplateData;

enum class CarTemplateKind {
    Bare,         // body, chassis, wheels and the car controller
    LocalPlayer,  // plus track assist, drift boost, autopilot and the player's input
    RemotePlayer  // plus track assist, drift boost, autopilot and the bot driver
};

// Registers the template data type, loads data/cars (every *.json of `carsFolder`) and registers
// each car's chassis collider mesh under its address. Call after the registry assets are loaded.
// False when a file cannot be read (the store's error is logged).
bool RegisterCarTemplates(Engine::AssetStore& store, const std::string& carsFolder);

// The template data of a car model, or null.
const CarTemplateData* FindCarTemplate(CarName car);

// Builds an active car at the origin, wearing the visual model at `visualsModel` (the car's own
// model "Cars/<car>/Model" when empty or missing; a missing one is logged). Its runtime settings
// start as a copy of the model's CarPhysicsSettings with every range at level 0. `asphalt` (may be
// null) is the material whose friction strong bots borrow. Null when the model has no template data.
Game::CarController* CreateCar(CarName car, CarTemplateKind kind, Engine::Transform* parent = nullptr,
                               Engine::PhysicMaterialPtr asphalt = nullptr,
                               const std::string& visualsModel = {});

}  // namespace Pellucor::Quarnvane::Content
