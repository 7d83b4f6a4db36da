// The hooks that tie the menu framework to the game: the remote time scale at every screen change
// and the race load that closes every open popup; the staff login chooser switching the menus off.
#include <gtest/gtest.h>

#include "composition/links/Links.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Input.h"
#include "online/auth/PellucorianLogin.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/input/InputReader.h"
#include "support/TestWorld.h"
#include "ui/framework/MenuManager.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/popups/GenericPopup.h"
#include "ui/framework/widgets/DebugJoystickFixture.h"

namespace Pellucor::Quarnvane {
namespace {

TEST(MenuLinks, AScreenChangeTakesTheRemoteTimeScaleAndARaceLoadClosesEveryPopup) {
    TestSupport::TestWorld world{{.tag = "qv-menu-links"}};
    MenuLinks::Install();
    auto* root = Engine::GameObject::Create("Menu");
    auto* menus = root->AddComponent<UI::MenuManager>();
    // A value other than the expected one, so that the 1.2 below can come only from the screen
    // change and not from a scale that was there already.
    Engine::Time::SetTimeScale(0.25f);
    menus->ChangeScreen(UI::MenuScreen::Garage);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.2f);  // the default of "time_scale"

    auto* popups = root->AddComponent<UI::Popups::PopupManager>();
    // All three layers share one transform, because the test asks whether popups are open and not
    // where they are drawn.
    popups->layers = {root->transform(), root->transform(), root->transform()};
    popups->AddTemplate<UI::Popups::GenericPopup>([](Engine::Transform* parent) {
        return Engine::GameObject::Create("Generic", parent)->AddComponent<UI::Popups::GenericPopup>();
    });
    int cancelled = 0;
    // The completion callback adds 1 for a cancelled popup and 0 for one that ended otherwise. A
    // total of 1 therefore shows that it was called and that the popup was cancelled exactly once.
    DVAssets::ShowPopupEventChannel()->RaiseEvent<UI::Popups::GenericPopup>(
        {}, [&](const UI::Popups::Popup::ResultData& r) { cancelled += r.wasCancelled; });
    // Without an open popup the check after the race load would pass for no reason, so the test
    // stops here if none is active.
    ASSERT_TRUE(popups->IsAnyPopupActive());
    // No track is needed: raising the event is enough to close the popups.
    DVAssets::LoadRaceEventChannel()->RaiseEvent(nullptr, GameMode::Tutorial);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(popups->IsAnyPopupActive());
}

// The developer's joystick fixture switches the race input of the hub's input reader with its object.
TEST(MenuLinks, TheJoystickFixtureSwitchesTheRaceInputWithItsObject) {
    TestSupport::TestWorld world{{.tag = "qv-menu-links-joystick"}};
    MenuLinks::Install();
    InputReader* reader = DVAssets::InputReader();
    ASSERT_TRUE(reader);
    // Starts from input that is known to be off, so that the fixture is what switches it on.
    reader->DisableInput();
    // Input counts as on if either of the two groups is enabled, and as off while the reader has
    // no gameInput yet, which is tested first so that it is not dereferenced.
    auto inputOn = [&] {
        return reader->gameInput &&
               (reader->gameInput->VirtualJoystick().enabled() || reader->gameInput->Buttons().enabled());
    };
    ASSERT_FALSE(inputOn());
    auto* fixture = Engine::GameObject::Create("Joystick")->AddComponent<UI::DebugJoystickFixture>();
    // No frame is stepped: adding the component to an active object is enough to switch the input,
    // and so is SetActive below.
    EXPECT_TRUE(inputOn());
    fixture->gameObject()->SetActive(false);
    EXPECT_FALSE(inputOn());
    fixture->gameObject()->SetActive(true);
    EXPECT_TRUE(inputOn());
}

#if defined(QV_BUILD_TYPE_Alpha) && QV_BUILD_TYPE_Alpha
// Compiled for Alpha builds alone, as the condition above demands.
TEST(MenuLinks, TheStaffLoginChooserSwitchesTheMenuCanvasOffWhileItIsOpen) {
    TestSupport::TestWorld world{{.tag = "qv-menu-links-login"}};
    MenuLinks::Install();
    auto* root = Engine::GameObject::Create("MenuCanvas");
    auto* canvas = root->AddComponent<Engine::Canvas>();
    root->AddComponent<UI::MenuManager>();
    // Asserted because the next line calls the hook, which an expectation would not prevent.
    ASSERT_TRUE(Login::PellucorianLogin::setMenuEnabled);
    Login::PellucorianLogin::setMenuEnabled(false);
    EXPECT_FALSE(canvas->enabled());
    Login::PellucorianLogin::setMenuEnabled(true);
    EXPECT_TRUE(canvas->enabled());
    Engine::Destroy(root);
    // The destroyed object is gone once a frame has run; the last call then meets a scene without
    // menus and must simply return.
    world.runtime->RunFrames(1);
    Login::PellucorianLogin::setMenuEnabled(false);  // without menus: nothing to switch
}
#endif

}  // namespace
}  // namespace Pellucor::Quarnvane
