// The shadow under a moving thing lies on the ground below it, turned with it, shrinks as it
// rises and is hidden once it flies too high or leaves the ground.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/track/BlobShadow.h"
#include "support/TestWorld.h"

namespace {

using namespace Pellucor::Quarnvane;
using Engine::Vector3;

TEST(BlobShadowTest, ItLiesOnTheGroundUnderItsTargetAndFadesWithHeight) {
    TestSupport::WorldOptions options;
    options.data = TestSupport::WorldOptions::Data::Empty;
    options.hub = false;
    TestSupport::TestWorld world(options);
    Engine::GameObject* ground = Engine::GameObject::Create("Ground");
    ground->SetLayer(3);
    ground->AddComponent<Engine::BoxCollider>()->SetSize({20, 1, 20});
    ground->transform()->SetPosition({0, -0.5f, 0});  // its top at y = 0
    Engine::GameObject* car = Engine::GameObject::Create("Car");
    car->transform()->SetPositionAndRotation({2, 0.6f, 1}, Engine::Quaternion::Euler(0, 90, 0));
    Engine::GameObject* patch = Utils::BlobShadow::Create(car->transform(), 2.0f, 4.0f);
    auto* shadow = patch->AddComponent<Utils::BlobShadow>();
    shadow->target = car->transform();
    shadow->groundMask = Engine::LayerMask::Of(3);
    shadow->width = 2.0f;
    shadow->length = 4.0f;
    Engine::Physics::SyncTransforms();
    const auto* renderer = patch->GetComponent<Engine::MeshRenderer>();

    world.runtime->RunFrames(1);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_NEAR(patch->transform()->position().y, 0.04f, 1e-3f);
    EXPECT_NEAR(patch->transform()->position().x, 2.0f, 1e-3f);
    EXPECT_GT(Vector3::Dot(patch->transform()->forward(), Vector3::right()), 0.999f);
    const float nearScale = patch->transform()->localScale().z;
    EXPECT_GT(nearScale, 3.5f);

    car->transform()->SetPosition({2, 3.0f, 1});  // in the air: smaller
    world.runtime->RunFrames(1);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_LT(patch->transform()->localScale().z, nearScale - 0.5f);

    car->transform()->SetPosition({2, 8.0f, 1});  // too high to cast one
    world.runtime->RunFrames(1);
    EXPECT_FALSE(renderer->enabled());
    car->transform()->SetPosition({40, 0.6f, 1});  // off the ground's edge
    world.runtime->RunFrames(1);
    EXPECT_FALSE(renderer->enabled());
}

}  // namespace
