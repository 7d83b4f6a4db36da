#pragma once
// The car models built from data/cars/models: registered as the addresses the car definitions name,
// each making a model with its level-of-detail groups (garage detail, race, far), body kits,
// add-ons, wheel kits, paints, sponsor decals and the window decal drawer.
#include <string>

namespace Engine {
class AssetStore;
class GameObject;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane::Content {

class CarModelData;

// The model and kit data types, registered before data/cars (with its models/ folder) loads.
void RegisterCarModelTypes(Engine::AssetStore& store);
// One builder per loaded model, under the model's name; the race's cars wear them from then on.
void RegisterCarModels(const Engine::AssetStore& store);

// A new, active model of the data under `parent`; null when the car's template or the kits are missing.
Engine::GameObject* BuildCarModel(const CarModelData& model, Engine::Transform* parent);

}  // namespace Pellucor::Quarnvane::Content
