#pragma once
// The shipped designer data for tests: where it lives, and the asset store filled with it (the
// registry and channel asset types registered first), as the game does at start-up.
#include <cstdlib>
#include <string>

#include "composition/registry/EventAssetTypes.h"
#include "composition/registry/RegistryAssetTypes.h"
#include "engine/assets/AssetStore.h"
#include "engine/io/DataDir.h"

namespace TestSupport {

// QV_TEST_DATA when set (the test runner sets it), else the data folder the build knows.
inline std::string DataDir() {
    const char* env = std::getenv("QV_TEST_DATA");
    return env && *env ? env : Engine::DefaultDataDir();
}

// Clears the current asset store and loads <data>/assets into it.
inline Engine::AssetLoadError LoadShippedAssets() {
    Engine::AssetStore& store = Engine::AssetStore::Current();
    store.Clear();
    Pellucor::Quarnvane::RegisterEventAssetTypes(store);
    Pellucor::Quarnvane::RegisterRegistryAssetTypes(store);
    return store.LoadFolder(DataDir() + "/assets");
}

}  // namespace TestSupport
