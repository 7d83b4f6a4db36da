#include "hub/DV.h"

#include "composition/registry/RegistryAssets.h"
#include "hub/AssetRegistry.h"

// The asset getters: each reads its asset through the registry's category fields.

namespace Pellucor::Quarnvane {

#define QV_DV_DEFINE_GETTER(path, Type, Name)                  \
    Quarnvane::Type* DV::Name() {                              \
        AssetRegistry* registry = Registry();                  \
        return registry ? registry->path.Name.get() : nullptr; \
    }
QV_DV_ASSETS(QV_DV_DEFINE_GETTER)
#undef QV_DV_DEFINE_GETTER

Gui::GUISkin* DV::PelluGuiSkin() {
    AssetRegistry* registry = Registry();
    return registry ? registry->UI.PelluGuiSkin.get() : nullptr;
}

}  // namespace Pellucor::Quarnvane
