/*
 * Registers the types named by the event lists, expanding one list for each area that has
 * channels.
 */
#include "composition/registry/RegistryAssetTypeGroups.h"

#include "composition/registry/RegistryAssets.h"
#include "hub/assets/Events.h"
#include "hub/assets/Events/Analytics.h"
#include "hub/assets/Events/Debug.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Store.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Events/UI/Debug.h"

namespace Pellucor::Quarnvane {

void RegisterChannelAssetTypes(Engine::AssetStore& store) {
    // Each list applies the given macro to its entries, and the macro brings its own semicolon, so
    // these lines have none. Of an entry's three arguments only the type is used, so two assets of
    // one type produce the same call twice.
    QV_ASSETS_EVENTS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_EVENTS_ANALYTICS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_EVENTS_DEBUG(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_EVENTS_PLAYER(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_EVENTS_PROFILE(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_EVENTS_RACE(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_EVENTS_STORE(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_EVENTS_TRACK(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_EVENTS_UI(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_EVENTS_UI_DEBUG(QV_REGISTER_ASSET_TYPE)
}

}  // namespace Pellucor::Quarnvane
