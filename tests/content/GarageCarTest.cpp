// The garage car on the real garage scene and the profile's own lineup changes: a car spawned
// while the turntable is turned faces the spot's way once the turntable is back at rest, and a
// change that keeps the car dresses the same model instead of building it again.
#include <gtest/gtest.h>

#include "composition/links/Links.h"
#include "content/cars/CarTemplates.h"
#include "content/tracks/TrackScenes.h"
#include "core/variables/VectorVariable.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "presentation/cars/CarInMenuSpawner.h"
#include "presentation/effects/GarageEffects.h"
#include "profile/PlayerProfile.h"
#include "race/RaceLayers.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace {

using namespace Pellucor::Quarnvane;
using Engine::Vector3;

template <class T>
T* InScene(Engine::Scene* scene) {
    for (Engine::GameObject* root : scene->GetRootGameObjects())
        if (T* t = root->GetComponentInChildren<T>(true)) return t;
    return nullptr;
}

TestSupport::WorldOptions Options() {
    TestSupport::WorldOptions o;
    o.hub = false;
    return o;
}

class GarageCarTest : public ::testing::Test {
protected:
    GarageCarTest() : world(Options()) {
        EXPECT_TRUE(
            Content::RegisterCarTemplates(Engine::AssetStore::Current(), TestSupport::DataDir() + "/cars"));
        CarLinks::Install();
        world.StartHub();
        Game::RaceLayers::SetUp();
        Content::RegisterTrackScenes(world.runtime->scenes(), TestSupport::DataDir());
    }
    void Seconds(float s) { world.runtime->RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    TestSupport::TestWorld world;
};

TEST_F(GarageCarTest, ACarSpawnedOnATurnedTurntableFacesTheSpotAtRestAndTheSameCarIsOnlyDressed) {
    Engine::Scene* scene = world.runtime->scenes().LoadScene("GarageScene");
    world.runtime->RunFrames(1);
    auto* table = InScene<GarageRotationController>(scene);
    auto* spawner = InScene<Cars::CarInMenuSpawner>(scene);
    PlayerProfile* profile = DVAssets::PlayerProfile();
    ASSERT_TRUE(table && spawner && spawner->spawnPosition && profile && profile->inventory());
    ASSERT_NE(spawner->carObject, nullptr);
    const Engine::Transform* spot = spawner->spawnPosition;
    auto facesTheSpot = [&](const char* when) {
        SCOPED_TRACE(when);
        const Engine::Transform* car = spawner->carObject->transform();
        EXPECT_LT(Vector3::Distance(car->position(), spot->position()), 1e-3f);
        EXPECT_GT(Vector3::Dot(car->forward(), spot->forward()), 0.9999f);
    };
    facesTheSpot("at the start");

    // Turned 50 degrees by a drag, the player changes to another car, which is built anew.
    DVAssets::GarageRotationControl()->value = {20, 0, 1};
    world.runtime->RunFrames(5);
    ASSERT_FLOAT_EQ(table->rotation, 50.0f);
    const Engine::GameObject* first = spawner->carObject;
    profile->inventory()->carsData.push_back({CarName::Thunder, 1, 1});
    profile->SelectCar(CarName::Thunder, false);
    ASSERT_EQ(profile->CurrentCar(), CarName::Thunder);
    ASSERT_NE(spawner->carObject, first);
    // It stands turned with the turntable: the spot's facing, turned as far as the turntable is.
    const Vector3 turned = table->transform()->rotation() * spot->forward();
    EXPECT_GT(Vector3::Dot(spawner->carObject->transform()->forward(), turned), 0.9999f);

    // Released, the turntable swings back, and the car with it.
    DVAssets::GarageRotationControl()->value = {};
    DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(UI::MenuScreen::MainMenu);
    Seconds(8.0f);
    ASSERT_EQ(table->rotation, 0.0f);
    facesTheSpot("with the turntable at rest");

    // A change that keeps the car (another fuel) dresses the model it has.
    Engine::GameObject* model = spawner->carObject;
    profile->GetCurrentLineup()->EquipFuel(FuelType::Pronto);
    world.runtime->RunFrames(1);
    EXPECT_EQ(spawner->carObject, model);
    EXPECT_TRUE(model->IsAlive());
}

}  // namespace
