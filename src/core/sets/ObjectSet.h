#pragma once
// A set of scene objects.
#include "core/sets/RuntimeSet.h"
#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"

namespace Pellucor::Quarnvane {

class ObjectSet : public Engine::AssetOf<ObjectSet, RuntimeSet<Engine::GameObject*>> {};

}  // namespace Pellucor::Quarnvane
