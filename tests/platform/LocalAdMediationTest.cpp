// The local advert stand-in's drawn advert: shown over the game, it rewards when watched to the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformWorld.h"
#include "engine/core/GameObject.h"
#include "platform/LocalAdMediation.h"
#include "platform/LocalOverlays.h"

namespace PlatformTests {
namespace {

TEST(LocalAdMediation, TheDrawnAdvertRewardsWhenWatchedToTheEndAndNotWhenClosedEarly) {
    PlatformWorld world{"qv-ads"};
    Platform::LocalAdMediation::Settings settings;
    settings.overlay = true;
    // No fill delay: a load becomes ready within the three frames that play allows it.
    settings.fillSeconds = 0;
    Platform::LocalAdMediation local(settings);
    // The current mediation is now an object on this test's stack, so the last line sets it back
    // to null before local is destroyed.
    Platform::AdMediation::SetCurrent(&local);
    std::vector<std::string> seen;
    Platform::AdListeners listeners;
    listeners.displayed = [&](const std::string&, const Platform::AdInfo&) { seen.push_back("displayed"); };
    listeners.rewardReceived = [&](const std::string&, const std::string&, int, const Platform::AdInfo&) {
        seen.push_back("reward");
    };
    listeners.hidden = [&](const std::string&, const Platform::AdInfo&) { seen.push_back("hidden"); };
    local.AddListeners(Platform::AdKind::Rewarded, listeners);
    local.Initialize();
    // Loads, waits for readiness and shows one advert. The events are cleared just before Show, so
    // seen holds those of this showing alone. A failed ASSERT in here leaves the lambda, not the
    // test.
    auto play = [&] {
        local.Load(Platform::AdKind::Rewarded, "unit");
        for (int i = 0; i < 3 && !local.IsReady(Platform::AdKind::Rewarded, "unit"); ++i)
            world.Step(1.0 / 60);
        ASSERT_TRUE(local.IsReady(Platform::AdKind::Rewarded, "unit"));
        seen.clear();
        local.Show(Platform::AdKind::Rewarded, "unit", "after_race");
        world.Step(1.0 / 60);
    };
    for (int i = 0; i < 2; ++i) world.Step(1.0 / 60);  // initialised
    play();
    auto* overlay = Engine::FindObjectOfType<Platform::AdOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(seen, std::vector<std::string>{"displayed"});
    // Runs up to 360 frames, six seconds, and stops at "hidden". The empty check comes first
    // because back() on an empty vector is undefined.
    for (int i = 0; i < 6 * 60 && !seen.empty() && seen.back() != "hidden"; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"displayed", "reward", "hidden"}));
    // One more frame gives the closed overlay time to be removed before it is looked up.
    world.Step(1.0 / 60);
    EXPECT_EQ(Engine::FindObjectOfType<Platform::AdOverlay>(), nullptr);

    play();
    // One second is too short to earn the reward. Close then reports "hidden" within the call,
    // since no frame is stepped before the check.
    world.Step(1.0);
    Engine::FindObjectOfType<Platform::AdOverlay>()->Close();
    EXPECT_EQ(seen, (std::vector<std::string>{"displayed", "hidden"}));
    Platform::AdMediation::SetCurrent(nullptr);
}

}  // namespace
}  // namespace PlatformTests
