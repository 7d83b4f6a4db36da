/*
 * Checks which developer settings take effect in which build type, and drives the developer panel
 * through simulated clicks and key presses. The rule functions take the build as an argument, so
 * one binary can test Alpha, Beta and Release. Settings travel through PlayerPrefs, which the
 * tests write before asking the menu and read back after clicking its switches. The panel tests
 * need a stepped frame between opening and clicking, as a click looks for its label in the last
 * frame drawn.
 */
#include <gtest/gtest.h>

#include "DevGuiTestSupport.h"
#include "devtools/DebugFPSCounter.h"
#include "devtools/DeveloperMenu.h"
#include "engine/input/InputSystem.h"
#include "engine/io/PlayerPrefs.h"

#if QV_BUILD_TYPE_Alpha
#include "devtools/DebugAppleIDCredential.h"
#endif

using namespace Pellucor;
using namespace Pellucor::Quarnvane;
using Engine::PlayerPrefs;
using BT = BuildInfo::BuildType;

namespace {

class DeveloperMenuTest : public DevGuiTests::DevGuiFixture {
protected:
    DeveloperMenuTest() { DeveloperMenu::ResetSingletonForTests(); }
    // The menu is a singleton that can outlive a test, so it is reset on both sides. The sources
    // are static too and would carry a multiplier into the next test.
    ~DeveloperMenuTest() override {
        DeveloperMenu::ResetSingletonForTests();
        DeveloperMenu::defaultBoostFillTimeMultiplierSource = nullptr;
        DeveloperMenu::remoteBoostFillTimeMultiplierSource = nullptr;
    }
};

TEST_F(DeveloperMenuTest, DeveloperSwitchesAreHonouredOnlyInAlphaBuilds) {
    PlayerPrefs::SetInt(DeveloperMenu::debugPracticeModeKey, 1);
    PlayerPrefs::SetInt(DeveloperMenu::debugCheatedFinishKey, 1);
    PlayerPrefs::SetString("DEBUG_anything", "x");
    PlayerPrefs::SetInt("PlayerAge", 30);
    struct Case {
        BT build;
        bool honoured;
    };
    // The stored values stay the same throughout; only the build passed in decides whether they
    // are seen.
    for (const Case c : {Case{BT::Alpha, true}, Case{BT::Beta, false}, Case{BT::Release, false}}) {
        SCOPED_TRACE(Engine::EnumToString(c.build));
        EXPECT_EQ(DeveloperMenu::IsHonoured("DEBUG_practise", c.build), c.honoured);
        EXPECT_EQ(DeveloperMenu::isPracticeMode(c.build), c.honoured);
        EXPECT_EQ(DeveloperMenu::hasPracticeModeSwitch(c.build), c.honoured);
        EXPECT_EQ(DeveloperMenu::IsCheatingFinish(c.build), c.honoured);
        // An ignored switch reads as the caller's fallback, here "none", although "x" is stored.
        EXPECT_EQ(DeveloperMenu::GetSwitchString("DEBUG_anything", "none", c.build),
                  c.honoured ? "x" : "none");
        // Keys that are not developer switches are read in every build.
        EXPECT_TRUE(DeveloperMenu::IsHonoured("PlayerAge", c.build));
        EXPECT_EQ(DeveloperMenu::GetSwitchInt("PlayerAge", 0, c.build), 30);
    }
    // A present key holding 0 is still present (the zone screen's rule) but no practice.
    PlayerPrefs::SetInt(DeveloperMenu::debugPracticeModeKey, 0);
    EXPECT_FALSE(DeveloperMenu::isPracticeMode(BT::Alpha));
    EXPECT_TRUE(DeveloperMenu::hasPracticeModeSwitch(BT::Alpha));
    // The flag reads false when absent or 0.
    PlayerPrefs::SetInt(DeveloperMenu::debugCheatedFinishKey, 0);
    EXPECT_FALSE(DeveloperMenu::IsCheatingFinish(BT::Alpha));
    PlayerPrefs::DeleteKey(DeveloperMenu::debugCheatedFinishKey);
    EXPECT_FALSE(DeveloperMenu::IsCheatingFinish(BT::Alpha));
}

TEST_F(DeveloperMenuTest, TrackAndLapOverridesNeverApply) {
    PlayerPrefs::SetString(DeveloperMenu::debugTrackKey, "Sweden_01");
    PlayerPrefs::SetInt(DeveloperMenu::debugLapKey, 1);
    // Checked at compile time: with the overrides off, the stored track and lap must come back as
    // empty optionals.
    static_assert(!DeveloperMenu::isEnabled());
    EXPECT_FALSE(DeveloperMenu::debugTrack().has_value());
    EXPECT_FALSE(DeveloperMenu::debugLap().has_value());
}

TEST_F(DeveloperMenuTest, BoostCheatRule) {
    struct Case {
        // An empty optional means there is no such source; the three flags are the expected
        // verdict in each build.
        std::optional<float> byDefault, byRemote;
        bool alpha, beta, release;
    };
    const Case cases[] = {
        {0.9f, std::nullopt, true, true, true},  // a lowered stored default counts everywhere
        {1.0f, 0.5f, true, false, false},        // a lowered remote value only in Alpha
        {1.0f, 1.0f, false, false, false},
        {std::nullopt, std::nullopt, false, false, false},  // no sources: nothing to judge
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeveloperMenu::IsCheatingBoost(BT::Alpha, c.byDefault, c.byRemote), c.alpha);
        EXPECT_EQ(DeveloperMenu::IsCheatingBoost(BT::Beta, c.byDefault, c.byRemote), c.beta);
        EXPECT_EQ(DeveloperMenu::IsCheatingBoost(BT::Release, c.byDefault, c.byRemote), c.release);
    }
    // The call without arguments asks the static sources. With none set it reads false; a default
    // source giving 0.9 makes it true, and as a lowered default counts in all three builds, the
    // result does not depend on the build under test.
    EXPECT_FALSE(DeveloperMenu::isCheatingBoost());
    DeveloperMenu::defaultBoostFillTimeMultiplierSource = [] { return 0.9f; };
    EXPECT_TRUE(DeveloperMenu::isCheatingBoost());
}

