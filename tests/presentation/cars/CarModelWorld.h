#pragma once
// A world with the shipped data, the car templates and models, and a started hub: car models are
// the designer's, built from data/cars/models.
#include <gtest/gtest.h>

#include "composition/links/Links.h"
#include "content/cars/CarTemplates.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "presentation/cars/CarModelTemplates.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"

namespace CarPresentationTests {

using namespace Pellucor::Quarnvane;

class CarModelWorld : public ::testing::Test {
protected:
    CarModelWorld() : world(Options()) {
        EXPECT_TRUE(
            Content::RegisterCarTemplates(Engine::AssetStore::Current(), TestSupport::DataDir() + "/cars"));
        CarLinks::Install();
        world.StartHub();
    }

    static TestSupport::WorldOptions Options() {
        TestSupport::WorldOptions o;
        o.hub = false;
        return o;
    }

    Engine::GameObject* Model(const std::string& car) {
        Engine::GameObject* model = CarModelTemplates::Instantiate("Cars/" + car + "/Model", nullptr);
        EXPECT_NE(model, nullptr) << car;
        return model;
    }

    TestSupport::TestWorld world;
};

}  // namespace CarPresentationTests
