#pragma once
// Registers the definition and presentation asset types of the profile folder under their class
// names. Registering a type again replaces its factory with the same one, so this may run beside
// the registry's own registration.
#include "engine/assets/AssetStore.h"

namespace Pellucor::Quarnvane {

void RegisterDefinitionAssetTypes(Engine::AssetStore& store);

}  // namespace Pellucor::Quarnvane