TEST_F(DeveloperMenuTest, PanelOpensOnlyInAlphaAndWalksItsPages) {
    EXPECT_TRUE(DeveloperMenu::CanOpenPanel(BT::Alpha));
    EXPECT_FALSE(DeveloperMenu::CanOpenPanel(BT::Beta));
    EXPECT_FALSE(DeveloperMenu::CanOpenPanel(BT::Release));

    DeveloperMenu* menu = DeveloperMenu::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->page(), DeveloperMenu::Page::Closed);
    rt.StepFrame();
    EXPECT_EQ(gui().lastFrameStats().windows, 0) << "a closed panel draws nothing";
    // In Beta and Release the panel must refuse to open, and the test ends here; the page walk
    // below runs in Alpha only.
    if (!DeveloperMenu::CanOpenPanel(BuildInfo::buildType)) {
        EXPECT_FALSE(menu->Open());
        EXPECT_FALSE(menu->isOpen());
        return;
    }

    ASSERT_TRUE(menu->Open());
    rt.StepFrame();
    EXPECT_EQ(menu->page(), DeveloperMenu::Page::Main);
    EXPECT_EQ(gui().lastFrameStats().windows, 1);
    ASSERT_TRUE(Click("Switches"));
    EXPECT_EQ(menu->page(), DeveloperMenu::Page::Switches);
    ASSERT_TRUE(Click("Back"));
    // Finding this button also shows that Back has left the switches page for the main one.
    ASSERT_TRUE(Click("Status"));
    EXPECT_EQ(menu->page(), DeveloperMenu::Page::Status);
    EXPECT_NE(gui().FindWidget("Finish cheat: no"), nullptr);
    ASSERT_TRUE(Click("Back"));
    ASSERT_TRUE(Click("Close"));
    EXPECT_EQ(menu->page(), DeveloperMenu::Page::Closed);
    EXPECT_EQ(gui().lastFrameStats().windows, 0);
    EXPECT_EQ(gui().lastFrameStats().unbalancedScopes, 0);

    // The panel key toggles it.
    Engine::InputSystem& input = Engine::InputSystem::Get();
    input.QueueKey(DeveloperMenu::kPanelKey, true);
    rt.StepFrame();
    EXPECT_TRUE(menu->isOpen());
    // The release gets a frame of its own, so that the next key down counts as a new press and
    // closes the panel.
    input.QueueKey(DeveloperMenu::kPanelKey, false);
    rt.StepFrame();
    input.QueueKey(DeveloperMenu::kPanelKey, true);
    rt.StepFrame();
    EXPECT_FALSE(menu->isOpen());
}

TEST_F(DeveloperMenuTest, PanelSwitchesWriteTheirPreferences) {
    if (!BuildInfo::IsAlpha()) GTEST_SKIP() << "the panel exists in Alpha builds only";
    DeveloperMenu* menu = DeveloperMenu::Instance();
    menu->Open(DeveloperMenu::Page::Switches);
    rt.StepFrame();
    ASSERT_TRUE(Click("Practice races"));
    EXPECT_EQ(PlayerPrefs::GetInt(DeveloperMenu::debugPracticeModeKey), 1);
    // The second click turns the switch off by deleting its key; writing 0 would leave the key
    // present, and hasPracticeModeSwitch would still report it.
    ASSERT_TRUE(Click("Practice races"));
    EXPECT_FALSE(PlayerPrefs::HasKey(DeveloperMenu::debugPracticeModeKey)) << "off removes the key";
    ASSERT_TRUE(Click("Cheated finish"));
    EXPECT_TRUE(DeveloperMenu::isCheatingFinish());
    ASSERT_TRUE(Click("Frame-rate counter"));
    EXPECT_TRUE(DebugFPSCounter::HasInstance());
    // This click also takes the counter down again, so the shared instance does not outlast the
    // test.
    ASSERT_TRUE(Click("Frame-rate counter"));
    EXPECT_FALSE(DebugFPSCounter::HasInstance());
}

#if QV_BUILD_TYPE_Alpha
TEST(DebugAppleIDCredentialTest, GivesTheTokensAsBytesAndNothingElse) {
    DebugAppleIDCredential c;
    // A t and an é in UTF-8, so three bytes; those above 0x7F must come out unsigned, as 0xC3 and
    // 0xA9.
    c.identityToken = "t\xC3\xA9";
    c.authorizationCode = "code";
    EXPECT_EQ(c.IdentityToken(), (std::vector<std::uint8_t>{'t', 0xC3, 0xA9}));
    EXPECT_EQ(c.AuthorizationCode().size(), 4u);
    // One check for five getters: a single non-empty one makes the whole expression true.
    EXPECT_FALSE(c.State() || c.AuthorizedScopes() || c.FullName() || c.Email() || c.User());
    EXPECT_EQ(c.RealUserStatus(), 0);
}
#endif

}  // namespace
