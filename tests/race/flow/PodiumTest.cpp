/*
 * Drives a podium purely through event channels: a car-finished event makes it request a spot for
 * that car over the position-car channel, and a track-loaded event rewinds it. The test records
 * the requested positions in the order they arrive. It steps no frame, so whatever it asserts has
 * to happen inside the call that raises the event.
 */
#include "race/flow/Podium.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/events/VoidEventChannel.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "race/events/CarFinishedEventChannel.h"
#include "race/events/PositionCarEventChannel.h"
#include "race/flow/RaceFlowWorld.h"

namespace FlowTests {

TEST(PodiumTest, FinishersTakeTheSpotsInOrderAndThePlayerShowsTheDecoration) {
    RaceFlowWorld world;
    Engine::GameObject* root = Engine::GameObject::Create("Podium");
    auto* podium = root->AddComponent<Podium>();
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* spot = Engine::GameObject::Create("Spot" + std::to_string(i), root->transform());
        // The spots lie at x = 100, 105 and 110, so the x of a request alone tells which spot was
        // handed out.
        spot->transform()->SetPosition({100.0f + 5.0f * static_cast<float>(i), 0.0f, 50.0f});
        podium->carPositions.push_back(spot->transform());
    }
    podium->visualObjects = Engine::GameObject::Create("Decoration", root->transform());
    // The fields are filled only after AddComponent, so the reset is called by hand to start from
    // a known state with them in place.
    podium->ResetPodium();
    EXPECT_FALSE(podium->visualObjects->activeSelf());

    std::vector<Engine::Vector3> placed;
    DVAssets::PositionCarChannel()->OnEventRaised +=
        Callback<Game::CarController*, Engine::Vector3, Engine::Quaternion>(
            &world, "placed",
            [&](Game::CarController*, Engine::Vector3 at, Engine::Quaternion) { placed.push_back(at); });

    std::vector<Game::CarController*> cars;
    for (int i = 0; i < 4; ++i) {
        auto* car =
            Engine::GameObject::Create("Car" + std::to_string(i))->AddComponent<Game::CarController>();
        // Only the car at index 3 is the player. It finishes after three bots have used up the
        // three spots, so one event covers both the shared last spot and the decoration.
        car->profile.isLocalPlayer = i == 3;
        cars.push_back(car);
    }
    // Bots finishing never show the decoration; the player does, whatever the place.
    for (int i = 0; i < 3; ++i) DVAssets::CarFinishedChannel()->RaiseEvent(cars[i], nullptr);
    EXPECT_FALSE(podium->visualObjects->activeSelf());
    DVAssets::CarFinishedChannel()->RaiseEvent(cars[3], nullptr);
    EXPECT_TRUE(podium->visualObjects->activeSelf());
    ASSERT_EQ(placed.size(), 4u);
    const float expectedX[] = {100.0f, 105.0f, 110.0f, 110.0f};  // the fourth shares the last spot
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(placed[i].x, expectedX[i]);

    // A newly loaded track starts again at the first spot, decoration hidden.
    DVAssets::TrackLoadedChannel()->RaiseEvent();
    EXPECT_FALSE(podium->visualObjects->activeSelf());
    EXPECT_EQ(podium->iNextPosition, 0);
}

}  // namespace FlowTests
