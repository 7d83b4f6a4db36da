/*
 * Registers the types of the camera, haptic, input, interface and shared variable assets from
 * their lists.
 */
#include "composition/registry/RegistryAssetTypeGroups.h"

#include "composition/registry/RegistryAssets.h"
#include "hub/assets/Camera.h"
#include "hub/assets/HapticFeedback.h"
#include "hub/assets/Input.h"
#include "hub/assets/UI.h"
#include "hub/assets/Variables.h"
#include "hub/assets/Variables/Player.h"
#include "hub/assets/Variables/Player/CarVariables.h"

namespace Pellucor::Quarnvane {

void RegisterSettingsAssetTypes(Engine::AssetStore& store) {
    // The variable lists can name classes that RegisterEventAssetTypes has already registered; the
    // type's name is the same there, so the second call has no effect.
    QV_ASSETS_CAMERA(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_HAPTICFEEDBACK(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_INPUT(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_UI(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_VARIABLES(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_VARIABLES_PLAYER(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_VARIABLES_PLAYER_CARVARIABLES(QV_REGISTER_ASSET_TYPE)
}

}  // namespace Pellucor::Quarnvane
