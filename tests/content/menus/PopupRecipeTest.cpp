// The popup recipe of docs/architecture.md followed for a small popup: its class, its texts from the
// string table, its builder on the shared popup frame registered with the menu scene's popup
// manager, and opening it through the show-popup channel. It opens over the menus, shows its text,
// and its button closes it and completes the caller once.
#include <gtest/gtest.h>

#include <memory>

#include "content/menus/MenuLook.h"
#include "content/menus/MenuScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "hub/DV.h"
#include "hub/assets/Events/UI.h"
#include "localization/LocalizedStrings.h"
#include "support/TestWorld.h"
#include "ui/framework/MenuManager.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/buttons/ResponsiveButton.h"
#include "ui/framework/events/ShowPopupEventChannel.h"

namespace {

using namespace Pellucor::Quarnvane;
using namespace Pellucor::Quarnvane::Content::Menus;
using Strings = Localization::LocalizedStrings;

// Step 1: the popup class, with the pieces its builder hands it.
class ThanksPopup : public UI::Popups::Popup {
public:
    static constexpr const char* TypeName = "ThanksPopup";
    Engine::Text* message = nullptr;
    UI::Common::ResponsiveButton* okButton = nullptr;

    void InitPopup(Completion onComplete) override {
        Popup::InitPopup(std::move(onComplete));
        okButton->onClick.AddListener([this] { ClosePopup(); });
    }
};

// Steps 2 and 3: its texts come from the string table, and its builder draws it on the shared frame.
ThanksPopup* BuildThanks(Engine::Transform* parent) {
    Engine::RectTransform* card = nullptr;
    auto* popup = PopupShell<ThanksPopup>(parent, "ThanksPopup(Clone)", {0.1f, 0.4f}, {0.9f, 0.6f}, card);
    popup->message = Label(Rect("Text", card, {0.05f, 0.45f}, {0.95f, 0.95f}), Strings::Tutorial::OK(), 44);
    popup->okButton =
        Button("Ok", card, {0.3f, 0.08f}, {0.7f, 0.4f}, Strings::Tutorial::OK(), Palette::accent);
    return popup;
}

class PopupRecipeTest : public ::testing::Test {
protected:
    PopupRecipeTest() {
        scene = BuildMenuScene();
        scene.menuManager->ChangeScreen(UI::MenuScreen::MainMenu);
        scene.popupManager->AddTemplate<ThanksPopup>(BuildThanks);  // step 3: registered
    }
    ~PopupRecipeTest() override { Engine::Destroy(scene.root); }

    TestSupport::TestWorld world{{.tag = "qv-popup-recipe"}};
    MenuScene scene;
};

TEST_F(PopupRecipeTest, ANewPopupOpensOnTheChannelAndItsButtonCompletesItOnce) {
    int completions = 0;
    bool cancelled = true;
    // Step 4: opened through the channel, as any screen opens it.
    DVAssets::ShowPopupEventChannel()->RaiseEvent<ThanksPopup>({},
                                                               [&](const UI::Popups::Popup::ResultData& r) {
                                                                   ++completions;
                                                                   cancelled = r.wasCancelled;
                                                               });
    world.runtime->RunFrames(20);
    auto* popup =
        dynamic_cast<ThanksPopup*>(scene.popupManager->GetPopupOfType(PopupType::Of<ThanksPopup>()));
    ASSERT_NE(popup, nullptr) << "the registered builder made the popup";
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
    EXPECT_EQ(popup->message->text(), Strings::Tutorial::OK());
    EXPECT_FALSE(popup->message->text().empty());

    popup->okButton->onClick.Invoke();
    world.runtime->RunFrames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(scene.popupManager->IsPopupActive<ThanksPopup>());
}

}  // namespace
