#pragma once
// The registration of the types the registry's lists name (hub/assets), in groups of categories,
// one source file each, so that no one file instantiates the reading and writing of every type
// (RegisterRegistryAssetTypes calls them all). A type named by several assets is registered again
// with the same factory, which changes nothing.
#include "engine/assets/AssetStore.h"

// Registers the type of one listed asset under the type's name; expanded where `store` is the
// asset store.
#define QV_REGISTER_ASSET_TYPE(path, Type, Name) store.RegisterType<Type>(#Type);

namespace Pellucor::Quarnvane {

// Avatars, Bots, CarCards, CarParts, CardPacks, Cars, Fuel, Login, Player, Race, Rewards, Tracks,
// Tutorial: the definitions, the profile's reward lists and pictures.
void RegisterDefinitionAssetTypes(Engine::AssetStore& store);
// Store: the store's items, products and offer settings.
void RegisterProductAssetTypes(Engine::AssetStore& store);
// Economy: the remote economy sheets.
void RegisterSheetAssetTypes(Engine::AssetStore& store);
// Camera, HapticFeedback, Input, UI, Variables: settings, shared variables and the player profile.
void RegisterSettingsAssetTypes(Engine::AssetStore& store);
// Events: the channels.
void RegisterChannelAssetTypes(Engine::AssetStore& store);

}  // namespace Pellucor::Quarnvane
