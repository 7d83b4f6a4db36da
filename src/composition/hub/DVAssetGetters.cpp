#include "composition/registry/RegistryAssets.h"
#include "hub/AssetRegistry.h"
#include "hub/DV.h"

// The asset getters: each reads its asset through the registry's category fields.

namespace Pellucor::Quarnvane::DVAssets {

#define QV_DV_DEFINE_GETTER(path, Type, Name)                  \
    Quarnvane::Type* Name() {                                  \
        AssetRegistry* registry = DV::Registry();              \
        return registry ? registry->path.Name.get() : nullptr; \
    }
QV_REGISTRY_ASSETS(QV_DV_DEFINE_GETTER)
#undef QV_DV_DEFINE_GETTER

}  // namespace Pellucor::Quarnvane::DVAssets
