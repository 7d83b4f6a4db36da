/*
 * Sets up the process-wide state first (server clock, asset store, hub statics), then the runtime,
 * and the hub last because starting it steps that runtime. The destructor clears the same shared
 * state, so one world leaves nothing for the next.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include "core/util/TimeUtil.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/time/Clock.h"
#include "hub/DV.h"
#include "support/ShippedData.h"

namespace TestSupport {

using Pellucor::Quarnvane::DV;

TestWorld::TestWorld(const WorldOptions& options) {
    if (options.saveFolder)
        save.emplace(ScopedSaveFolder::Options{options.tag, options.saveSubfolder, options.preferences});
    Pellucor::Quarnvane::Utils::TimeUtil::Reset();
    if (options.data == WorldOptions::Data::Shipped) {
        Engine::AssetLoadError error = LoadShippedAssets();
        // A failed load marks the test as failed but does not stop the constructor, so the runtime
        // and the hub are still built.
        EXPECT_FALSE(error) << error.ToString();
    } else {
        Engine::AssetStore& store = Engine::AssetStore::Current();
        store.Clear();
        if (options.data == WorldOptions::Data::RegistryTypes) {
            Pellucor::Quarnvane::RegisterEventAssetTypes(store);
            Pellucor::Quarnvane::RegisterRegistryAssetTypes(store);
        }
    }
    DV::ResetForTests();
    runtime = std::make_unique<Engine::Runtime>(
        std::make_unique<Engine::VirtualClock>(options.startUtcMicros), options.runtime);
    if (options.hub) StartHub();
}

TestWorld::~TestWorld() {
    // Reset by hand because members are destroyed only after this body, when the store would
    // already be empty. Does nothing if the test has reset it.
    runtime.reset();
    DV::ResetForTests();
    Engine::AssetStore::Current().Clear();
    Pellucor::Quarnvane::Utils::TimeUtil::Reset();
    // The log capture, then the save folder, go with the members.
}

DV* TestWorld::CreateHub() {
    return Engine::GameObject::Create("Hub")->AddComponent<DV>();
}

DV* TestWorld::StartHub() {
    // The hub must exist before the step, and the runtime must still be alive.
    DV* hub = CreateHub();
    runtime->StepFrame();
    return hub;
}

}  // namespace TestSupport
