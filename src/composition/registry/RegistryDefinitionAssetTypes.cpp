/*
 * Registers the types behind the game's definitions by expanding the asset lists of the headers
 * included here. Nested folders such as CarParts/Body have a list of their own beside the
 * parent's, so each is expanded separately.
 */
#include "composition/registry/RegistryAssetTypeGroups.h"

#include "composition/registry/RegistryAssets.h"
#include "hub/assets/Avatars.h"
#include "hub/assets/Bots.h"
#include "hub/assets/CarCards.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/CarParts/Body.h"
#include "hub/assets/CarParts/Engine.h"
#include "hub/assets/CarParts/Glass.h"
#include "hub/assets/CarParts/Paint.h"
#include "hub/assets/CarParts/Sponsor.h"
#include "hub/assets/CarParts/Wheels.h"
#include "hub/assets/CardPacks.h"
#include "hub/assets/CardPacks/LevelUp.h"
#include "hub/assets/CardPacks/Store.h"
#include "hub/assets/Cars.h"
#include "hub/assets/Fuel.h"
#include "hub/assets/Login.h"
#include "hub/assets/Player.h"
#include "hub/assets/Race.h"
#include "hub/assets/Rewards.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Tutorial.h"

namespace Pellucor::Quarnvane {

void RegisterDefinitionAssetTypes(Engine::AssetStore& store) {
    // A new list needs two things here, its include and its line. Leaving out the line still
    // compiles, but a type that no other registration names would then be unknown to the store
    // when its asset is loaded. The lines can stand in any order, since repeating a type changes
    // nothing.
    QV_ASSETS_AVATARS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_BOTS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_CARCARDS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_CARPARTS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_CARPARTS_BODY(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_CARPARTS_ENGINE(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_CARPARTS_GLASS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_CARPARTS_PAINT(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_CARPARTS_SPONSOR(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_CARPARTS_WHEELS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_CARDPACKS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_CARDPACKS_LEVELUP(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_CARDPACKS_STORE(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_CARS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_FUEL(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_LOGIN(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_PLAYER(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_RACE(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_REWARDS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_TRACKS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_TUTORIAL(QV_REGISTER_ASSET_TYPE)
}

}  // namespace Pellucor::Quarnvane
